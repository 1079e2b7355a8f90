/*
 * Builds the consent notice on one panel and passes its taps on. init creates the title, the text,
 * two links and the accept button, and returns false only when the base layer fails. The links
 * open web pages and leave the notice up. Accepting runs the action given through
 * setOnAcceptCallback, which has to store the consent and remove the dialog, since nothing here
 * does either.
 */
#include "ui/TermsAcceptDialog.h"

#include "engine/nodes/LabelFit.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "flow/BuildSettings.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GDPRSdk.h"
#include "ui/CStrinCfg.h"
#include "ui/DialogKit.h"
#include "ui/DialogPieces.h"
#include "ui/ZekSprites.h"

namespace {
const eng::Color4B kTextColor(255, 240, 185, 255);
constexpr eng::Color3B kLinkColor{70, 197, 250};
// The panel's title band: a jewel 26 wide whose centre is 76 in from each side at its ends, the
// text box 30 below its middle.
const eng::Size kTitleRoom(580 - 2 * (76 + 13 + 10), 56);
}  // namespace

bool TermsAcceptDialog::isNeedShow() {
    // The stored answer comes first: once accepted, the country is not asked for at all.
    GDPRChecker* checker = GDPRChecker::getInstance();
    if (checker->hasAccept()) {
        return false;
    }
    return checker->isGDPRCountry();
}

bool TermsAcceptDialog::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    eng::Sprite* panel = zek_AddDialogMaskAndPanel(this, "img/bg_dialog.png");
    // Everything below is a child of the panel, so positions are in the panel's coordinates and x
    // is its middle.
    const float x = panel->getContentSize().width / 2;

    if (eng::Label* title = zek_CreateLanguageText(getLocalString("terms_dialog_title"), 30)) {
        // Inside the title band, clear of the jewels at its ends.
        eng::fitLabel(title, eng::LabelPlace{30, eng::Size::ZERO, kTitleRoom});
        title->setTextColor(kTextColor);
        title->setPosition(x, 608);
        panel->addChild(title);
    }
    if (eng::Scale9Sprite* box = eng::Scale9Sprite::createWithSpriteFrameName("dialog/textbox.png")) {
        box->setPreferredSize(eng::Size(485, 355));
        box->setPosition(x, 400);
        panel->addChild(box);
    }
    if (eng::Label* tips =
            zek_CreateLanguageText(getLocalString("terms_dialog_tips"), 24, eng::Size(420, 140))) {
        // The text was created for a box of 420 x 140; this call fits it starting from the same
        // size 24.
        zek_FitToOwnBox(tips, 24);
        tips->setTextColor(kTextColor);
        tips->setPosition(x, 460);
        panel->addChild(tips);
    }
    struct Link {
        float y;
        const char* key;
        MySprite::ClickCallback callback;
    };
    // Both links share one look and differ only in height, text and action; they stand 70 apart.
    for (const Link& link :
         {Link{350, "terms_dialog_terms_of_use", [this](MySprite* b) { onTermsUseClick(b); }},
          Link{280, "terms_dialog_privacy_policy", [this](MySprite* b) { onPrivacyClick(b); }}}) {
        MySprite* button = zek_CreateTextLink(eng::Size(300, 50), getLocalString(link.key), 28, kLinkColor,
                                              "terms_accept/label_line.png", "terms_accept/book.png",
                                              link.callback, eng::Size(300, 50));
        if (button) {
            button->setPosition(x, link.y);
            panel->addChild(button);
        }
    }
    MySprite* accept = zek_CreateMySprite(
        "dialog/btn_red.png", [this](MySprite* b) { onAcceptClick(b); }, kClickEffectScale);
    if (accept) {
        accept->setPosition(x, 112);
        eng::Sprite* words = zek_CreateSprite("terms_accept/accept.png");
        words->setPosition(accept->getContentSize().width / 2, accept->getContentSize().height / 2);
        accept->addChild(words);
        panel->addChild(accept);
    }
    // Keeps touches from reaching what lies under the notice while it is up.
    zek_SwallowAllTouches(this);
    return true;
}

void TermsAcceptDialog::onAcceptClick(MySprite*) {
    // Without an action set, a tap on accept does nothing.
    if (_onAcceptCallback) {
        // The action may remove the dialog.
        retain();
        // The copy keeps the running function alive even if the action sets another callback on
        // the dialog. Together with retain() it lets the action drop the dialog freely; release()
        // comes last because it may delete the object.
        AcceptCallback callback = _onAcceptCallback;
        callback(this);
        release();
    }
}

void TermsAcceptDialog::onTermsUseClick(MySprite*) {
    CPlatformDelegate::getInstance()->openWebUrl(build_settings::kTermsOfUseUrl);
}

void TermsAcceptDialog::onPrivacyClick(MySprite*) {
    CPlatformDelegate::getInstance()->openWebUrl(build_settings::kPrivacyPolicyUrl);
}

void TermsAcceptDialog::onExit() {
    // Timers are dropped whenever the layer leaves its scene, before the base class handles the
    // exit.
    unscheduleAllCallbacks();
    eng::Layer::onExit();
}
