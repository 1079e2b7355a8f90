// The lifecycle entry points of the app's Java side: static native methods of
// org.hostapp.phone.PhoneLib, called from its GL view (see docs/phone.md).
#include <jni.h>

#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/jni/JavaAssetSource.h"
#include "engine/jni/JniRuntime.h"
#include "engine/phone/PhoneHost.h"

using eng::phone::PhoneHost;
using eng::phone::PhoneInput;

namespace {
// The asset argument of init: a String names a folder; any other object is the Java side's
// source, read by name.
void readAssetArgument(JNIEnv* env, jobject assets, eng::phone::PhoneConfig& config) {
    if (!assets)
        return;
    jclass stringClass = env->FindClass("java/lang/String");
    const bool isFolder = stringClass && env->IsInstanceOf(assets, stringClass);
    env->DeleteLocalRef(stringClass);
    if (isFolder) {
        config.assetRoot = eng::jni::toUtf8(env, static_cast<jstring>(assets));
        return;
    }
    std::string missing;
    config.assetSource = eng::jni::JavaAssetSource::create(env, assets, missing);
    if (!config.assetSource)
        config.assetProblem = "the asset source has no " + missing;
}

void post(PhoneInput::Event::Type type, jint pointerId = 0, jfloat x = 0, jfloat y = 0) {
    PhoneHost::getInstance().post({type, pointerId, eng::Vec2(x, y)});
}
}  // namespace

extern "C" {

// static native void nativeInit(Object assets, String writablePath, String language,
//                               String country, float density);
// `assets`: an object with byte[] read(String) and boolean exists(String) (PhoneAssets), or a
// String naming an asset folder.
JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeInit(JNIEnv* env, jclass, jobject assets,
                                                                  jstring writablePath, jstring language,
                                                                  jstring country, jfloat density) {
    PhoneHost& host = PhoneHost::getInstance();
    eng::phone::PhoneConfig config;
    if (!host.isInitialised())  // a second init only says so
        readAssetArgument(env, assets, config);
    config.writablePath = eng::jni::toUtf8(env, writablePath);
    config.language = eng::jni::toUtf8(env, language);
    config.country = eng::jni::toUtf8(env, country);
    config.density = density;
    host.init(config);
}

// A replayed run, before nativeInit: static native void nativeSetSeed(long seed) (0 to
// 4294967295) and nativeSetClock(double epochSeconds) (see PhoneHost::setSeed).
JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeSetSeed(JNIEnv*, jclass, jlong seed) {
    if (seed < 0 || seed > jlong(UINT32_MAX)) {
        eng::log("PhoneHost: the seed %lld is not from 0 to 4294967295; ignored",
                 static_cast<long long>(seed));
        return;
    }
    PhoneHost::getInstance().setSeed(uint32_t(seed));
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeSetClock(JNIEnv*, jclass, jdouble epochSeconds) {
    if (!std::isfinite(epochSeconds) || epochSeconds < 0) {
        eng::log("PhoneHost: the clock %f is no time since the epoch; ignored", epochSeconds);
        return;
    }
    PhoneHost::getInstance().setClockEpoch(epochSeconds);
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeSurfaceCreated(JNIEnv*, jclass) {
    PhoneHost::getInstance().surfaceCreated();
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                            jint height) {
    PhoneHost::getInstance().surfaceChanged(width, height);
}

// static native boolean nativeDrawFrame(long frameTimeNanos): whether the picture changed.
JNIEXPORT jboolean JNICALL Java_org_hostapp_phone_PhoneLib_nativeDrawFrame(JNIEnv*, jclass,
                                                                           jlong frameTimeNanos) {
    return PhoneHost::getInstance().drawFrame(frameTimeNanos) ? JNI_TRUE : JNI_FALSE;
}

// From the UI thread (any thread): static native void nativeTouchBegan(int pointerId, float x,
// float y), and Moved, Ended, Cancelled alike; x and y in surface pixels from the top left.
JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeTouchBegan(JNIEnv*, jclass, jint pointerId,
                                                                        jfloat x, jfloat y) {
    post(PhoneInput::Event::Type::TouchBegan, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeTouchMoved(JNIEnv*, jclass, jint pointerId,
                                                                        jfloat x, jfloat y) {
    post(PhoneInput::Event::Type::TouchMoved, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeTouchEnded(JNIEnv*, jclass, jint pointerId,
                                                                        jfloat x, jfloat y) {
    post(PhoneInput::Event::Type::TouchEnded, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeTouchCancelled(JNIEnv*, jclass, jint pointerId,
                                                                            jfloat x, jfloat y) {
    post(PhoneInput::Event::Type::TouchCancelled, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeBackPressed(JNIEnv*, jclass) {
    post(PhoneInput::Event::Type::Back);
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeLowMemory(JNIEnv*, jclass) {
    post(PhoneInput::Event::Type::LowMemory);
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativePause(JNIEnv*, jclass) {
    PhoneHost::getInstance().pause();
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeResume(JNIEnv*, jclass) {
    PhoneHost::getInstance().resume();
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_PhoneLib_nativeDestroy(JNIEnv*, jclass) {
    PhoneHost::getInstance().destroy();
}

}  // extern "C"
