#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/phone/FakeJni.h"

namespace phonetest {

// The built phone library, opened as an app's JVM opens it (dlopen, then JNI_OnLoad), with its
// lifecycle entry points looked up by their exported names.
class PhoneLibrary {
public:
    PhoneLibrary();
    ~PhoneLibrary();
    bool loaded() const { return _handle && _init && _drawFrame; }
    const std::string& error() const { return _error; }
    FakeJni& jni() { return _jni; }

    // `assets` names a folder; the other form hands any object (null, FakeJni::plainObject()).
    void init(const std::string& assets, const std::string& writable, const std::string& language,
              const std::string& country, float density);
    void init(jobject assets, const std::string& writable, const std::string& language,
              const std::string& country, float density);
    void surfaceCreated();
    void surfaceChanged(int width, int height);
    // Whether the frame's picture changed.
    bool drawFrame(int64_t nanos);
    void pause();
    void resume();
    void destroy();
    // The UI thread's calls (any thread may make them).
    enum class Touch { Began, Moved, Ended, Cancelled };
    void touch(Touch phase, int pointerId, float x, float y);
    void backPressed();
    void lowMemory();

private:
    void* _handle = nullptr;
    std::string _error;
    FakeJni _jni;
    void (*_init)(JNIEnv*, jclass, jobject, jstring, jstring, jstring, jfloat) = nullptr;
    void (*_surfaceCreated)(JNIEnv*, jclass) = nullptr;
    void (*_surfaceChanged)(JNIEnv*, jclass, jint, jint) = nullptr;
    jboolean (*_drawFrame)(JNIEnv*, jclass, jlong) = nullptr;
    void (*_pause)(JNIEnv*, jclass) = nullptr;
    void (*_resume)(JNIEnv*, jclass) = nullptr;
    void (*_destroy)(JNIEnv*, jclass) = nullptr;
    void (*_touch[4])(JNIEnv*, jclass, jint, jfloat, jfloat) = {};
    void (*_backPressed)(JNIEnv*, jclass) = nullptr;
    void (*_lowMemory)(JNIEnv*, jclass) = nullptr;
};

// What the process writes to stderr (where the library logs) while it lives, line by line.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    // The lines written so far (and stops nothing: later lines come with the next call).
    std::vector<std::string> lines();

private:
    int _saved = -1;
    std::string _path;
};

}  // namespace phonetest
