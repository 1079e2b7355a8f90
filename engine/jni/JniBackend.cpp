/*
 * Turns a static Java call, given as strings and variant arguments, into JNI calls, and the Java
 * answer back into plain C++ data. callStatic() gets the thread's environment, finds class and
 * method, converts the arguments, picks the JNI call by the descriptor's return type and then
 * checks for a throw. A failed lookup or conversion clears any pending exception, since one left
 * behind would disturb the next JNI call on the thread. An empty optional means failure; a void
 * call that worked gives an optional holding monostate.
 */
#include "engine/jni/JniBackend.h"

#include <jni.h>

#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/jni/AppClasses.h"
#include "engine/jni/JavaArrays.h"
#include "engine/jni/JniRuntime.h"
#include "engine/jni/LocalFrame.h"

namespace eng::jni {

namespace {
// A new android.os.Bundle holding the entries in order; null when the class or a put is missing.
jobject makeBundle(JNIEnv* env, const JavaBundle& bundle) {
    // A null return may leave a Java exception pending; callStatic() clears it when toJValue()
    // reports the failure.
    jclass bundleClass = findAppClass(env, "android/os/Bundle");
    if (!bundleClass)
        return nullptr;
    jmethodID constructor = env->GetMethodID(bundleClass, "<init>", "()V");
    jmethodID putString =
        env->GetMethodID(bundleClass, "putString", "(Ljava/lang/String;Ljava/lang/String;)V");
    jmethodID putInt = env->GetMethodID(bundleClass, "putInt", "(Ljava/lang/String;I)V");
    jmethodID putDouble = env->GetMethodID(bundleClass, "putDouble", "(Ljava/lang/String;D)V");
    jmethodID putBoolean = env->GetMethodID(bundleClass, "putBoolean", "(Ljava/lang/String;Z)V");
    if (!constructor || !putString || !putInt || !putDouble || !putBoolean)
        return nullptr;
    jobject object = env->NewObject(bundleClass, constructor);
    if (!object)
        return nullptr;
    for (const auto& [key, value] : bundle.entries) {
        jstring javaKey = newJavaString(env, key);
        if (const auto* text = std::get_if<std::string>(&value)) {
            jstring javaText = newJavaString(env, *text);
            env->CallVoidMethod(object, putString, javaKey, javaText);
            env->DeleteLocalRef(javaText);
        } else if (const auto* number = std::get_if<int>(&value)) {
            env->CallVoidMethod(object, putInt, javaKey, static_cast<jint>(*number));
        } else if (const auto* real = std::get_if<double>(&value)) {
            env->CallVoidMethod(object, putDouble, javaKey, static_cast<jdouble>(*real));
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            env->CallVoidMethod(object, putBoolean, javaKey,
                                static_cast<jboolean>(*flag ? JNI_TRUE : JNI_FALSE));
        }
        // The references go in each round, so a bundle with many entries does not fill the local
        // reference table. Deleting one is allowed while an exception is pending but another put
        // is not, hence the check right after.
        env->DeleteLocalRef(javaKey);
        if (env->ExceptionCheck())
            return nullptr;
    }
    return object;
}

bool toJValue(JNIEnv* env, const JavaArg& arg, jvalue& out) {
    // The type held in the variant decides which union member is written, and nothing here
    // compares it with the descriptor. An int passed where the descriptor says F would have its
    // bits read as a float, so callers must keep both in step.
    if (const auto* flag = std::get_if<bool>(&arg)) {
        out.z = *flag ? JNI_TRUE : JNI_FALSE;
    } else if (const auto* number = std::get_if<int>(&arg)) {
        out.i = *number;
    } else if (const auto* real = std::get_if<float>(&arg)) {
        out.f = *real;
    } else if (const auto* precise = std::get_if<double>(&arg)) {
        out.d = *precise;
    } else if (const auto* text = std::get_if<std::string>(&arg)) {
        out.l = newJavaString(env, *text);
        return out.l != nullptr;
    } else if (const auto* bundle = std::get_if<JavaBundle>(&arg)) {
        out.l = makeBundle(env, *bundle);
        return out.l != nullptr;
    } else if (const auto* bytes = std::get_if<JavaBytes>(&arg)) {
        const auto size = static_cast<jsize>(bytes->bytes.size());
        jbyteArray array = size == jsize(bytes->bytes.size()) ? env->NewByteArray(size) : nullptr;
        if (!array)
            return false;
        // Copies the bytes, so the Java array does not depend on the vector after this.
        env->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(bytes->bytes.data()));
        out.l = array;
        return !env->ExceptionCheck();
    }
    return true;
}

// A host that throws is logged once per method; the call then yields the default.
void noteThrow(const std::string& classPath, const std::string& name) {
    // Shared by all threads, hence the lock. The list grows by one entry for each method that has
    // thrown, and overloads share an entry because the id holds only class and name.
    static std::mutex mutex;
    static std::vector<std::string> logged;
    const std::string id = classPath + "." + name;
    {
        std::lock_guard lock(mutex);
        for (const auto& seen : logged)
            if (seen == id)
                return;
        logged.push_back(id);
    }
    eng::log("JniBackend: %s threw; its answer is the default", id.c_str());
}
}  // namespace

bool JniBackend::hasStaticMethod(const std::string& classPath, const std::string& name,
                                 const std::string& descriptor) {
    JNIEnv* env = currentEnv();
    if (!env)
        return false;
    LocalFrame frame(env);
    jclass type = frame.ok() ? findAppClass(env, classPath) : nullptr;
    if (!type) {
        clearPendingException(env);
        return false;
    }
    // Looks for an exact match of name and descriptor without calling the method, though JNI
    // initializes the class if that has not happened yet. A miss raises NoSuchMethodError, which
    // is cleared so that the answer is a plain false.
    jmethodID method = env->GetStaticMethodID(type, name.c_str(), descriptor.c_str());
    if (!method) {
        clearPendingException(env);
        return false;
    }
    return true;
}

std::optional<JavaResult> JniBackend::callStatic(const std::string& classPath, const std::string& name,
                                                 const std::string& descriptor, const JavaArgs& args) {
    const char kind = returnKind(descriptor);
    JNIEnv* env = currentEnv();
    if (!env || kind == 0)
        return std::nullopt;
    LocalFrame frame(env);
    if (!frame.ok()) {
        clearPendingException(env);
        return std::nullopt;
    }
    jclass type = findAppClass(env, classPath);
    if (!type) {
        clearPendingException(env);
        return std::nullopt;
    }
    jmethodID method = env->GetStaticMethodID(type, name.c_str(), descriptor.c_str());
    if (!method) {
        clearPendingException(env);
        return std::nullopt;
    }
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        // One argument that can't be converted cancels the whole call, so Java never sees a
        // partial list.
        if (!toJValue(env, args[i], values[i])) {
            clearPendingException(env);
            return std::nullopt;
        }
    }
    const jvalue* argv = values.empty() ? nullptr : values.data();
    // Starts as monostate, which is what the void case returns.
    JavaResult result;
    switch (kind) {
        case 'V':
            env->CallStaticVoidMethodA(type, method, argv);
            break;
        case 'Z':
            result = env->CallStaticBooleanMethodA(type, method, argv) == JNI_TRUE;
            break;
        case 'I':
            result = static_cast<int>(env->CallStaticIntMethodA(type, method, argv));
            break;
        case 'F':
            result = static_cast<float>(env->CallStaticFloatMethodA(type, method, argv));
            break;
        case 'D':
            result = static_cast<double>(env->CallStaticDoubleMethodA(type, method, argv));
            break;
        case 'L': {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(type, method, argv));
            // toUtf8() makes JNI calls that are not allowed with an exception pending, so a throw
            // skips the conversion and is handled after the switch. A null string becomes an empty
            // one.
            if (env->ExceptionCheck())
                break;
            result = toUtf8(env, text);
            break;
        }
        case 'i': {
            auto array = static_cast<jintArray>(env->CallStaticObjectMethodA(type, method, argv));
            if (env->ExceptionCheck())
                break;
            result = intsOf(env, array);
            break;
        }
        case 'b': {
            auto array = static_cast<jbyteArray>(env->CallStaticObjectMethodA(type, method, argv));
            if (env->ExceptionCheck())
                break;
            result = bytesOf(env, array);
            break;
        }
        default:
            return std::nullopt;
    }
    // One check serves all kinds: after a throw the returned value means nothing, so even a zero
    // or false is dropped and the caller gets no answer instead.
    if (clearPendingException(env)) {
        noteThrow(classPath, name);
        return std::nullopt;
    }
    return result;
}

}  // namespace eng::jni
