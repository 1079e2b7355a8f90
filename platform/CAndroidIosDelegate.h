/*
 * Declares the layer between CPlatformDelegate and Java. Text goes in as C strings and comes back
 * as std::string, so a caller owns what it receives. Requests flow downwards, while the two host
 * events at the end flow back up to CPlatformDelegate.
 */
#pragma once

#include <string>

#include "ui/CSingleton.h"

// Declaring the enum without its values is enough to pass it by value, and spares including
// CPlatformDelegate.h. A scoped enum has int as its underlying type unless told otherwise, so the
// full definition must keep int as well.
enum class EHAligment;

// The Android side of the facade: one static call on the app's Java class, or ad work handed to
// AdManager. Stateless; CSingleton<CAndroidIosDelegate>::m_this is made on first need.
class CAndroidIosDelegate {
public:
    static CAndroidIosDelegate* getInstance() { return CSingleton<CAndroidIosDelegate>::getInstance(); }

    void doEventByName(const char* name);
    bool isNetworkConnected();
    void initUmeng();
    // Both the key and the fallback value are sent to Java, which returns the final number.
    int getRemoteIntValue(const char* key, int defaultValue);
    void doRate(bool flag);
    void doShareText(const char* text);
    void openWebUrl(const char* url);
    void doAlert(const char* text);
    void setBannerVisible(bool visible);
    void startLoadBannerAd();
    void doRequestFullAd();
    bool isFullAdFinished();
    void doShowInterstitialAd();
    bool isBannerAdLoaded();
    float getBannerWidth();
    void setBannerIsAtTop(bool atTop);
    void setHalfBannerAdVisiable(bool visible);
    bool canShowVedioAd();
    void doShowVedioAd();
    void setSupportAdmob(bool support);
    void setPlayerLevel(int level);
    void doEventVaule(const char* name, int value);
    void doEventPageStart(const char* page);
    void doEventPageEnd(const char* page);
    void doOpenStoreUrl(const char* url);
    void doOpenStoreUrlForBrambleHop(const char* url);
    void doListDeveloperApps(const char* developer);
    void doSendEmail();
    void doShareImage(const char* first, const char* second, const char* third);
    bool doCopyPictureToPhoto(const char* path, const char* name);
    // Sends the enumerator's number, so the values of EHAligment are part of the Java interface.
    void doHorizontalAlignment(EHAligment alignment);
    void doShake(int value);
    void vibrate(int milliseconds);
    void cancelVibrate();
    void showAppWall();
    std::string doGetInstalledGames();
    std::string getOnlineParam(const char* key);
    std::string getDeviceIdentify();
    std::string getReleaseVersion();
    std::string getTotalMemory();
    std::string getMemoryFree();
    std::string getInternalToatalSpace();
    std::string getCurVersionName();
    int getCurVersionCode();

    // Offered to the host; nothing calls them.
    void onBannerShow();
    void onVedioAdEnd();
};
