#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::jni {

// One object of the Java side, held by a global reference, and calls of its instance methods
// from any thread (a thread the JVM does not know is attached first). A method that throws
// counts as missing: nothing stays pending, and it is logged once per method.
class JavaObject {
public:
    // Holds `object` (null holds nothing); its methods are looked up on its class by `method`.
    JavaObject(JNIEnv* env, jobject object);
    ~JavaObject();
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    // An instance method of the object's class; a null id when the class lacks it.
    struct Method {
        jmethodID id = nullptr;
        std::string name;  // "read (Ljava/lang/String;)[B", for the log
        explicit operator bool() const { return id != nullptr; }
    };

    bool isNull() const { return _object == nullptr; }
    // The instance method `name descriptor` (nothing left pending when it is missing).
    Method method(JNIEnv* env, const char* name, const char* descriptor) const;

    // Calls of a method taking one String; nullopt when the call failed or threw.
    std::optional<bool> callBool(const Method& method, const std::string& arg) const;
    // A byte[] answer; nullopt also for a null answer.
    std::optional<std::vector<uint8_t>> callBytes(const Method& method, const std::string& arg) const;

private:
    jobject _object = nullptr;
};

}  // namespace eng::jni
