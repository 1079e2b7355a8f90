/*
 * Declares two singletons that carry ad requests towards the Java host and hold the functions to
 * run when results come back. Callers assign the public callback slots and then ask for an ad;
 * handlers taking a float have the shape of scheduler callbacks, and the time value is left
 * unnamed. Constructors are private, so instances come from getInstance.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

// The bridge to the host's ad helper: per-kind stop switches, ad-click reports and the rewarded
// state query; rewarded preloading goes through AdManager.
class CAdsDelegate : public eng::Ref {
public:
    using Callback = std::function<void()>;

    static CAdsDelegate* getInstance();
    ~CAdsDelegate() override = default;

    virtual bool getIsCurrentSceneActive() const { return isCurrentSceneActive; }
    virtual void setIsCurrentSceneActive(bool value) { isCurrentSceneActive = value; }
    virtual bool getIsCurrentDialogActive() const { return isCurrentDialogActive; }
    virtual void setIsCurrentDialogActive(bool value) { isCurrentDialogActive = value; }

    void requestAds();
    bool isRewardedAdLoaded();
    // A constant 0 whatever happened to the last load, so it carries no reason for a failure.
    int getAdsLoadErrorCode() const { return 0; }
    void forbidBannerAds();
    void forbidFullAds();
    void forbidRewardAds();
    void onAdsClicked(const std::string& kind);

    void startLoadAds();
    void showRewardedAd();
    void getRewardAdsState(std::function<void(bool)> answer);
    void updateRewardAdsState(bool state);
    void cleanRewardedCallbacks();
    void showInterstitialAd();

    // Frame-scheduler handlers.
    void onRewardedAdLoaded(float);
    void onRewardedAdViewed(float);
    void onRewardedAdClicked(float);
    void onRewardedAdCanceled(float);
    void onTestRewardedAdLoaded(float);
    void onTestRewardedAdShowed(float);
    void onTestRewardedAdCanceled(float);

    // These slots start empty. Calling an empty std::function throws std::bad_function_call, so
    // test a slot first or run it through runOneShot or runKept, which do the test.
    Callback rewardedLoadedCallback;
    Callback rewardedViewedCallback;
    Callback rewardedClickedCallback;
    Callback rewardedCanceledCallback;
    std::function<void(bool)> rewardAdsStateCallback;
    std::function<void(std::string)> adsClickedCallback;
    bool isCurrentSceneActive = false;
    bool isCurrentDialogActive = false;
    // JNI class names separate packages with slashes; the dotted Java form would not be found.
    std::string javaClassPath = "org/hostapp/cpp/ads/AdsJniHelper";

private:
    CAdsDelegate() = default;
};

// The native banner placement of the host. Nothing in the game uses it.
class NativeAdsDelegate : public eng::Ref {
public:
    static NativeAdsDelegate* getInstance();
    // Null at start. Being inline, it needs no separate definition in a .cpp file.
    static inline NativeAdsDelegate* _instance = nullptr;

    void setVerticalGravity(int gravity);
    void showNativeBanner(bool show);
    void hideNativeBanner();
    float getBannerHeight();
    void showNativeAppWall() {}
    void onBannerHeightMeasured();

    std::function<void()> bannerHeightMeasuredCallback;

private:
    NativeAdsDelegate() = default;
};
