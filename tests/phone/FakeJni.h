#pragma once

#include <jni.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace phonetest {

// Just enough of a Java VM to call the phone library's entry points without one: strings the
// entry points read, and a VM that no thread can attach to (every call the game makes to Java
// is then a missing method, as with no host). Any other JNI function is a null pointer, so a
// use nobody planned for crashes the test rather than passing it.
class FakeJni {
public:
    FakeJni();
    ~FakeJni();
    JNIEnv* env() { return &_envHandle; }
    JavaVM* vm() { return &_vmHandle; }
    // A Java string that lives as long as this object.
    jstring string(const std::string& ascii);
    // An object of a class with no methods at all (not a String).
    static jobject plainObject();
    // From now on threads attach, and the class at `path` ("org/hostapp/phone/PhoneSound") has
    // every static method asked for; each call is recorded by name and answers 0, false or 1
    // (an int). Other classes stay missing. One VM at a time may provide classes.
    void provideClass(const std::string& path);
    // The recorded calls ("pauseAllEffects"), in order.
    std::vector<std::string> calls() const { return _calls; }

    // What a jstring of this VM points at.
    struct Text {
        std::u16string units;
    };

    // For the JNI functions (the VM that provides classes).
    static FakeJni* provider;
    std::set<std::string> _classes;
    std::set<std::string> _methods;  // jmethodIDs point at these names
    std::vector<std::string> _calls;

private:
    JNINativeInterface_ _env{};
    JNIInvokeInterface_ _vm{};
    JNIEnv _envHandle{};
    JavaVM _vmHandle{};
    std::vector<std::unique_ptr<Text>> _strings;
};

}  // namespace phonetest
