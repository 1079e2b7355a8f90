/*
 * Takes a restart either straight to the "restart" notification or through an overlay and an
 * interstitial first. run() chooses, records the wait in current() and puts up the overlay; the
 * overlay calls showInterstitial(), and finish() ends the wait and posts the notification. The
 * callbacks carry the wait's id and check it with isCurrent(), so one that arrives late does
 * nothing.
 */
#include "ui/RestartFlow.h"

#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "flow/GameData.h"
#include "platform/CPlatformDelegate.h"
#include "ui/DialogKit.h"

namespace restart_flow {
namespace {

constexpr const char* kRestartNotification = "restart";
constexpr const char* kTimeoutKey = "restart_ad_closed_timeout";
// Above dialogs, toasts and the wait overlay.
constexpr int kLoadingZOrder = 1002;

// A local static is built on first use, so setLoadingFactory() works even during another file's
// static initialisation.
LoadingFactory& loadingFactory() {
    static LoadingFactory factory;
    return factory;
}

void postRestart() {
    eng::NotificationCenter::getInstance().postNotification(kRestartNotification);
}

int nowSeconds() {
    return static_cast<int>(eng::Clock::get().nowWholeSeconds());
}

eng::Node* standInOverlay(std::function<void()> start) {
    // An alpha of 229 out of 255 is about 90 percent opaque.
    eng::LayerColor* overlay = eng::LayerColor::create(eng::Color4B(0, 0, 0, 229));
    zek_SwallowAllTouches(overlay);
    overlay->scheduleOnce(
        [start = std::move(start)](float) {
            if (start) {
                start();
            }
        },
        2.0f, "startCallback");
    return overlay;
}

// The one restart waiting behind the overlay. Whichever comes first, the ad's closed report
// or the time-out, finishes it; later calls find it gone and do nothing.
struct PendingRestart {
    unsigned id = 0;
    eng::Node* overlay = nullptr;  // retained
    ~PendingRestart() {
        if (overlay) {
            overlay->release();
        }
    }
};

// Never destroyed: releasing a node after the engine has gone at exit would not be safe.
std::shared_ptr<PendingRestart>& current() {
    static auto* pending = new std::shared_ptr<PendingRestart>();
    return *pending;
}

// Ids rather than pointers: a late report must not mistake a newer restart for its own.
bool isCurrent(unsigned id) {
    return current() && current()->id == id;
}

void finish(unsigned which, bool storeAdTime) {
    if (!isCurrent(which)) {
        return;
    }
    // Taken out of current() before anything else happens, so a second report arriving during the
    // steps below fails isCurrent().
    std::shared_ptr<PendingRestart> pending = std::move(current());
    // The time saved here is what wantsInterstitial() measures the next gap from. The time-out
    // saves it too; a restart that never asked for the ad leaves the old one.
    if (storeAdTime) {
        GameData::getInstance()->setCurGameFullTime(nowSeconds());
    }
    pending->overlay->removeFromParent();
    // The wait is over and the overlay let go before the notification goes out, so whoever answers
    // it can start from a clear state.
    pending.reset();
    postRestart();
}

void showInterstitial(unsigned which) {
    if (!isCurrent(which)) {
        return;
    }
    CPlatformDelegate* facade = CPlatformDelegate::getInstance();
    if (!facade->isFullAdFinished()) {
        finish(which, false);
        return;
    }
    // Set before the ad is requested, since the report may come while that call is still running.
    facade->setFullAdClosedCallback([which] { finish(which, true); });
    facade->doShowInterstitialAd();
    // If it did, finish() has already emptied current() and there is no overlay left to time.
    if (!isCurrent(which)) {
        return;
    }
    current()->overlay->scheduleOnce(
        [which](float) {
            if (!isCurrent(which)) {
                return;
            }
            eng::log("restart_flow: no interstitial closed report after %.0f s, restarting",
                     static_cast<double>(kAdClosedTimeoutSeconds));
            CPlatformDelegate::getInstance()->setFullAdClosedCallback(nullptr);
            finish(which, true);
        },
        kAdClosedTimeoutSeconds, kTimeoutKey);
}

}  // namespace

void setLoadingFactory(LoadingFactory factory) {
    loadingFactory() = std::move(factory);
}

bool wantsInterstitial(int score, int scoreLimit, int timeLimit, int lastFullTime, int now) {
    // A limit below 1 turns the interstitial off, whatever the score.
    if (score < scoreLimit || timeLimit < 1 || scoreLimit < 1) {
        return false;
    }
    // Widened before subtracting so that the difference cannot overflow an int. With a limit of 60
    // and a last time of 1000, 1059 restarts at once and 1060 goes through the overlay.
    return static_cast<long long>(now) - lastFullTime >= timeLimit;
}

void run() {
    GameData* data = GameData::getInstance();
    if (!wantsInterstitial(data->getCurScoreNum(), data->getGameScoreLimit(), data->getGameTimeLimit(),
                           data->getCurGameFullTime(), nowSeconds())) {
        postRestart();
        return;
    }
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) {
        postRestart();
        return;
    }
    static unsigned lastId = 0;
    auto pending = std::make_shared<PendingRestart>();
    // Ids start at 1 and go up with each wait, so an older callback does not match a newer
    // restart.
    pending->id = ++lastId;
    const unsigned which = pending->id;
    auto start = [which] { showInterstitial(which); };
    LoadingFactory& factory = loadingFactory();
    eng::Node* overlay = factory ? factory(start) : standInOverlay(start);
    if (!overlay) {
        eng::log("restart_flow: no loading overlay, restarting at once");
        postRestart();
        return;
    }
    // The wait's own reference, given back by ~PendingRestart(); it keeps the pointer valid even
    // if the scene lets the overlay go first.
    overlay->retain();
    pending->overlay = overlay;
    drop();  // a restart still waiting from before goes with its overlay
    current() = std::move(pending);
    scene->addChild(overlay, kLoadingZOrder);
}

void drop() {
    if (current() && current()->overlay) {
        current()->overlay->removeFromParent();
    }
    current().reset();
}

bool isWaiting() {
    return static_cast<bool>(current());
}

}  // namespace restart_flow
