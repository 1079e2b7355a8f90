/*
 * Turns each typed C++ call into one static Java call by method name, or into a call on the
 * AdManager singleton for loading and showing banner and full-screen ads. No result is kept here:
 * each query asks Java or AdManager again. Two methods at the end run the other way and pass host
 * events up to CPlatformDelegate, which owns the callbacks and the delays.
 */
#include "platform/CAndroidIosDelegate.h"

#include "engine/jni/JavaCalls.h"
#include "platform/AdManager.h"
#include "platform/CJavaHelper.h"
#include "platform/CPlatformDelegate.h"
#include "platform/JavaClassPaths.h"

using Java = CJavaHelper;

// The helper takes a const std::string&, so the pointer is copied into a temporary string. It must
// be non-null and zero-terminated, as constructing a std::string from null is undefined; this
// holds for the const char* parameters below too.
void CAndroidIosDelegate::doEventByName(const char* name) {
    Java::callStaticVoidStringFunction("doEventByName", name);
}
bool CAndroidIosDelegate::isNetworkConnected() {
    return Java::callStaticBoolVoidFunction("isNetworkConnected");
}
void CAndroidIosDelegate::initUmeng() {
    Java::callStaticVoidVoidFunction("initUmeng");
}

// The default travels to Java with the key and the answer comes back unchanged, so the choice
// between stored value and default is not made here.
int CAndroidIosDelegate::getRemoteIntValue(const char* key, int defaultValue) {
    return Java::callStaticIntStringFunction("getRemoteIntValue", key, defaultValue);
}

void CAndroidIosDelegate::doRate(bool flag) {
    Java::callStaticVoidBoolFunction("doRate", flag);
}
void CAndroidIosDelegate::doShareText(const char* text) {
    Java::callStaticVoidStringFunction("doShareText", text);
}
void CAndroidIosDelegate::openWebUrl(const char* url) {
    Java::callStaticVoidStringFunction("openWebUrl", url);
}
// The Java method is called "alert", not doAlert. The quoted names are what JNI looks up, so
// renaming a C++ method must leave them alone.
void CAndroidIosDelegate::doAlert(const char* text) {
    Java::callStaticVoidStringFunction("alert", text);
}
void CAndroidIosDelegate::setBannerVisible(bool visible) {
    AdManager::getInstance()->setBannerAdVisible(visible);
}
void CAndroidIosDelegate::startLoadBannerAd() {
    AdManager::getInstance()->loadBannerAd(nullptr);
}
// Passes nullptr and returns nothing, so a caller learns the outcome by asking isFullAdFinished
// later.
void CAndroidIosDelegate::doRequestFullAd() {
    AdManager::getInstance()->loadFullAd(nullptr);
}
// Finished means that loading is done: the answer is AdManager's isFullAdLoaded, not whether an ad
// has been shown or closed.
bool CAndroidIosDelegate::isFullAdFinished() {
    return AdManager::getInstance()->isFullAdLoaded();
}
void CAndroidIosDelegate::doShowInterstitialAd() {
    AdManager::getInstance()->showFullAd();
}
// Asks Java directly, although loading and visibility of the banner go through AdManager.
bool CAndroidIosDelegate::isBannerAdLoaded() {
    return Java::callStaticBoolVoidFunction("isBannerLoaded");
}
float CAndroidIosDelegate::getBannerWidth() {
    return Java::callStaticFloatVoidFunction("getBannerWidth");
}
void CAndroidIosDelegate::setBannerIsAtTop(bool atTop) {
    Java::callStaticVoidBoolFunction("setBannerIsTop", atTop);
}

// The spelling is part of the contract with Java: correcting it in the string alone would make the
// lookup fail. The same goes for the "Vedio" and "Vaule" names.
void CAndroidIosDelegate::setHalfBannerAdVisiable(bool visible) {
    Java::callStaticVoidBoolFunction("setHalfBannerAdVisiable", visible);
}

bool CAndroidIosDelegate::canShowVedioAd() {
    return Java::callStaticBoolVoidFunction("canShowVedioAd");
}
void CAndroidIosDelegate::doShowVedioAd() {
    Java::callStaticVoidVoidFunction("doShowVedioAd");
}
void CAndroidIosDelegate::setSupportAdmob(bool support) {
    Java::callStaticVoidBoolFunction("setSupportAdmob", support);
}
// The helpers for a lone int, and for a string with an int, show a message box when the call
// fails; the other void helpers ignore that result.
void CAndroidIosDelegate::setPlayerLevel(int level) {
    Java::callStaticVoidIntFunction("setPlayerLevel", level);
}

void CAndroidIosDelegate::doEventVaule(const char* name, int value) {
    Java::callStaticVoidString_IntFunction("doEventVaule", name, value);
}

void CAndroidIosDelegate::doEventPageStart(const char* page) {
    Java::callStaticVoidStringFunction("doEventPageStart", page);
}

void CAndroidIosDelegate::doEventPageEnd(const char* page) {
    Java::callStaticVoidStringFunction("doEventPageEnd", page);
}
void CAndroidIosDelegate::doOpenStoreUrl(const char* url) {
    Java::callStaticVoidStringFunction("doOpenStoreUrl", url);
}

void CAndroidIosDelegate::doOpenStoreUrlForBrambleHop(const char* url) {
    Java::callStaticVoidStringFunction("doOpenStoreUrlForBrambleHop", url);
}

void CAndroidIosDelegate::doListDeveloperApps(const char* developer) {
    Java::callStaticVoidStringFunction("doListDeveloperApps", developer);
}

void CAndroidIosDelegate::doSendEmail() {
    Java::callStaticVoidVoidFunction("doSendEmail");
}

void CAndroidIosDelegate::doShareImage(const char* first, const char* second, const char* third) {
    Java::callStaticVoidString3Function("doShareImage", first, second, third);
}

bool CAndroidIosDelegate::doCopyPictureToPhoto(const char* path, const char* name) {
    return Java::callStaticBoolString2Function("copyToPhoto", path, name);
}

// A scoped enum does not convert to int by itself, hence the cast. Java receives the enumerator's
// number, so Center arrives as 1.
void CAndroidIosDelegate::doHorizontalAlignment(EHAligment alignment) {
    Java::callStaticVoidIntFunction("setHorizontalAlignment", static_cast<int>(alignment));
}

void CAndroidIosDelegate::doShake(int value) {
    Java::callStaticVoidIntFunction("doShake", value);
}
void CAndroidIosDelegate::vibrate(int milliseconds) {
    Java::callStaticVoidIntFunction("vibrate", milliseconds);
}
void CAndroidIosDelegate::cancelVibrate() {
    Java::callStaticVoidVoidFunction("cancelVibrate");
}
void CAndroidIosDelegate::showAppWall() {
    Java::callStaticVoidVoidFunction("showAppWall");
}
// Returns Java's raw list. CPlatformDelegate::getInstalledGames splits it at commas and reads each
// entry up to its ";".
std::string CAndroidIosDelegate::doGetInstalledGames() {
    return Java::callStaticStringVoidFunction("GetInstallApps");
}

// Unlike getRemoteIntValue, no default is sent along.
std::string CAndroidIosDelegate::getOnlineParam(const char* key) {
    return Java::callStaticString_StringFunction("GetOnlineParam", key);
}

std::string CAndroidIosDelegate::getDeviceIdentify() {
    return Java::callStaticStringVoidFunction("GetDeviceIdentify");
}
std::string CAndroidIosDelegate::getReleaseVersion() {
    return Java::callStaticStringVoidFunction("GetReleaseVersion");
}
// The memory and space figures stay strings as Java formats them; no unit is fixed or converted
// here.
std::string CAndroidIosDelegate::getTotalMemory() {
    return Java::callStaticStringVoidFunction("getTotalMemory");
}
std::string CAndroidIosDelegate::getMemoryFree() {
    return Java::callStaticStringVoidFunction("getMemoryFree");
}

std::string CAndroidIosDelegate::getInternalToatalSpace() {
    return Java::callStaticStringVoidFunction("getInternalToatalSpace");
}

std::string CAndroidIosDelegate::getCurVersionName() {
    return Java::callStaticStringVoidFunction("getCurVersionName");
}
int CAndroidIosDelegate::getCurVersionCode() {
    return Java::callStaticIntVoidFunction("getCurVersionCode");
}

// Only forwards the event. CPlatformDelegate waits for a scheduler tick before it tells the game.
void CAndroidIosDelegate::onBannerShow() {
    CPlatformDelegate::getInstance()->onBannerShow();
}
// Runs the end-of-video callback at once, within this call, with no scheduler step between.
void CAndroidIosDelegate::onVedioAdEnd() {
    CPlatformDelegate::getInstance()->doVedioPlayCallBack();
}
