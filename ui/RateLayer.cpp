/*
 * Builds a rating dialog on one panel and reports what the player does with it. init() lays a mask
 * under the panel and hangs the buttons and pictures on the panel, so they move with it. Each
 * button handler sends its event first and then takes the layer off its parent.
 */
#include "ui/RateLayer.h"

#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "platform/CPlatformDelegate.h"
#include "ui/DialogKit.h"
#include "ui/LanguageSprite.h"
#include "ui/MySprite.h"
#include "ui/RateDataMgr.h"
#include "ui/ZekSprites.h"

bool RateLayer::init() {
    if (!BasicLayer::init()) {
        return false;
    }
    // Order -1 keeps the mask behind the panel, which goes in at 1. Without a mask the dialog is
    // still built.
    if (eng::Scale9Sprite* mask = zek_CreateDialogMask(kDialogMaskOpacity)) {
        mask->setPosition(_winCenter);
        addChild(mask, -1);
    }
    eng::Sprite* panel = zek_CreateSprite("img/bg_dialog.png");
    panel->setPosition(_winSize.width * 0.5f, _winSize.height * 0.54f);
    addChild(panel, 1);
    zek_RunPopIn(panel);
    const eng::Size size = panel->getContentSize();
    // Positions from here on are in the panel's own space, not the screen's, so cx is half the
    // panel's width.
    const float cx = size.width / 2;

    if (MySprite* close = zek_CreateMySprite(
            "dialog/close.png", [this](MySprite* b) { onCloseClick(b); }, kClickEffectScale)) {
        close->setPosition(size.width, size.height);
        close->setTouchAreaSizeScale(2.0f);
        panel->addChild(close, 2);
    }
    eng::Sprite* stars = zek_CreateSprite("dialog/rate_five.png");
    stars->setPosition(cx, size.height - 150);
    panel->addChild(stars);
    eng::Sprite* split = zek_CreateSprite("dialog/split.png");
    split->setPosition(cx, size.height - 240);
    panel->addChild(split);
    eng::Sprite* box = zek_CreateSprite("dialog/textbox.png");
    box->setPosition(cx, size.height - 380);
    panel->addChild(box);
    eng::Sprite* words = createLanguageSprite("dialog/love_game_");
    words->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
    box->addChild(words);
    if (MySprite* rate = zek_CreateMySprite(
            "dialog/write_reviews.png", [this](MySprite* b) { onRateClick(b); }, kClickEffectScale)) {
        rate->setPosition(cx, 100);
        eng::Sprite* label = createLanguageSprite("dialog/write_reviews_");
        label->setPosition(rate->getContentSize().width / 2, rate->getContentSize().height / 2);
        rate->addChild(label);
        panel->addChild(rate);
    }
    zek_SwallowAllTouches(this);

    // The showing counts as soon as the dialog is built, whatever the player does next. A failed
    // base init has returned by now and counts nothing.
    RateDataMgr::getInstance()->show();
    CPlatformDelegate::getInstance()->doEventByName("rate_show");
    return true;
}

void RateLayer::onRateClick(MySprite*) {
    CPlatformDelegate::getInstance()->doEventByName("rate_click");
    CPlatformDelegate::getInstance()->doRate(false);
    // Stays last: the parent may hold the final reference, so nothing after this may touch the
    // layer.
    removeFromParent();
}

void RateLayer::onCloseClick(MySprite*) {
    CPlatformDelegate::getInstance()->doEventByName("rate_ignore");
    removeFromParent();
}
