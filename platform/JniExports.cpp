// The native methods the app's Java classes declare. Each forwards to its handler in HostCallbacks,
// which the fake host and the tests call directly.
#include <jni.h>

#include "engine/jni/JniRuntime.h"
#include "platform/HostCallbacks.h"

// Defines an export for a static Java method without arguments or result. The JVM finds it by its
// exact name, so extern "C" is needed to keep C++ from altering that name. The handler is given
// without its namespace, which the macro adds. Nothing here changes threads: the handler runs on
// the thread Java called from, so Java must make these calls on the frame thread.
#define GAME_JNI_VOID(javaName, handler)                          \
    extern "C" JNIEXPORT void JNICALL javaName(JNIEnv*, jclass) { \
        hostcb::handler();                                        \
    }
// The same for a method with one boolean. A jboolean is an 8-bit number, so it is compared with
// JNI_TRUE to give the handler a real bool.
#define GAME_JNI_BOOL_ARG(javaName, handler)                                      \
    extern "C" JNIEXPORT void JNICALL javaName(JNIEnv*, jclass, jboolean value) { \
        hostcb::handler(value == JNI_TRUE);                                       \
    }

// The name is built from Java_, the package, the class and the method, joined by underscores. Here
// the package is com.brel.gamesdk.AdSdk, the class AdSdk and the method onAdInitializedNative. If
// the Java side is renamed and this is not, the build still succeeds, and the Java call throws
// UnsatisfiedLinkError.
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onAdInitializedNative, AdSdk_onAdInitializedNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onRewardAdLoadedNative, AdSdk_onRewardAdLoadedNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onRewardAdLoadFailedNative, AdSdk_onRewardAdLoadFailedNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onRewardAdViewedNative, AdSdk_onRewardAdViewedNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onRewardAdCanceledNative, AdSdk_onRewardAdCanceledNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onFullAdLoadedNative, AdSdk_onFullAdLoadedNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onFullAdLoadFailedNative, AdSdk_onFullAdLoadFailedNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onFullAdClosedNative, AdSdk_onFullAdClosedNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onBannerAdLoadedNative, AdSdk_onBannerAdLoadedNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onBannerAdClickedNative, AdSdk_onBannerAdClickedNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onBannerAdShownNative, AdSdk_onBannerAdShownNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onOpenAdLoadedNative, AdSdk_onOpenAdLoadedNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onOpenAdClosedNative, AdSdk_onOpenAdClosedNative)
GAME_JNI_VOID(Java_com_brel_gamesdk_AdSdk_AdSdk_onOpenAdLoadFailedNative, AdSdk_onOpenAdLoadFailedNative)

extern "C" JNIEXPORT void JNICALL Java_org_hostapp_cpp_ads_AdsJniHelper_onAdsClicked(JNIEnv* env, jclass,
                                                                                     jstring kind) {
    // Written out because the macros pass on neither the environment nor a string. The jstring is
    // valid only during this call, so the handler gets a converted C++ string.
    hostcb::AdsJniHelper_onAdsClicked(eng::jni::toUtf8(env, kind));
}
// The consent exports further down use this macro too. Both of their classes are called GdprSdk,
// so check the package when pairing a name with its handler: a swapped pair would compile and
// deliver the answer to the wrong bridge.
GAME_JNI_BOOL_ARG(Java_org_hostapp_cpp_ads_AdsJniHelper_updateRewardAdsState,
                  AdsJniHelper_updateRewardAdsState)
GAME_JNI_VOID(Java_org_hostapp_cpp_ads_AdsJniHelper_onRewardedAdViewed, AdsJniHelper_onRewardedAdViewed)
GAME_JNI_VOID(Java_org_hostapp_cpp_ads_AdsJniHelper_onRewardedAdClicked, AdsJniHelper_onRewardedAdClicked)
GAME_JNI_VOID(Java_org_hostapp_cpp_ads_AdsJniHelper_onRewardedAdCanceled, AdsJniHelper_onRewardedAdCanceled)
GAME_JNI_VOID(Java_org_hostapp_cpp_ads_AdsJniHelper_onNativeRewardedAdLoaded,
              AdsJniHelper_onNativeRewardedAdLoaded)
GAME_JNI_VOID(Java_org_hostapp_cpp_ads_AdsJniHelper_onBannerHeightMeasured,
              AdsJniHelper_onBannerHeightMeasured)

GAME_JNI_VOID(Java_org_hostapp_cpp_FunctionLibrary_onInterstitialClosed, FunctionLibrary_onInterstitialClosed)

GAME_JNI_BOOL_ARG(Java_com_brel_gamesdk_GDPR_GdprSdk_onGDPRShowedNative, GdprSdk_onGDPRShowedNative)
GAME_JNI_BOOL_ARG(Java_org_hostapp_cpp_GDPR_GdprSdk_onGDPRShowed, ManagerGdprSdk_onGDPRShowed)

GAME_JNI_VOID(Java_org_hostapp_cpp_GameServiceLibrary_onFinish, GameServiceLibrary_onFinish)
GAME_JNI_VOID(Java_org_hostapp_cpp_GameServiceLibrary_onUnFinished, GameServiceLibrary_onUnFinished)
GAME_JNI_VOID(Java_org_hostapp_cpp_GameServiceLibrary_onGameServiceConnected,
              GameServiceLibrary_onGameServiceConnected)

GAME_JNI_VOID(Java_com_brel_gamesdk_Firebase_FirebaseSdk_onRemoteConfigLoadedNative,
              FirebaseSdk_onRemoteConfigLoadedNative)
extern "C" JNIEXPORT jboolean JNICALL Java_com_brel_gamesdk_General_GeneralSdk_isNewUser(JNIEnv*, jclass) {
    // The macros define void functions, so this export, which returns a value to Java, is written
    // by hand and turns the bool into a jboolean.
    return hostcb::GeneralSdk_isNewUser() ? JNI_TRUE : JNI_FALSE;
}
// This handler and the next have empty bodies, yet the exports must stay: Java throws when it
// calls a native method that has no implementation.
GAME_JNI_VOID(Java_com_brel_gamesdk_General_GeneralSdk_onImageSaved, GeneralSdk_onImageSaved)
GAME_JNI_VOID(Java_com_brel_gamesdk_General_GeneralSdk_onRemoteConfigLoaded, GeneralSdk_onRemoteConfigLoaded)
