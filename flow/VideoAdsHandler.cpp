/*
 * Runs a rewarded video from request to outcome. A request stores the caller's functions, then
 * either shows a loaded video at once or puts up a waiting overlay and asks AdManager for a load,
 * whose report leads on to the show. While the video is up a guard timer runs; the host's report
 * stops it and passes through a short delay before the caller hears. The caller's functions stay
 * in their slots after they run, so whoever is done with them has to clear them.
 */
#include "flow/VideoAdsHandler.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "platform/AdManager.h"
#include "ui/ProgressTouchDialog.h"

namespace {
constexpr int kWaitOverlayZOrder = 1001;
// The overlay is found again by this name and no pointer to it is kept, so nothing dangles when it
// closes by itself.
constexpr const char* kWaitOverlayName = "progress";
// Both timers have this handler as target; the separate keys let one be stopped without the other.
constexpr const char* kReportKey = "VideoAdsHandler::report";
constexpr const char* kShowGuardKey = "VideoAdsHandler::showGuard";
constexpr float kReportDelay = 0.5f;
}  // namespace

VideoAdsHandler* VideoAdsHandler::_instance = nullptr;

VideoAdsHandler* VideoAdsHandler::getInstance() {
    if (!_instance)
        _instance = new VideoAdsHandler();
    return _instance;
}

VideoAdsHandler::VideoAdsHandler() = default;

namespace {
// Note the argument order: scheduleOnce takes the key last, unschedule takes it first, before the
// target.
eng::Scheduler& scheduler() {
    return eng::Director::getInstance().getScheduler();
}
}  // namespace

// Replaces the three outcome functions of an earlier request. The show-start function is not among
// them and has to be set through its setter beforehand.
void VideoAdsHandler::showVideo(Callback onRewarded, Callback onCanceled, Callback onTimeout,
                                const std::string& /*textA*/, const std::string& /*textB*/) {
    videoRewardedCallback = std::move(onRewarded);
    videoCancelCallback = std::move(onCanceled);
    videoTimeoutCallback = std::move(onTimeout);
    playVideo();
}

void VideoAdsHandler::playVideo() {
    AdManager* ads = AdManager::getInstance();
    if (ads->isRewardAdLoaded()) {
        showLoadedVideo();
        return;
    }
    if (eng::Scene* scene = eng::Director::getInstance().getRunningScene()) {
        ProgressTouchDialog* wait = ProgressTouchDialog::create();
        if (wait) {
            wait->setTimeoutSeconds(kLoadTimeoutSeconds);
            wait->setTimeoutCallback([this](ProgressTouchDialog*) {
                // Once the wait is given up, a load that completes late must not start a video, so
                // its slot is emptied before the caller is told.
                AdManager::getInstance()->rewardLoadedCallback = nullptr;
                // A copy: the callback may close the dialog, which empties the slot.
                Callback timeout = videoTimeoutCallback;
                if (timeout)
                    timeout(this);
            });
            scene->addChild(wait, kWaitOverlayZOrder, kWaitOverlayName);
        }
    }
    // The overlay is added before this call, so a load reported during it already finds the
    // overlay to remove. A failed load does nothing here: if it fails after 1 s, the overlay stays
    // until its 5 s are over and the time-out ends the wait.
    ads->loadRewardAd([this] { onVideoLoaded(); }, [] {});
}

void VideoAdsHandler::onVideoLoaded() {
    AdManager::getInstance()->rewardLoadedCallback = nullptr;
    if (eng::Scene* scene = eng::Director::getInstance().getRunningScene()) {
        if (eng::Node* wait = scene->getChildByName(kWaitOverlayName))
            wait->removeFromParent();
    }
    showLoadedVideo();
}

void VideoAdsHandler::showLoadedVideo() {
    AdManager* ads = AdManager::getInstance();
    if (!ads->isRewardAdLoaded())
        return;
    if (videoShowStartCallback) {
        // The start function runs for one show only. Its slot is emptied first, so a function that
        // sets a new one keeps it.
        Callback start = std::move(videoShowStartCallback);
        videoShowStartCallback = nullptr;
        start(this);
    }
    // A host that never reports would leave the game over with nothing on screen: after the
    // guard the video counts as not watched, and a late report finds its slots empty.
    scheduler().scheduleOnce([this](float) { onShowTimedOut(); }, this, kShowTimeoutSeconds, false,
                             kShowGuardKey);
    // The guard is armed before this call because a report may arrive within it; scheduleReport
    // could not stop a guard armed afterwards.
    ads->showRewardAdVideo(
        [this] {
            AdManager::getInstance()->rewardViewedCallback = nullptr;
            scheduleReport(1);
        },
        [this] {
            AdManager::getInstance()->rewardCanceledCallback = nullptr;
            scheduleReport(2);
        });
}

void VideoAdsHandler::onShowTimedOut() {
    eng::log("VideoAdsHandler: no report of the rewarded video in %d s, it counts as not watched",
             kShowTimeoutSeconds);
    scheduler().unschedule(kShowGuardKey, this);
    AdManager::getInstance()->cleanRewardAdCallbacks();
    // A copy: the callback may close the dialog, which empties the slot.
    Callback timeout = videoTimeoutCallback;
    if (timeout)
        timeout(this);
}

// Ends the guard and remembers the outcome, 1 for viewed and 2 for canceled, until the delay has
// passed.
void VideoAdsHandler::scheduleReport(int which) {
    scheduler().unschedule(kShowGuardKey, this);
    videoCallbackNum = which;
    scheduler().scheduleOnce([this](float dt) { onDelayedReport(dt); }, this, kReportDelay, false,
                             kReportKey);
}

void VideoAdsHandler::onDelayedReport(float) {
    // Copied because the callback may call cleanVideoCallbacks, which empties the slot it is
    // running from. With 2 the cancel function is taken, with 1 the rewarded one; the initial 0
    // runs neither.
    Callback callback = videoCallbackNum == 2 ? videoCancelCallback : videoRewardedCallback;
    if (videoCallbackNum == 1 || videoCallbackNum == 2) {
        if (callback)
            callback(this);
    }
    scheduler().unschedule(kReportKey, this);
}

void VideoAdsHandler::cleanVideoCallbacks() {
    videoCancelCallback = nullptr;
    videoRewardedCallback = nullptr;
    videoShowStartCallback = nullptr;
    videoTimeoutCallback = nullptr;
    // A report may already be waiting out its half second, so emptying the slots is joined by
    // stopping both timers.
    scheduler().unschedule(kReportKey, this);
    scheduler().unschedule(kShowGuardKey, this);
    AdManager::getInstance()->cleanRewardAdCallbacks();
}
