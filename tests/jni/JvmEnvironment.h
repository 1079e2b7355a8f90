#pragma once

#include <jni.h>

#include <string>

#include "engine/jni/JavaValue.h"

// The test binary's one JVM, made before the first test with the Java doubles on its class path
// and -Xcheck:jni; the game library is loaded from Java so the native methods bind by name.
namespace jvmtest {

JNIEnv* env();
// Static calls on org/hostapp/testing/Doubles, for scripting and reading the record.
void answerBool(const std::string& key, bool value);
void answerInt(const std::string& key, int value);
void answerString(const std::string& key, const std::string& value);
void answerThrow(const std::string& key);
std::string calls();
void resetDoubles();

}  // namespace jvmtest
