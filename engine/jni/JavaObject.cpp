/*
 * Calls instance methods of one Java object that a global reference keeps alive. A Method is
 * looked up once with method and then passed to callBool or callBytes, which fetch the current
 * thread's JNIEnv, build the String argument in a local frame and clear what the call threw before
 * returning. It must come from the same object's class, as a method ID means nothing on an
 * unrelated one.
 */
#include "engine/jni/JavaObject.h"

#include <mutex>
#include <set>

#include "engine/base/Log.h"
#include "engine/jni/JavaArrays.h"
#include "engine/jni/JniRuntime.h"
#include "engine/jni/LocalFrame.h"

namespace eng::jni {

namespace {

// A throwing method is said once, not at every call.
bool noteThrow(JNIEnv* env, const JavaObject::Method& method) {
    if (!clearPendingException(env))
        return false;
    static std::mutex mutex;
    static std::set<jmethodID> logged;
    {
        std::lock_guard lock(mutex);
        // Keyed by method ID, so two objects of one class share a single log line; the lock is
        // released before logging.
        if (!logged.insert(method.id).second)
            return true;
    }
    log("JavaObject: %s threw; its answer is the default", method.name.c_str());
    return true;
}

}  // namespace

JavaObject::JavaObject(JNIEnv* env, jobject object) {
    if (env && object)
        _object = env->NewGlobalRef(object);
}

JavaObject::~JavaObject() {
    if (!_object)
        return;
    // Only from a thread the JVM knows: attaching one while the process ends could block.
    JavaVM* vm = getJavaVM();
    JNIEnv* env = nullptr;
    // GetEnv gives JNI_OK only on an attached thread; on another one the reference is left
    // undeleted.
    if (vm && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        env->DeleteGlobalRef(_object);
}

JavaObject::Method JavaObject::method(JNIEnv* env, const char* name, const char* descriptor) const {
    Method method;
    method.name = std::string(name) + " " + descriptor;
    if (!_object || !env)
        return method;
    LocalFrame frame(env, 4);
    jclass type = frame.ok() ? env->GetObjectClass(_object) : nullptr;
    // The ID outlives the local class reference: it stays valid while the class is loaded, which
    // the held object ensures.
    method.id = type ? env->GetMethodID(type, name, descriptor) : nullptr;
    clearPendingException(env);  // NoSuchMethodError
    return method;
}

std::optional<bool> JavaObject::callBool(const Method& method, const std::string& arg) const {
    JNIEnv* env = currentEnv();
    if (!env || !_object || !method)
        return std::nullopt;
    LocalFrame frame(env, 4);
    jstring text = frame.ok() ? newJavaString(env, arg) : nullptr;
    if (!text) {
        clearPendingException(env);
        return std::nullopt;
    }
    const jboolean answer = env->CallBooleanMethod(_object, method.id, text);
    // Must come before the answer is used, since the value returned by a call that threw has no
    // meaning.
    if (noteThrow(env, method))
        return std::nullopt;
    return answer == JNI_TRUE;
}

std::optional<std::vector<uint8_t>> JavaObject::callBytes(const Method& method,
                                                          const std::string& arg) const {
    JNIEnv* env = currentEnv();
    if (!env || !_object || !method)
        return std::nullopt;
    LocalFrame frame(env, 4);
    jstring text = frame.ok() ? newJavaString(env, arg) : nullptr;
    if (!text) {
        clearPendingException(env);
        return std::nullopt;
    }
    auto array = static_cast<jbyteArray>(env->CallObjectMethod(_object, method.id, text));
    // noteThrow runs first so that an exception is cleared even though the array is then null as
    // well.
    if (noteThrow(env, method) || !array)
        return std::nullopt;
    // The bytes are copied out while the frame still holds the array. A zero-length array gives an
    // empty vector, distinct from the nullopt of a null answer.
    std::vector<uint8_t> bytes = bytesOf(env, array);
    if (clearPendingException(env))
        return std::nullopt;
    return bytes;
}

}  // namespace eng::jni
