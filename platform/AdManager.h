#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

// The bridge to the host's ad SDK: SDK start, rewarded video, full-screen ads and the banner.
// Slots are public: the revive screens empty theirs while they run.
class AdManager : public eng::Ref {
public:
    using Callback = std::function<void()>;

    static AdManager* getInstance();
    ~AdManager() override = default;

    virtual void init();
    virtual bool getIsAdMobInit() const { return isAdMobInit; }
    virtual void setIsAdMobInit(bool value) { isAdMobInit = value; }
    virtual bool getIsShowBannerAd() const { return isShowBannerAd; }
    virtual void setIsShowBannerAd(bool value) { isShowBannerAd = value; }

    void initAds();
    bool hasInitAds();
    void loadRewardAd(Callback onLoaded, Callback onFailed);
    bool isRewardAdLoaded();
    void showRewardAdVideo(Callback onViewed, Callback onCanceled);
    void cleanRewardAdCallbacks();
    void loadFullAd(Callback onLoaded);
    bool isFullAdLoaded();
    void showFullAd();
    void loadBannerAd(Callback onLoaded);
    void setBannerAdVisible(bool visible);
    // Shows a loaded banner, or loads one (and shows it when the host reports it loaded).
    void showBannerAd();

    void setAdmobVolumeEnable(bool enable);
    void loadAllAds();
    void showRewardAd();
    void showFullAdVideo(Callback onClosed, std::string tag);
    bool isBannerAdLoaded();
    bool isBannerAdVisible();
    void setWinWidth(int width);

    // What the host reports do (see HostCallbacks).
    void onInitAdsCompleted();
    void onRewardAdLoaded();
    void onRewardAdLoadFailed();
    void onRewardAdViewed();
    void onRewardAdCanceled();
    void onFullAdLoaded();
    void onBannerAdLoaded();
    void onBannerAdClicked();
    void onFullAdClose(float);

    bool isAdMobInit = false;
    bool isShowBannerAd = false;
    Callback initCompletedCallback;
    Callback bannerClickedCallback;
    Callback rewardLoadedCallback;
    Callback rewardLoadFailedCallback;
    Callback fullAdVideoClosedCallback;
    Callback fullAdLoadedCallback;
    std::string fullAdTag;
    Callback rewardViewedCallback;
    Callback rewardCanceledCallback;
    Callback bannerLoadedCallback;

private:
    AdManager() = default;
};
