/*
 * Declares the singleton that game code talks to for platform work, together with the callbacks
 * that run when the host answers. Requests pass straight through, while setters store what later
 * events need. The two CallFunc slots are reference-counted and stay set, the full-screen close
 * callback is used once, and the video and picture callbacks remain until replaced. Set a callback
 * before starting the action that leads to it, since an empty slot is silently skipped.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace eng {
// Only pointers to the action are used here, so the forward declaration is enough.
class CallFunc;
}

// These numbers are sent to Java as they are, so they must not be reordered or renumbered on this
// side alone.
enum class EHAligment { Left = 0, Center = 1, Right = 2 };

// The one way game code reaches platform services: analytics events, banner and full-screen ad
// control, network state, rating, sharing, links, alerts and remote integer settings. Forwards to
// CAndroidIosDelegate, which calls the app's Java side or AdManager.
class CPlatformDelegate : public eng::Ref {
public:
    using Callback = std::function<void()>;

    static CPlatformDelegate* getInstance();
    ~CPlatformDelegate() override;

    // Returns a borrowed pointer, possibly null. Retain it to keep it beyond the next
    // setBannerShowCall.
    virtual eng::CallFunc* getBannerShowCall() const { return bannerShowCall; }
    // Takes its own reference and releases the previous action; null clears the slot.
    virtual void setBannerShowCall(eng::CallFunc* call);
    virtual eng::CallFunc* getRateTouchCallBack() const { return rateTouchCallBack; }
    virtual void setRateTouchCallBack(eng::CallFunc* call);

    // Used by the game.
    void doEventByName(std::string name);
    bool isNetworkConnected();
    void initUmeng();
    int getRemoteIntValue(std::string key, int defaultValue);
    void doRate(bool flag);
    void doShareText(std::string text);
    void openWebUrl(std::string url);
    void doAlert(std::string text);
    void setBannerVisible(bool visible);
    void startLoadBannerAd();
    // A constant 0, independent of any banner that is showing, so layout code using it reserves no
    // space.
    float getBannerHeight() { return 0.0f; }
    void doRequestFullAd();
    bool isFullAdFinished();
    void doShowInterstitialAd();
    // Replaces a callback still waiting. It is consumed by one close, so set it again for each ad.
    void setFullAdClosedCallback(Callback callback);

    // The full-screen close chain: 0.5 s after the host's report, then 0.01 s, then the callback once.
    void scheduleFullAdClose();
    // These two steps are meant to be reached through the scheduler; calling the second directly
    // runs the waiting callback without the delay.
    void onFullAdClose(float);
    void delayTimeFullAdClose(float);

    // Not used by the game.
    bool isBannerAdLoaded();
    float getBannerWidth();
    void setBannerIsAtTop(bool atTop);
    bool getBannerIsAtTop() const { return bannerIsAtTop; }
    bool getIsBannerShow() const { return isBannerShow; }
    bool getBannerIsVisible() const { return bannerIsVisible; }
    void setHalfBannerAdVisiable(bool visible);
    // Always true; no device property is looked at.
    bool isShowBannerToPhone() const { return true; }
    void onBannerShow();
    bool getCanPlayVedio();
    void doShowVedioAd();
    // The new function replaces the old one, and an empty one switches the notice off.
    void setVedioPlayEnd_callBack(Callback callback) { vedioPlayEndCallBack = std::move(callback); }
    void doVedioPlayCallBack();
    void setSupportAdmob(bool support);
    void setPlayerLevel(int level);
    void doEventVaule(std::string name, int value);
    void doEventPageStart(std::string page);
    void doEventPageEnd(std::string page);
    void doOpenStoreUrl(std::string url);
    void doOpenStoreUrlForBrambleHop(std::string url);
    void doListDeveloperApps(std::string developer);
    void doSendEmail();
    void doShareImage(std::string first, std::string second, std::string third);
    bool doCopyPictureToPhoto(std::string path, std::string name, bool unused);
    void setCopyPictureFinishCallback(Callback callback) { copyPictureFinishCallback = std::move(callback); }
    void setCopyPictureDefeatCallback(Callback callback) { copyPictureDefeatCallback = std::move(callback); }
    void onCopyPictureToPhotoFinish();
    void onCopyPictureToPhotoDefeat();
    void doSetHorizontalAlignment(EHAligment alignment);
    void doShake(int value);
    void setEnableShake(bool enable);
    // Reads the stored setting, not the enableShake member that doShake uses.
    bool getEnableShake() const;
    void onVibrate(int milliseconds);
    void onCancelVibrate();
    void showAppWall();
    std::string getInstallAppPackages();
    // Returns comma-separated leading parts of the matching entries, or the text "null" when there
    // are none.
    std::string getInstalledGames(std::string filter);
    std::string getOnlineParam(std::string key);
    std::string getDeviceIdentify();
    std::string getReleaseVersion();
    std::string getTotalMemory();
    std::string getMemoryFree();
    std::string getInternalToatalSpace();
    std::string getCurVersionName();
    int getCurVersionCode();
    bool isDeviceIPhoneX() const;
    int isDeviceIPhoneXSh() const;
    int isDeviceIPhoneXXh() const;
    // From here to the end of the public part the bodies are empty: calls are accepted and have no
    // effect.
    void doShowMoreGames() {}
    void doPlaySound(std::string) {}
    void doSetAdBorderVisible(bool) {}
    void doCallVoid_VoidFunctions(std::string) {}
    void doCallVoid_StrFunctions(std::string, std::string) {}
    void doCallVoid_StrIntFunctions(std::string, std::string, int) {}
    void doCallVoid_StrFloatFunctions(std::string, std::string, float) {}

private:
    CPlatformDelegate();
    void _BannerShowcCall(float);  // NOLINT(bugprone-reserved-identifier): its established name

    // Each of these two pointers is null or holds one reference, which the destructor releases.
    eng::CallFunc* bannerShowCall = nullptr;
    eng::CallFunc* rateTouchCallBack = nullptr;
    Callback copyPictureFinishCallback;
    Callback copyPictureDefeatCallback;
    Callback fullAdClosedCallback;
    // Set by the first banner report and not cleared afterwards.
    bool isBannerShow = false;
    // The last value given to setBannerIsAtTop. The initial true is an assumption on this side and
    // is not sent to Java.
    bool bannerIsAtTop = true;
    // What the game last asked for, not what the screen shows; it starts true, so a first banner
    // is not hidden.
    bool bannerIsVisible = true;
    // The constructor overwrites this with the stored setting.
    bool enableShake = false;
    Callback vedioPlayEndCallBack;
};
