#pragma once

#include <jni.h>

#include <memory>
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
    JNIEnv* env() { return &_envHandle; }
    JavaVM* vm() { return &_vmHandle; }
    // A Java string that lives as long as this object.
    jstring string(const std::string& ascii);

    // What a jstring of this VM points at.
    struct Text {
        std::u16string units;
    };

private:
    JNINativeInterface_ _env{};
    JNIInvokeInterface_ _vm{};
    JNIEnv _envHandle{};
    JavaVM _vmHandle{};
    std::vector<std::unique_ptr<Text>> _strings;
};

}  // namespace phonetest
