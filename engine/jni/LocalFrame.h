#pragma once

#include <jni.h>

namespace eng::jni {

// Frees every local reference made for one call, whatever way the call leaves.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 32)
        : _env(env), _pushed(env->PushLocalFrame(capacity) == JNI_OK) {}
    ~LocalFrame() {
        if (_pushed)
            _env->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return _pushed; }

private:
    JNIEnv* _env;
    bool _pushed;
};

}  // namespace eng::jni
