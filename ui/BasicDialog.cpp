/*
 * Builds two kinds of dialog over a dimming mask. One builds its view on entering the scene and
 * drops its timers and observers on leaving; the other builds once in init and then pops its panel
 * in.
 */
#include "ui/BasicDialog.h"

#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "ui/DialogKit.h"

void BasicDialog::onEnter() {
    eng::Node::onEnter();
    initView();
}

void BasicDialog::onExit() {
    unscheduleAllCallbacks();
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    eng::Node::onExit();
}

void BasicDialog::initView() {
    // No position is set: the mask is anchored at its middle and the dialog's origin is the window
    // centre.
    if (eng::Scale9Sprite* mask = zek_CreateDialogMask(kMaskOpacity)) {
        addChild(mask, -1);
    }
}

bool BasicDialogLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    if (eng::Scale9Sprite* mask = zek_CreateDialogMask(kDialogMaskOpacity)) {
        const eng::Size win = eng::Director::getInstance().getWinSize();
        mask->setPosition(win.width / 2, win.height / 2);
        addChild(mask, -1);
    }
    initView();
    // An overriding initView may leave the panel null, which skips the animation.
    if (_panel) {
        zek_RunPopIn(_panel);
    }
    return true;
}

void BasicDialogLayer::initView() {
    _panel = eng::Sprite::create("img/bg_dialog.png");
    if (_panel) {
        const eng::Size win = eng::Director::getInstance().getWinSize();
        _panel->setPosition(win.width * 0.5f, win.height * 0.54f);
        addChild(_panel, 1);
    }
}
