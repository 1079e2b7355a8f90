/*
 * Loads the phone library at run time and calls its JNI entry points directly, playing the part of
 * the Java side with a FakeJni as the VM. The constructor resolves the entry points and runs
 * JNI_OnLoad; the other methods pass their arguments on with the fake env, and expect that loading
 * succeeded. StderrCapture is separate: it sends the process's stderr to a temporary file so that
 * a test can read what was logged.
 */
#include "tests/phone/PhoneLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace phonetest {

namespace {
template <typename F>
void lookUp(void* handle, const char* name, F& function, std::string& error) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    // Missing names add up, so one message lists them all.
    if (!function)
        error += std::string("missing ") + name + "; ";
}
}  // namespace

PhoneLibrary::PhoneLibrary() {
    // RTLD_NOW makes an unresolved function fail here rather than in the middle of a test. Loading
    // the library again in the same process returns the same copy, with its state as the last test
    // left it.
    _handle = dlopen(PHONE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* why = dlerror();
        _error = why ? why : "dlopen failed";
        return;
    }
    using OnLoad = jint (*)(JavaVM*, void*);
    OnLoad onLoad = nullptr;
    lookUp(_handle, "JNI_OnLoad", onLoad, _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeInit", _init, _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeSurfaceCreated", _surfaceCreated, _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeSurfaceChanged", _surfaceChanged, _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeDrawFrame", _drawFrame, _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativePause", _pause, _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeResume", _resume, _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeDestroy", _destroy, _error);
    // The slots must follow the order of the Touch values, since touch() uses the phase as an
    // index.
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeTouchBegan", _touch[0], _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeTouchMoved", _touch[1], _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeTouchEnded", _touch[2], _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeTouchCancelled", _touch[3], _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeBackPressed", _backPressed, _error);
    lookUp(_handle, "Java_org_hostapp_phone_PhoneLib_nativeLowMemory", _lowMemory, _error);
    if (!_error.empty() || !onLoad) {
        // Cleared even if it was found, so a library with some entry points missing is not left
        // with a way to start it.
        _init = nullptr;
        return;
    }
    // JNI_OnLoad returns the version it needs. JNI_ERR is negative, so a refusal ends up here as
    // well.
    if (onLoad(_jni.vm(), nullptr) < JNI_VERSION_1_6)
        _error = "JNI_OnLoad asked for an old JNI version";
}

PhoneLibrary::~PhoneLibrary() {
    // Never dlclose: the library's threads and singletons live as long as the process, as in an app.
}

void PhoneLibrary::init(const std::string& assets, const std::string& writable, const std::string& language,
                        const std::string& country, float density) {
    // The string belongs to _jni and lasts as long as this object. The overload below takes any
    // object, so a test can also pass one that is not a String.
    init(_jni.string(assets), writable, language, country, density);
}
void PhoneLibrary::init(jobject assets, const std::string& writable, const std::string& language,
                        const std::string& country, float density) {
    _init(_jni.env(), nullptr, assets, _jni.string(writable), _jni.string(language), _jni.string(country),
          density);
}
void PhoneLibrary::surfaceCreated() {
    _surfaceCreated(_jni.env(), nullptr);
}
void PhoneLibrary::surfaceChanged(int width, int height) {
    _surfaceChanged(_jni.env(), nullptr, width, height);
}
bool PhoneLibrary::drawFrame(int64_t nanos) {
    return _drawFrame(_jni.env(), nullptr, nanos) == JNI_TRUE;
}
void PhoneLibrary::pause() {
    _pause(_jni.env(), nullptr);
}
void PhoneLibrary::resume() {
    _resume(_jni.env(), nullptr);
}
void PhoneLibrary::destroy() {
    _destroy(_jni.env(), nullptr);
}

void PhoneLibrary::touch(Touch phase, int pointerId, float x, float y) {
    // The env is the calling thread's in a real VM; the fake one has no per-thread state.
    _touch[int(phase)](_jni.env(), nullptr, pointerId, x, y);
}
void PhoneLibrary::backPressed() {
    _backPressed(_jni.env(), nullptr);
}
void PhoneLibrary::lowMemory() {
    _lowMemory(_jni.env(), nullptr);
}

StderrCapture::StderrCapture() {
    char path[] = "/tmp/phone-log-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return;
    _path = path;
    // Text buffered so far belongs to the old stderr, so it is flushed before the switch.
    std::fflush(stderr);
    _saved = dup(2);
    // Replacing descriptor 2 itself also catches output that does not go through this program's
    // stderr stream. It affects the whole process, all threads included.
    dup2(fd, 2);
    // Descriptor 2 now keeps the file open, so the first descriptor is no longer needed.
    close(fd);
}

StderrCapture::~StderrCapture() {
    if (_saved >= 0) {
        std::fflush(stderr);
        // Goes back to whatever stderr was at construction, which may be an outer capture's file;
        // nested captures must therefore end in reverse order.
        dup2(_saved, 2);
        close(_saved);
    }
    if (!_path.empty())
        std::remove(_path.c_str());
}

std::vector<std::string> StderrCapture::lines() {
    std::fflush(stderr);
    std::vector<std::string> out;
    // Opened afresh by path, so each call returns everything captured so far and leaves the
    // writing position alone. If no temporary file could be made, the result is empty.
    std::ifstream in(_path);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

}  // namespace phonetest
