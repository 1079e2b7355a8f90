/*
 * Hands each host report to the game object that deals with it: ad reports to the ad manager or
 * the ad delegates, consent answers to the bridge that asked, game service reports to
 * GameCenterPlatform. The handlers keep no state of their own. The helper's rewarded reports wait
 * in the scheduler first, while the others are passed on directly, so the order of arrival is not
 * always the order of effect. Some reports need no action and have empty bodies, which the JNI
 * exports still forward to.
 */
#include "platform/HostCallbacks.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "platform/AdManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GDPRSdk.h"
#include "platform/GameCenterPlatform.h"

namespace hostcb {

namespace {
AdManager& ads() {
    return *AdManager::getInstance();
}

// The helper's rewarded reports run their handler once, 0.5 s later.
void scheduleAdsDelegate(void (CAdsDelegate::*handler)(float), const char* key) {
    // The timer keeps this raw pointer, so the delegate must still exist when it fires. All these
    // timers share the delegate as target and are told apart by key, which is why each report
    // passes its own.
    CAdsDelegate* delegate = CAdsDelegate::getInstance();
    eng::Director::getInstance().getScheduler().scheduleOnce(
        [delegate, handler](float dt) { (delegate->*handler)(dt); }, delegate, 0.5f, false, key);
}
}  // namespace

void AdSdk_onAdInitializedNative() {
    ads().onInitAdsCompleted();
}
void AdSdk_onRewardAdLoadedNative() {
    ads().onRewardAdLoaded();
}
void AdSdk_onRewardAdLoadFailedNative() {
    ads().onRewardAdLoadFailed();
}
void AdSdk_onRewardAdViewedNative() {
    ads().onRewardAdViewed();
}
void AdSdk_onRewardAdCanceledNative() {
    ads().onRewardAdCanceled();
}
void AdSdk_onFullAdLoadedNative() {
    ads().onFullAdLoaded();
}
// A failed load ends here; no retry is started from this report.
void AdSdk_onFullAdLoadFailedNative() {}
void AdSdk_onFullAdClosedNative() {
    CPlatformDelegate::getInstance()->scheduleFullAdClose();
}

// AdManager handles the load first and is then asked to show the banner, and this happens on every
// load report.
void AdSdk_onBannerAdLoadedNative() {
    ads().onBannerAdLoaded();
    ads().showBannerAd();
}

void AdSdk_onBannerAdClickedNative() {
    ads().onBannerAdClicked();
}
void AdSdk_onBannerAdShownNative() {}
void AdSdk_onOpenAdLoadedNative() {}
void AdSdk_onOpenAdClosedNative() {}
void AdSdk_onOpenAdLoadFailedNative() {}

void AdsJniHelper_onAdsClicked(const std::string& kind) {
    CAdsDelegate::getInstance()->onAdsClicked(kind);
}
// Not delayed, so it takes effect before a rewarded report that arrived less than 0.5 s earlier.
void AdsJniHelper_updateRewardAdsState(bool state) {
    CAdsDelegate::getInstance()->updateRewardAdsState(state);
}

void AdsJniHelper_onRewardedAdViewed() {
    scheduleAdsDelegate(&CAdsDelegate::onRewardedAdViewed, "onRewardedAdViewed");
}

void AdsJniHelper_onRewardedAdClicked() {
    scheduleAdsDelegate(&CAdsDelegate::onRewardedAdClicked, "onRewardedAdClicked");
}

void AdsJniHelper_onRewardedAdCanceled() {
    scheduleAdsDelegate(&CAdsDelegate::onRewardedAdCanceled, "onRewardedAdCanceled");
}

void AdsJniHelper_onNativeRewardedAdLoaded() {
    scheduleAdsDelegate(&CAdsDelegate::onRewardedAdLoaded, "onRewardedAdLoaded");
}

void AdsJniHelper_onBannerHeightMeasured() {
    NativeAdsDelegate::getInstance()->onBannerHeightMeasured();
}

// Takes the same path as AdSdk_onFullAdClosedNative, so a close is handled alike whichever Java
// class reports it.
void FunctionLibrary_onInterstitialClosed() {
    CPlatformDelegate::getInstance()->scheduleFullAdClose();
}

// The two consent classes have separate slots. An answer sent to the other singleton would leave
// the waiting function pending.
void GdprSdk_onGDPRShowedNative(bool outcome) {
    GDPRSdk::getInstance()->onGDPRShowed(outcome);
}
void ManagerGdprSdk_onGDPRShowed(bool outcome) {
    GDPRManager::getInstance()->onManagerGDPRShowed(outcome);
}

void GameServiceLibrary_onFinish() {
    GameCenterPlatform::getInstance()->onFinish();
}
void GameServiceLibrary_onUnFinished() {
    GameCenterPlatform::getInstance()->onUnFinshed();
}
void GameServiceLibrary_onGameServiceConnected() {
    GameCenterPlatform::getInstance()->onGameCenterConnected();
}

// Only logs; no game object is told that new settings have arrived.
void FirebaseSdk_onRemoteConfigLoadedNative() {
    eng::log("onRemoteConfigLoaded Success!");
}
// A question from the host rather than a report. The answer is fixed and does not depend on player
// data.
bool GeneralSdk_isNewUser() {
    return true;
}
void GeneralSdk_onImageSaved() {}
void GeneralSdk_onRemoteConfigLoaded() {}

}  // namespace hostcb
