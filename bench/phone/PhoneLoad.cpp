// The phone library's load as an app's JVM does it, in a fresh process: dlopen, then
// JNI_OnLoad. Prints both times in microseconds; a whole-process timer gives the rest.
#include <dlfcn.h>
#include <jni.h>

#include <chrono>
#include <cstdio>

#include "tests/phone/FakeJni.h"

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : PHONE_LIBRARY;
    phonetest::FakeJni jni;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    const auto opened = Clock::now();
    if (!library) {
        std::fprintf(stderr, "phone_load: %s\n", dlerror());
        return 1;
    }
    auto onLoad = reinterpret_cast<jint (*)(JavaVM*, void*)>(dlsym(library, "JNI_OnLoad"));
    if (!onLoad || onLoad(jni.vm(), nullptr) < JNI_VERSION_1_6) {
        std::fprintf(stderr, "phone_load: no usable JNI_OnLoad\n");
        return 1;
    }
    const auto loaded = Clock::now();
    auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    std::printf("dlopen %.0f us, JNI_OnLoad %.0f us\n", us(opened - start), us(loaded - opened));
    return 0;
}
