#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace eng::jni {

// The process's JVM, from JNI_OnLoad or from the program that created it; null without one.
JavaVM* getJavaVM();
void setJavaVM(JavaVM* vm);

// What JNI_OnLoad does (the product's own entry point calls it): keep the VM and route static
// calls to it unless the embedding program already chose a host. With `appClasses`, the app's
// class loader and those classes are kept from the loading thread (AppClasses.h). The JNI
// version wanted.
jint onLibraryLoaded(JavaVM* vm, const std::vector<std::string>& appClasses = {});

// The calling thread's environment; a thread the JVM does not know is attached first (and
// detached when it ends). Null without a JVM.
JNIEnv* currentEnv();

// Strings both ways as UTF-8 (through UTF-16, so text outside the BMP survives too).
jstring newJavaString(JNIEnv* env, const std::string& utf8);
std::string toUtf8(JNIEnv* env, jstring text);

// Clears a pending exception; true when there was one.
bool clearPendingException(JNIEnv* env);

}  // namespace eng::jni
