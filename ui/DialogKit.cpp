/*
 * Provides the shared parts of dialogs: the dimming mask, the panel with its pop-in and the touch
 * barrier. The helpers that add to a dialog place things by window coordinates, so its origin has
 * to be the window's corner.
 */
#include "ui/DialogKit.h"

#include "engine/actions/IntervalActions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/ZekSprites.h"

// Overshoots to 1.05 and settles at 1 after 0.25 s in all. The scales are absolute, so a node with
// another scale of its own also ends at 1.
eng::FiniteTimeAction* zek_CreatePopInAction() {
    return eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.05f), eng::ScaleTo::create(0.1f, 1.0f));
}

void zek_RunPopIn(eng::Node* node) {
    if (node) {
        node->runAction(zek_CreatePopInAction());
    }
}

// The caller has to position the mask and add it to a node, and must cope with null when the frame
// is not loaded.
eng::Scale9Sprite* zek_CreateDialogMask(uint8_t opacity) {
    if (!eng::SpriteFrameCache::getInstance().hasSpriteFrame(kDialogMaskFrame)) {
        eng::log("zek_CreateDialogMask: no sprite frame \"%s\"", kDialogMaskFrame);
        return nullptr;
    }
    eng::Scale9Sprite* mask =
        eng::Scale9Sprite::createWithSpriteFrameName(kDialogMaskFrame, eng::Rect(2, 2, 2, 2));
    if (!mask) {
        return nullptr;
    }
    mask->setPreferredSize(eng::Director::getInstance().getWinSize());
    mask->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    mask->setOpacity(opacity);
    return mask;
}

eng::Node* zek_AddDialogDim(eng::Node* dialog, uint8_t opacity) {
    if (!dialog) {
        return nullptr;
    }
    const eng::Size win = eng::Director::getInstance().getWinSize();
    eng::Node* dim = nullptr;
    if (eng::SpriteFrameCache::getInstance().hasSpriteFrame(kDialogMaskFrame)) {
        dim = zek_CreateDialogMask(opacity);
        if (dim) {
            dim->setPosition(win.width / 2, win.height / 2);
        }
    } else {
        eng::log("zek_AddDialogDim: no sprite frame \"%s\"; a plain dim layer stands in", kDialogMaskFrame);
    }
    // Reached both when the frame is absent and when making the mask failed, so a non-null dialog
    // is dimmed either way.
    if (!dim) {
        dim = eng::LayerColor::create(eng::Color4B(0, 0, 0, opacity), win.width, win.height);
    }
    dialog->addChild(dim, -1);
    return dim;
}

eng::Sprite* zek_AddDialogMaskAndPanel(eng::Node* dialog, const std::string& panelName) {
    if (!dialog) {
        return nullptr;
    }
    zek_AddDialogDim(dialog, kDialogMaskOpacity);
    const eng::Size win = eng::Director::getInstance().getWinSize();
    eng::Sprite* panel = zek_CreateSprite(panelName);
    panel->setPosition(win.width * 0.5f, win.height * 0.54f);
    dialog->addChild(panel, 1);
    zek_RunPopIn(panel);
    return panel;
}

// Returning true claims each touch, and swallowing then keeps it from listeners further down. The
// listener is registered with the dialog as its node, so its priority follows the dialog's place
// in the scene.
eng::EventListenerTouchOneByOne* zek_SwallowAllTouches(eng::Node* dialog) {
    if (!dialog) {
        return nullptr;
    }
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, dialog);
    return listener;
}
