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

    bool isNull() const { return _object == nullptr; }
    // The instance method `name descriptor`, or null (nothing pending) when the class lacks it.
    jmethodID method(JNIEnv* env, const char* name, const char* descriptor) const;

    // Calls of a method taking one String; nullopt when the call failed or threw.
    std::optional<bool> callBool(jmethodID method, const std::string& arg) const;
    // A byte[] answer; nullopt also for a null answer.
    std::optional<std::vector<uint8_t>> callBytes(jmethodID method, const std::string& arg) const;

private:
    jobject _object = nullptr;
};

}  // namespace eng::jni
