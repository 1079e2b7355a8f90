/*
 * Passes ad requests to the host's Java ad class and keeps the functions that answer them. A
 * request fills its slots first and calls Java second, so a report that comes during the call
 * finds its function. The host's reports then enter through the on... methods, which run what the
 * slots hold. Each slot holds one function, so a new request replaces the one still waiting.
 */
#include "platform/AdManager.h"

#include "engine/base/Log.h"
#include "engine/jni/JavaCalls.h"
#include "platform/CallbackSlots.h"
#include "platform/JavaClassPaths.h"

using namespace eng::jni;

namespace {
// The Java method is looked up by name and signature at run time, so a name changed on one side
// only still compiles.
void callAdSdk(const char* method) {
    callVoid(javaclass::kAdSdk, method, javasig::kVoidVoid);
}
bool askAdSdk(const char* method) {
    return callBool(javaclass::kAdSdk, method, javasig::kBoolVoid);
}
}  // namespace

AdManager* AdManager::getInstance() {
    static AdManager* instance = new AdManager();  // lives until the process ends
    return instance;
}

// Leaves the banner slots, the SDK-start and full-ad-closed functions, the tag and the banner flag
// as they are.
void AdManager::init() {
    isAdMobInit = false;
    rewardLoadedCallback = nullptr;
    rewardLoadFailedCallback = nullptr;
    rewardViewedCallback = nullptr;
    rewardCanceledCallback = nullptr;
    fullAdLoadedCallback = nullptr;
}

void AdManager::initAds() {
    callAdSdk("initAds");
}
bool AdManager::hasInitAds() {
    return askAdSdk("hasInitedAds");
}

// Either function may be null. A load without functions also silences an earlier one that has not
// reported yet.
void AdManager::loadRewardAd(Callback onLoaded, Callback onFailed) {
    rewardLoadedCallback = std::move(onLoaded);
    rewardLoadFailedCallback = std::move(onFailed);
    callAdSdk("loadRewardAd");
}

bool AdManager::isRewardAdLoaded() {
    return askAdSdk("isRewardAdLoaded");
}

void AdManager::showRewardAdVideo(Callback onViewed, Callback onCanceled) {
    rewardViewedCallback = std::move(onViewed);
    rewardCanceledCallback = std::move(onCanceled);
    callAdSdk("showRewardAd");
}

// Makes no Java call: a load or video under way goes on, and its report finds nothing to run.
void AdManager::cleanRewardAdCallbacks() {
    rewardLoadedCallback = nullptr;
    rewardLoadFailedCallback = nullptr;
    rewardViewedCallback = nullptr;
    rewardCanceledCallback = nullptr;
}

void AdManager::loadFullAd(Callback onLoaded) {
    fullAdLoadedCallback = std::move(onLoaded);
    callAdSdk("loadFullAd");
}

bool AdManager::isFullAdLoaded() {
    return askAdSdk("isFullAdLoaded");
}
void AdManager::showFullAd() {
    callAdSdk("showFullAd");
}

void AdManager::loadBannerAd(Callback onLoaded) {
    bannerLoadedCallback = std::move(onLoaded);
    callAdSdk("loadBannerAd");
}

// The flag records what was last asked for; isBannerAdVisible asks the Java side instead.
void AdManager::setBannerAdVisible(bool visible) {
    isShowBannerAd = visible;
    callVoid(javaclass::kAdSdk, "showBannerAd", javasig::kVoidBool, {visible});
}

void AdManager::showBannerAd() {
    if (askAdSdk("isBannerLoaded")) {
        isShowBannerAd = true;
        callVoid(javaclass::kAdSdk, "showBannerAd", javasig::kVoidBool, {true});
        return;
    }
    isShowBannerAd = true;
    // The null function also drops one left by an earlier banner load that is still waiting.
    loadBannerAd(nullptr);
}

void AdManager::setAdmobVolumeEnable(bool enable) {
    callVoid(javaclass::kAdSdk, "setAdmobVolumeEnable", javasig::kVoidBool, {enable});
}

// Empties the load slots of all three kinds, so it should not run while a caller waits for one of
// them.
void AdManager::loadAllAds() {
    loadRewardAd(nullptr, nullptr);
    loadBannerAd(nullptr);
    loadFullAd(nullptr);
}

// Leaves the viewed and canceled slots untouched, so the report goes to whatever they already
// hold; showRewardAdVideo fills them first.
void AdManager::showRewardAd() {
    callAdSdk("showRewardAd");
}

// Makes the same Java call as showFullAd, but keeps a function for the closing and the tag.
void AdManager::showFullAdVideo(Callback onClosed, std::string tag) {
    fullAdVideoClosedCallback = std::move(onClosed);
    fullAdTag = std::move(tag);
    callAdSdk("showFullAd");
}

bool AdManager::isBannerAdLoaded() {
    return askAdSdk("isBannerLoaded");
}
bool AdManager::isBannerAdVisible() {
    return askAdSdk("isBannerAdVisible");
}
void AdManager::setWinWidth(int width) {
    callVoid(javaclass::kAdSdk, "setWinWidth", javasig::kVoidInt, {width});
}

void AdManager::onInitAdsCompleted() {
    runOneShot(initCompletedCallback);
}

// The pair is emptied before the function runs, so a function that starts the next load keeps
// the slots it fills.
void AdManager::onRewardAdLoaded() {
    rewardLoadFailedCallback = nullptr;
    runOneShot(rewardLoadedCallback);
}

void AdManager::onRewardAdLoadFailed() {
    auto failed = std::move(rewardLoadFailedCallback);
    // A moved-from std::function has an unspecified value, so the slot is emptied explicitly. Both
    // slots are cleared before the call, which lets the function start another load.
    rewardLoadFailedCallback = nullptr;
    rewardLoadedCallback = nullptr;
    if (failed)
        failed();
}

// Emptying the canceled slot first gives each video one outcome: if viewed is followed by
// canceled, the second report finds nothing, and the 1 stored in VideoAdsHandler is not
// overwritten by 2.
void AdManager::onRewardAdViewed() {
    rewardCanceledCallback = nullptr;
    runOneShot(rewardViewedCallback);
}

void AdManager::onRewardAdCanceled() {
    auto canceled = std::move(rewardCanceledCallback);
    rewardCanceledCallback = nullptr;
    rewardViewedCallback = nullptr;
    if (canceled)
        canceled();
}

void AdManager::onFullAdLoaded() {
    runOneShot(fullAdLoadedCallback);
}

void AdManager::onBannerAdLoaded() {
    runOneShot(bannerLoadedCallback);
    eng::log("onBannerAdLoaded");
}

// Clicks can repeat, so this function is not treated as a one-shot like the load reports.
void AdManager::onBannerAdClicked() {
    runKept(bannerClickedCallback);
}

void AdManager::onFullAdClose(float) {
    runOneShot(fullAdVideoClosedCallback);
}
