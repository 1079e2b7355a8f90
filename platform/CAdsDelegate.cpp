/*
 * Offers a second way to the ads beside AdManager. Loading a rewarded ad and asking whether one is
 * ready go through AdManager and so share its slots; the other requests call Java methods by name.
 * Reports run the functions stored here: the rewarded ones stay for the next report, while the
 * answer to a state question is used once. NativeAdsDelegate does the same for the native banner,
 * through a Java class of its own.
 */
#include "platform/CAdsDelegate.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/jni/JavaCalls.h"
#include "platform/AdManager.h"
#include "platform/CallbackSlots.h"
#include "platform/JavaClassPaths.h"

using namespace eng::jni;

// A static object, destroyed at process exit, unlike AdManager and NativeAdsDelegate, which are
// never deleted.
CAdsDelegate* CAdsDelegate::getInstance() {
    static CAdsDelegate instance;
    return &instance;
}

// Passes no functions, which empties AdManager's two load slots; a caller waiting there for a load
// is no longer told.
void CAdsDelegate::requestAds() {
    AdManager::getInstance()->loadRewardAd(nullptr, nullptr);
}
bool CAdsDelegate::isRewardedAdLoaded() {
    return AdManager::getInstance()->isRewardAdLoaded();
}

void CAdsDelegate::forbidBannerAds() {
    callVoid(javaClassPath, "forbidBannerAds", javasig::kVoidVoid);
}
void CAdsDelegate::forbidFullAds() {
    callVoid(javaClassPath, "forbidFullAds", javasig::kVoidVoid);
}
void CAdsDelegate::forbidRewardAds() {
    callVoid(javaClassPath, "forbidRewardAds", javasig::kVoidVoid);
}

void CAdsDelegate::onAdsClicked(const std::string& kind) {
    eng::log("CAdsDelegate::onAdsClicked: %s", kind.c_str());
    if (adsClickedCallback) {
        // Runs a copy, so the function may replace or clear the slot while it runs. The slot is
        // kept for further clicks.
        auto callback = adsClickedCallback;
        callback(std::string(kind));
    }
}

void CAdsDelegate::startLoadAds() {
    callVoid(javaClassPath, "startLoadAds", javasig::kVoidVoid);
}

// Takes no functions: the outcome goes to the rewarded slots, which should be filled before the
// call.
void CAdsDelegate::showRewardedAd() {
    isCurrentSceneActive = true;
    callVoid(javaClassPath, "showRewardedAd", javasig::kVoidVoid);
}

// There is one answer slot, so a second question asked before the first is answered takes its
// place.
void CAdsDelegate::getRewardAdsState(std::function<void(bool)> answer) {
    rewardAdsStateCallback = std::move(answer);
    callVoid(javaClassPath, "getRewardAdsState", javasig::kVoidVoid);
}

void CAdsDelegate::updateRewardAdsState(bool state) {
    // Updates nobody asked for are dropped without a log line. After one question, a first update
    // of true runs the answer with true; a following false finds the slot empty and ends here.
    if (!rewardAdsStateCallback)
        return;
    eng::log("CAdsDelegate::updateRewardAdsState: %s", state ? "true" : "false");
    runOneShot(rewardAdsStateCallback, state);
}

// The rewarded functions survive their reports, so an owner that goes away has to clear them here,
// or a later report would still call into it. The click and state functions stay.
void CAdsDelegate::cleanRewardedCallbacks() {
    rewardedLoadedCallback = nullptr;
    rewardedViewedCallback = nullptr;
    rewardedClickedCallback = nullptr;
    rewardedCanceledCallback = nullptr;
}

void CAdsDelegate::showInterstitialAd() {
    eng::Director::getInstance().getScheduler().unschedule("onTestRewardedAdShowed", this);
}

void CAdsDelegate::onRewardedAdLoaded(float) {
    runKept(rewardedLoadedCallback);
}
void CAdsDelegate::onRewardedAdViewed(float) {
    runKept(rewardedViewedCallback);
}
void CAdsDelegate::onRewardedAdClicked(float) {
    runKept(rewardedClickedCallback);
}
void CAdsDelegate::onRewardedAdCanceled(float) {
    runKept(rewardedCanceledCallback);
}
// The test reports run the same slots as the real ones, with showed counting as viewed, so a
// listener cannot tell them apart.
void CAdsDelegate::onTestRewardedAdLoaded(float) {
    runKept(rewardedLoadedCallback);
}
void CAdsDelegate::onTestRewardedAdShowed(float) {
    runKept(rewardedViewedCallback);
}
void CAdsDelegate::onTestRewardedAdCanceled(float) {
    runKept(rewardedCanceledCallback);
}

NativeAdsDelegate* NativeAdsDelegate::getInstance() {
    if (!_instance)
        _instance = new NativeAdsDelegate();  // lives until the process ends
    return _instance;
}

void NativeAdsDelegate::setVerticalGravity(int gravity) {
    callVoid(javaclass::kAdmobNativeUtils, "setVerticalGravity", javasig::kVoidInt, {gravity});
}

// Passing false still calls the Java showBanner method; hideNativeBanner uses the separate
// hideBanner.
void NativeAdsDelegate::showNativeBanner(bool show) {
    callVoid(javaclass::kAdmobNativeUtils, "showBanner", javasig::kVoidBool, {show});
}

void NativeAdsDelegate::hideNativeBanner() {
    callVoid(javaclass::kAdmobNativeUtils, "hideBanner", javasig::kVoidVoid);
}

// The value comes from Java unchanged, with no conversion to the game's own coordinates.
float NativeAdsDelegate::getBannerHeight() {
    return callFloat(javaclass::kAdmobNativeUtils, "getBannerHeight", javasig::kFloatVoid);
}

// One-shot: whoever wants the next measurement too has to set the function again.
void NativeAdsDelegate::onBannerHeightMeasured() {
    runOneShot(bannerHeightMeasuredCallback);
}
