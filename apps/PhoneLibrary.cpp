// The phone library's own entry: the app's JVM loads libgame.so and calls this first.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/jni/JavaAudioBackend.h"
#include "engine/jni/JniRuntime.h"
#include "engine/phone/PhoneHost.h"
#include "flow/GameApp.h"
#include "platform/JavaClassPaths.h"

namespace {
// The app's classes the library calls, kept from the loading thread: the first one found gives
// the app's class loader, so that threads the library attaches itself find them too.
std::vector<std::string> appClasses() {
    return {"org/hostapp/phone/PhoneLib",
            javaclass::kFunctionLibrary,
            javaclass::kAdSdk,
            javaclass::kAdsJniHelper,
            javaclass::kAdmobNativeUtils,
            javaclass::kFirebaseSdk,
            javaclass::kGeneralSdk,
            javaclass::kGdprSdk,
            javaclass::kManagerGdprSdk,
            javaclass::kAdmobConsentLibrary,
            javaclass::kGameServiceLibrary,
            eng::jni::JavaAudioBackend::kClass,
            "org/hostapp/phone/PhoneText",
            "android/os/Bundle"};
}
}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::phone::PhoneHost::setApplicationFactory([] { return std::make_unique<GameApp>(); });
    return eng::jni::onLibraryLoaded(vm, appClasses());
}
