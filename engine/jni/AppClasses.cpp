/*
 * Lets app classes be found on any thread by remembering, at library load, the class loader behind
 * the classes FindClass sees there. useAppClassLoader fills a fresh Kept and publishes it in gKept
 * under gMutex; findAppClass takes a snapshot and tries the kept classes, then the loader, then
 * FindClass. Until the first publication gKept holds an empty Kept, so lookups come down to
 * FindClass alone.
 */
#include "engine/jni/AppClasses.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/jni/JniRuntime.h"

namespace eng::jni {

namespace {

// Made once at load and never changed; global references live as long as the process.
struct Kept {
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    std::map<std::string, jclass, std::less<>> classes;
};

std::mutex gMutex;
std::shared_ptr<const Kept> gKept = std::make_shared<Kept>();

std::shared_ptr<const Kept> kept() {
    std::lock_guard lock(gMutex);
    return gKept;
}

// The class's loader and its loadClass, as global and method references; false for a class of
// the boot loader (its getClassLoader is null) or when a method is missing.
bool keepLoaderOf(JNIEnv* env, jclass type, Kept& into) {
    jclass classClass = env->FindClass("java/lang/Class");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (!classClass || !loaderClass) {
        clearPendingException(env);
        return false;
    }
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    jobject loader = getClassLoader && loadClass ? env->CallObjectMethod(type, getClassLoader) : nullptr;
    // The clearing stands first so that it runs whatever loader is: the caller goes on with JNI
    // calls, which a pending exception would forbid.
    const bool ok = !clearPendingException(env) && loader;
    if (ok) {
        // The local reference ends with this native call, so the loader needs a global one; a
        // method ID is not a reference and is kept as it is.
        into.loader = env->NewGlobalRef(loader);
        into.loadClass = loadClass;
    }
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(loaderClass);
    env->DeleteLocalRef(classClass);
    return ok && into.loader;
}

jclass loadThroughLoader(JNIEnv* env, const Kept& state, const std::string& classPath) {
    if (!state.loader)
        return nullptr;
    // loadClass takes the dotted binary name where FindClass takes slashes:
    // org/hostapp/cpp/FunctionLibrary becomes org.hostapp.cpp.FunctionLibrary.
    std::string binaryName = classPath;
    for (char& c : binaryName)
        if (c == '/')
            c = '.';
    jstring name = newJavaString(env, binaryName);
    if (!name) {
        clearPendingException(env);
        return nullptr;
    }
    auto type = static_cast<jclass>(env->CallObjectMethod(state.loader, state.loadClass, name));
    env->DeleteLocalRef(name);
    if (clearPendingException(env))  // ClassNotFoundException: the app has no such class
        return nullptr;
    return type;
}

}  // namespace

void useAppClassLoader(JNIEnv* env, const std::vector<std::string>& classPaths) {
    auto state = std::make_shared<Kept>();
    for (const std::string& path : classPaths) {
        jclass type = env->FindClass(path.c_str());
        if (!type) {
            clearPendingException(env);
            continue;
        }
        if (!state->loader && !keepLoaderOf(env, type, *state)) {
            env->DeleteLocalRef(type);
            continue;  // a class of the system's own: not the app's loader
        }
        state->classes.emplace(path, static_cast<jclass>(env->NewGlobalRef(type)));
        env->DeleteLocalRef(type);
    }
    if (state->loader)
        log("AppClasses: the app's class loader is kept, with %zu of its %zu classes", state->classes.size(),
            classPaths.size());
    else if (!classPaths.empty())
        log("AppClasses: none of the app's classes is visible at load; classes are found by FindClass");
    // Only the swap is locked; a lookup already running keeps the old Kept alive through its own
    // shared_ptr.
    std::lock_guard lock(gMutex);
    gKept = std::move(state);
}

jclass findAppClass(JNIEnv* env, const std::string& classPath) {
    const std::shared_ptr<const Kept> state = kept();
    if (auto it = state->classes.find(classPath); it != state->classes.end())
        return static_cast<jclass>(env->NewLocalRef(it->second));
    if (jclass type = loadThroughLoader(env, *state, classPath))
        return type;
    jclass type = env->FindClass(classPath.c_str());
    if (!type)
        clearPendingException(env);
    return type;
}

bool hasAppClassLoader() {
    return kept()->loader != nullptr;
}

}  // namespace eng::jni
