/*
 * Builds the revive offer, then waits for one of two buttons, with tapGuard deciding which tap
 * counts. A tap on the video button either hides the dialog and hands three outcome handlers to
 * VideoAdsHandler, or shows a toast and reopens the guard when the toast ends. The close button
 * dismisses at once. An outcome runs the opener's callback first and removes the dialog last. The
 * callbacks and reviveTimes should be set before initView, which already reports an event carrying
 * that number.
 */
#include "flow/ReviveDialog.h"

#include <cstdio>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/Sprite.h"
#include "flow/ScreenDialogs.h"
#include "flow/ShowToast.h"
#include "flow/VideoAdsHandler.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "ui/CStrinCfg.h"
#include "ui/DialogKit.h"
#include "ui/LanguageSprite.h"
#include "ui/MultiLangLabelTTF.h"
#include "ui/MySprite.h"
#include "ui/ZekSprites.h"

namespace {
// One round lasts 1.01 s: a 0.01 s pause, then half a second down to 0.95 and half a second back
// to 1.0. It ends at the scale it expects to start from, so the rounds join without a jump.
eng::FiniteTimeAction* pulseForever() {
    return eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(0.01f), eng::ScaleTo::create(0.5f, 0.95f), eng::ScaleTo::create(0.5f, 1.0f)));
}
}  // namespace

// The format must hold exactly one %d, which receives reviveTimes: with 1, "relive_new_show_%d"
// becomes "relive_new_show_1". Names longer than 63 characters would be cut to fit the buffer.
void ReviveDialog::sendEvent(const char* format, bool logged) const {
    char name[64];
    std::snprintf(name, sizeof name, format, reviveTimes);
    CPlatformDelegate::getInstance()->doEventByName(name);
    if (logged)
        eng::log("doEventByName %s", name);
}

void ReviveDialog::initView() {
    BasicDialog::initView();
    // Dropping a view left by an earlier call keeps a second initView from stacking two sets of
    // buttons.
    removeChildByName("revive_view");
    eng::Node* view = eng::Node::create();
    addChild(view, 0, "revive_view");

    view->addChild(zek_CreateSprite("img/bg_revive.png"));

    eng::Sprite* title = createLanguageSprite("relive/lan/continue_");
    title->setPosition(0, 310);
    view->addChild(title);

    helpHolder = eng::Node::create();
    helpHolder->setPosition(0, 65);
    view->addChild(helpHolder);
    if (eng::Armature* help = eng::Armature::create("fuhuo")) {
        help->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        help->play("Animation1", -1, 1);
        helpHolder->addChild(help);
    }

    MultiLangLabelTTF* tip =
        MultiLangLabelTTF::create("get_more_revive_tips", 30, eng::Size(480, 70), eng::TextHAlignment::CENTER,
                                  eng::TextVAlignment::CENTER);
    tipLabel = tip;
    if (tipLabel) {
        tip->setFitRoom(tip->getDimensions());
        tipLabel->setColor(eng::Color3B{191, 130, 138});
        tipLabel->setPosition(0, -155);
        view->addChild(tipLabel);
    }

    reviveButton = MySprite::createWithSpriteFrameName(
        "relive/btn_video.png", [this](MySprite* b) { onReviveClick(b); }, kClickEffectScaleScreen);
    if (reviveButton) {
        reviveButton->setPosition(0, -275);
        // The button starts hidden and tiny, pops to 1.2 and settles at 1.0. The pulse and the
        // light sweep start from the callback 0.9 s in (0.1 + 0.2 + 0.1 + 0.5), since the endless
        // pulse would otherwise fight the pop-in over the scale.
        reviveButton->setVisible(false);
        reviveButton->setScale(0.01f);
        MySprite* button = reviveButton;
        reviveButton->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.1f), eng::Show::create(), eng::ScaleTo::create(0.2f, 1.2f),
            eng::ScaleTo::create(0.1f, 1.0f), eng::DelayTime::create(0.5f), eng::CallFunc::create([button] {
                button->runAction(pulseForever());
                screen_dialogs::SweepOptions sweep;
                sweep.stencilFrame = "over/play_btn.png";
                sweep.sweepFrame = "flash.png";
                sweep.startDelay = 1.0f;
                sweep.useSize = true;
                sweep.width = 330;
                sweep.height = 132;
                sweep.offsetY = 45;
                sweep.sweepScale = 1.5f;
                screen_dialogs::addLightSweep(button, sweep);
            })));
        view->addChild(reviveButton);
    }

    closeButton = MySprite::createWithSpriteFrameName(
        "relive/gem_btn_close.png", [this](MySprite* b) { onCloseClick(b); }, kClickEffectScaleScreen);
    if (closeButton) {
        closeButton->setPosition(240, 313);
        // Invisible and disabled at first: it fades in after 3 s and takes taps only once fully
        // shown, at 4 s. Opacity alone would not stop a tap, hence setEnabled.
        closeButton->setOpacity(0);
        closeButton->setEnabled(false);
        MySprite* button = closeButton;
        closeButton->runAction(
            eng::Sequence::create(eng::DelayTime::create(3.0f), eng::FadeIn::create(1.0f),
                                  eng::CallFunc::create([button] { button->setEnabled(true); })));
        view->addChild(closeButton);
    }

    zek_SwallowAllTouches(this);
    sendEvent("relive_new_show_%d", true);
}

void ReviveDialog::onReviveClick(MySprite*) {
    // Both buttons share this guard, so whichever is tapped first shuts out the other and any
    // repeated tap.
    if (!tapGuard)
        return;
    tapGuard = false;
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    if (ads->isRewardedAdLoaded()) {
        // Hidden rather than removed: the handlers below use this dialog, and leaving the scene
        // would clear them in onExit.
        setVisible(false);
        VideoAdsHandler::getInstance()->showVideo(
            [this](VideoAdsHandler*) {
                sendEvent("relive_new_success_%d", true);
                // The opener's callback must not delete the dialog, because removeFromParent is
                // still called on it afterwards. Removal stays last for the same reason: it may
                // release the final reference.
                if (reviveCallback)
                    reviveCallback(this);
                removeFromParent();
            },
            [this](VideoAdsHandler*) {
                if (revivewCancelCallback)
                    revivewCancelCallback(this);
                sendEvent("relive_new_reward_cancel_%d", true);
                removeFromParent();
            },
            [this](VideoAdsHandler*) {
                // The video never came or never finished: end the game as after a cancel, so the
                // player is not left in a finished game with nothing on screen.
                eng::log("ReviveDialog: no video in time, the game ends");
                tapGuard = true;
                if (revivewCancelCallback)
                    revivewCancelCallback(this);
                removeFromParent();
            },
            "", "");
        sendEvent("relive_new_yes_%d", true);
        return;
    }
    sendEvent("relive_show_no_ad_%d", false);
    const char* tipKey = "ads_loading_tip";
    // The load error picks both the second event and the tip. With code 2 and reviveTimes 1,
    // "relive_watch_conectless_1" follows "relive_show_no_ad_1" and the player sees
    // "ads_no_net_tip"; any code other than 2 or 3 counts as still loading.
    switch (ads->getAdsLoadErrorCode()) {
        case 3:
            sendEvent("relive_watch_no_fill_%d", false);
            tipKey = "ads_no_fill_tip";
            break;
        case 2:
            sendEvent("relive_watch_conectless_%d", false);
            tipKey = "ads_no_net_tip";
            break;
        default:
            sendEvent("relive_watch_loading_%d", false);
            break;
    }
    // Taps stay blocked while the toast is up, about 2.8 s, and then the player may try again. The
    // toast belongs to the scene, not to this dialog, so the flag is checked before the member is
    // touched.
    showToast(getLocalText(tipKey), [this, alive = alive] {
        if (*alive)
            tapGuard = true;
    });
}

void ReviveDialog::onCloseClick(MySprite*) {
    if (!tapGuard)
        return;
    tapGuard = false;
    if (dismissCallback)
        dismissCallback(this);
    sendEvent("relive_new_ignore_%d", true);
    removeFromParent();
}

// The toast's callback holds its own share of the flag, so it can still read false here after the
// dialog's memory is gone.
ReviveDialog::~ReviveDialog() {
    *alive = false;
}

void ReviveDialog::onExit() {
    // A late report from the host must not reach a dialog that is gone.
    VideoAdsHandler::getInstance()->cleanVideoCallbacks();
    BasicDialog::onExit();
}
