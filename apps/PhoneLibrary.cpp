// The phone library's own entry: the app's JVM loads libgame.so and calls this first.
#include <jni.h>

#include <memory>

#include "engine/jni/JniRuntime.h"
#include "engine/phone/PhoneHost.h"
#include "flow/GameApp.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::phone::PhoneHost::setApplicationFactory([] { return std::make_unique<GameApp>(); });
    return eng::jni::onLibraryLoaded(vm);
}
