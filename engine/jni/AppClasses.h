#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace eng::jni {

// The app's classes as the thread that loaded the library sees them. FindClass on a thread the
// library attached itself sees only the system's classes (an app's own live in its package's
// class loader), so every lookup of the bridge goes through here.

// On the loading thread (JNI_OnLoad): keeps the class loader of the first of `classPaths`
// ("org/hostapp/cpp/FunctionLibrary") that FindClass finds, and a global reference to every one
// found. Called again (a new VM), it forgets what it kept.
void useAppClassLoader(JNIEnv* env, const std::vector<std::string>& classPaths);

// A local reference to the class at `classPath`: the one kept at load, else the app's class
// loader's answer, else FindClass's. Null, with nothing pending, when there is none.
jclass findAppClass(JNIEnv* env, const std::string& classPath);

// Whether a class loader of the app is kept (tests).
bool hasAppClassLoader();

}  // namespace eng::jni
