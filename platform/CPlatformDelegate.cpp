/*
 * Carries out the game's platform requests by passing them to CAndroidIosDelegate, and adds the
 * state and timing that layer lacks. It remembers the banner's wanted visibility and position,
 * stores the shake setting, and owns the callbacks and retained actions that host events trigger.
 * Banner and full-screen close events go through the scheduler before game code runs; video and
 * picture results run their callbacks at once. Creating the singleton also sets the Java class
 * path on which the calls below depend.
 */
#include "platform/CPlatformDelegate.h"

#include "engine/actions/InstantActions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/UserDefault.h"
#include "platform/CAndroidIosDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/CallbackSlots.h"
#include "platform/JavaClassPaths.h"
#include "ui/StringSplitting.h"

namespace {
// One key for reading and writing; changing it would lose the setting players have already stored.
constexpr const char* kEnableShakeKey = "EnableShake";
CAndroidIosDelegate& android() {
    return *CAndroidIosDelegate::getInstance();
}
eng::Scheduler& scheduler() {
    return eng::Director::getInstance().getScheduler();
}

// Swaps an owned action in a slot. The slot holds one reference to its action, or is null; passing
// null just gives that reference up.
void replaceRetained(eng::CallFunc*& slot, eng::CallFunc* call) {
    // Setting the same action again must not change its reference count.
    if (slot == call)
        return;
    // The new action is retained before the old one is released, so it survives even if the old
    // one held the last other reference to it.
    if (call)
        call->retain();
    if (slot)
        slot->release();
    slot = call;
}
}  // namespace

// Built on the first call, which loads the shake setting and sets the class path, and destroyed at
// process exit.
CPlatformDelegate* CPlatformDelegate::getInstance() {
    static CPlatformDelegate instance;
    return &instance;
}

CPlatformDelegate::CPlatformDelegate() {
    // Shaking stays off until setEnableShake(true) has been stored once, since the fallback is
    // false.
    enableShake = eng::UserDefault::getInstance().getBoolForKey(kEnableShakeKey, false);
    // CJavaHelper reads this path at each call and CAndroidIosDelegate does not set it, so this
    // must run before a Java call is made through that layer.
    CJavaHelper::getInstance()->setClassPath(javaclass::kFunctionLibrary);
}

// Destroyed at process exit, when the scheduler may already be gone: it touches only its own actions.
CPlatformDelegate::~CPlatformDelegate() {
    replaceRetained(bannerShowCall, nullptr);
    replaceRetained(rateTouchCallBack, nullptr);
}

void CPlatformDelegate::setBannerShowCall(eng::CallFunc* call) {
    replaceRetained(bannerShowCall, call);
}
void CPlatformDelegate::setRateTouchCallBack(eng::CallFunc* call) {
    replaceRetained(rateTouchCallBack, call);
}

void CPlatformDelegate::doEventByName(std::string name) {
    // The name is passed as an argument to "%s", not as the format, so a percent sign in an event
    // name is logged as it stands.
    eng::log("CPlatformDelegate::doEventByName: %s", name.c_str());
    // The pointer from c_str() is valid while the by-value parameter lives, that is, until this
    // method returns. Text after an embedded zero character is cut off.
    android().doEventByName(name.c_str());
}

bool CPlatformDelegate::isNetworkConnected() {
    return android().isNetworkConnected();
}
void CPlatformDelegate::initUmeng() {
    android().initUmeng();
}

int CPlatformDelegate::getRemoteIntValue(std::string key, int defaultValue) {
    return android().getRemoteIntValue(key.c_str(), defaultValue);
}

void CPlatformDelegate::doRate(bool flag) {
    // The action runs before the Java call, on each doRate, and stays in its slot afterwards.
    if (rateTouchCallBack)
        rateTouchCallBack->execute();
    android().doRate(flag);
}

void CPlatformDelegate::doShareText(std::string text) {
    android().doShareText(text.c_str());
}
void CPlatformDelegate::openWebUrl(std::string url) {
    android().openWebUrl(url.c_str());
}
void CPlatformDelegate::doAlert(std::string text) {
    android().doAlert(text.c_str());
}

void CPlatformDelegate::setBannerVisible(bool visible) {
    // The wish is recorded first because _BannerShowcCall reads it later to hide a banner that
    // appears after the game asked for none.
    bannerIsVisible = visible;
    android().setBannerVisible(visible);
}

void CPlatformDelegate::startLoadBannerAd() {
    android().startLoadBannerAd();
}
void CPlatformDelegate::doRequestFullAd() {
    android().doRequestFullAd();
}
bool CPlatformDelegate::isFullAdFinished() {
    return android().isFullAdFinished();
}
void CPlatformDelegate::doShowInterstitialAd() {
    android().doShowInterstitialAd();
}
void CPlatformDelegate::setFullAdClosedCallback(Callback callback) {
    fullAdClosedCallback = std::move(callback);
}

// First step of the close chain, run when the host reports the ad closed. Both steps are keyed by
// name and by this object, and together they delay the game's callback by about 0.51 s.
void CPlatformDelegate::scheduleFullAdClose() {
    scheduler().scheduleOnce([this](float dt) { onFullAdClose(dt); }, this, 0.5f, false, "onFullAdClose");
}

void CPlatformDelegate::onFullAdClose(float) {
    scheduler().scheduleOnce([this](float dt) { delayTimeFullAdClose(dt); }, this, 0.01f, false,
                             "delayTimeFullAdClose");
}

void CPlatformDelegate::delayTimeFullAdClose(float) {
    // The entry is removed before the callback runs, so a callback that starts a new close chain
    // cannot have its own entry removed here.
    scheduler().unschedule("delayTimeFullAdClose", this);
    // The slot is emptied as it runs. A second close without a new setFullAdClosedCallback does
    // nothing.
    runOneShot(fullAdClosedCallback);
}

bool CPlatformDelegate::isBannerAdLoaded() {
    return android().isBannerAdLoaded();
}
float CPlatformDelegate::getBannerWidth() {
    return android().getBannerWidth();
}

void CPlatformDelegate::setBannerIsAtTop(bool atTop) {
    bannerIsAtTop = atTop;
    android().setBannerIsAtTop(atTop);
}

void CPlatformDelegate::setHalfBannerAdVisiable(bool visible) {
    android().setHalfBannerAdVisiable(visible);
}

void CPlatformDelegate::onBannerShow() {
    // Nothing sets this back to false, so it means that a banner has been reported at least once,
    // not that one is on screen now.
    isBannerShow = true;
    // This is a repeating schedule, unlike the scheduleOnce calls above; it ends because the
    // handler unschedules itself on its first tick.
    scheduler().schedule([this](float dt) { _BannerShowcCall(dt); }, this, 0.1f, false, "_BannerShowcCall");
}

void CPlatformDelegate::_BannerShowcCall(float) {
    // Without this the notifications and the action would repeat every 0.1 s.
    scheduler().unschedule("_BannerShowcCall", this);
    eng::NotificationCenter::getInstance().postNotification("BannerShow");
    eng::NotificationCenter::getInstance().postNotification("BannerShow2");
    // Checked after the notifications, so an observer that calls setBannerVisible has its choice
    // respected. The call goes straight to the lower layer and leaves bannerIsVisible as it was.
    if (!bannerIsVisible)
        android().setBannerVisible(false);
    if (bannerShowCall)
        bannerShowCall->execute();
}

bool CPlatformDelegate::getCanPlayVedio() {
    return android().canShowVedioAd();
}
void CPlatformDelegate::doShowVedioAd() {
    android().doShowVedioAd();
}
void CPlatformDelegate::doVedioPlayCallBack() {
    // The callback is kept, so it runs again after the next video until it is replaced or set
    // empty.
    runKept(vedioPlayEndCallBack);
}
void CPlatformDelegate::setSupportAdmob(bool support) {
    android().setSupportAdmob(support);
}
void CPlatformDelegate::setPlayerLevel(int level) {
    android().setPlayerLevel(level);
}
void CPlatformDelegate::doEventVaule(std::string name, int value) {
    android().doEventVaule(name.c_str(), value);
}
void CPlatformDelegate::doEventPageStart(std::string page) {
    android().doEventPageStart(page.c_str());
}
void CPlatformDelegate::doEventPageEnd(std::string page) {
    android().doEventPageEnd(page.c_str());
}
void CPlatformDelegate::doOpenStoreUrl(std::string url) {
    android().doOpenStoreUrl(url.c_str());
}

void CPlatformDelegate::doOpenStoreUrlForBrambleHop(std::string url) {
    android().doOpenStoreUrlForBrambleHop(url.c_str());
}

void CPlatformDelegate::doListDeveloperApps(std::string developer) {
    android().doListDeveloperApps(developer.c_str());
}
void CPlatformDelegate::doSendEmail() {
    android().doSendEmail();
}

void CPlatformDelegate::doShareImage(std::string first, std::string second, std::string third) {
    android().doShareImage(first.c_str(), second.c_str(), third.c_str());
}

// The third argument is ignored. The returned bool is Java's direct answer; the finish and defeat
// callbacks are run separately by the two methods below.
bool CPlatformDelegate::doCopyPictureToPhoto(std::string path, std::string name, bool) {
    return android().doCopyPictureToPhoto(path.c_str(), name.c_str());
}

void CPlatformDelegate::onCopyPictureToPhotoFinish() {
    runKept(copyPictureFinishCallback);
}
void CPlatformDelegate::onCopyPictureToPhotoDefeat() {
    runKept(copyPictureDefeatCallback);
}
void CPlatformDelegate::doSetHorizontalAlignment(EHAligment alignment) {
    android().doHorizontalAlignment(alignment);
}

void CPlatformDelegate::doShake(int value) {
    // Uses the copy in memory, which saves a settings lookup on each shake. When shaking is off
    // the request is dropped, not queued.
    if (enableShake)
        android().doShake(value);
}

void CPlatformDelegate::setEnableShake(bool enable) {
    // Member and stored value are changed together: doShake reads the first, getEnableShake the
    // second, and they must agree.
    enableShake = enable;
    eng::UserDefault::getInstance().setBoolForKey(kEnableShakeKey, enable);
}

bool CPlatformDelegate::getEnableShake() const {
    return eng::UserDefault::getInstance().getBoolForKey(kEnableShakeKey, false);
}

// The shake setting is not consulted here, so vibration works even when doShake is switched off.
void CPlatformDelegate::onVibrate(int milliseconds) {
    android().vibrate(milliseconds);
}
void CPlatformDelegate::onCancelVibrate() {
    android().cancelVibrate();
}
void CPlatformDelegate::showAppWall() {
    android().showAppWall();
}
std::string CPlatformDelegate::getInstallAppPackages() {
    return android().doGetInstalledGames();
}

// Reduces Java's list to the leading parts of its entries, joined by commas. With an empty filter,
// "abc#;1,b;2,x" gives "abc": the first entry has its ";" at index 4 and keeps 3 characters, the
// second has it at index 1 and keeps none, and the third has no ";" at all.
std::string CPlatformDelegate::getInstalledGames(std::string filter) {
    std::string result;
    for (const std::string& entry : splitString(android().doGetInstalledGames(), ",")) {
        // The filter is a case-sensitive substring test on the whole entry, so text after the ";"
        // can match as well. An empty filter lets every entry through.
        if (!filter.empty() && entry.find(filter) == std::string::npos)
            continue;
        const size_t semicolon = entry.find(';');
        if (semicolon == std::string::npos)
            continue;
        // The leading part ends one character before the ";"; an entry whose ";" stands at index 0
        // or 1 has no leading part (never a cut before its first character).
        const size_t length = semicolon >= 1 ? semicolon - 1 : 0;
        if (length == 0)
            continue;
        // The comma goes in only before a second or later part, so skipped entries leave no stray
        // separators.
        if (!result.empty())
            result += ',';
        result.append(entry, 0, length);
    }
    // When no entry remains the caller gets the four-letter text "null", not an empty string, so
    // testing with empty() does not detect that case.
    return result.empty() ? "null" : result;
}

std::string CPlatformDelegate::getOnlineParam(std::string key) {
    return android().getOnlineParam(key.c_str());
}
std::string CPlatformDelegate::getDeviceIdentify() {
    return android().getDeviceIdentify();
}
std::string CPlatformDelegate::getReleaseVersion() {
    return android().getReleaseVersion();
}
std::string CPlatformDelegate::getTotalMemory() {
    return android().getTotalMemory();
}
std::string CPlatformDelegate::getMemoryFree() {
    return android().getMemoryFree();
}
std::string CPlatformDelegate::getInternalToatalSpace() {
    return android().getInternalToatalSpace();
}
std::string CPlatformDelegate::getCurVersionName() {
    return android().getCurVersionName();
}
int CPlatformDelegate::getCurVersionCode() {
    return android().getCurVersionCode();
}

namespace {
// Compares height with width as the window stands now: 1080 by 2340 gives about 2.17 and counts as
// tall, 1080 by 1920 gives about 1.78 and does not. A landscape window is below 1 and never
// qualifies.
bool isTallScreen() {
    // The window's shape; a uniform design scale leaves the ratio as it is.
    const eng::Size size = eng::Director::getInstance().getView().getFrameSize();
    // Avoids dividing by zero when the window has no width; such a window counts as not tall.
    if (size.width <= 0.0f)
        return false;
    return size.height / size.width >= 2.1f;
}
}  // namespace

bool CPlatformDelegate::isDeviceIPhoneX() const {
    return isTallScreen();
}
// Offers the same test as a ready-made number, -90 on a tall window and 0 otherwise, so callers
// can add it without a branch.
int CPlatformDelegate::isDeviceIPhoneXSh() const {
    return isTallScreen() ? -90 : 0;
}
// The counterpart with a positive value: 70 on a tall window, 0 otherwise.
int CPlatformDelegate::isDeviceIPhoneXXh() const {
    return isTallScreen() ? 70 : 0;
}
