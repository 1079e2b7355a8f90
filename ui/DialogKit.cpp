#include "ui/DialogKit.h"

#include "engine/actions/IntervalActions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"

eng::FiniteTimeAction* zek_CreatePopInAction() {
    return eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.05f), eng::ScaleTo::create(0.1f, 1.0f));
}

void zek_RunPopIn(eng::Node* node) {
    if (node) {
        node->runAction(zek_CreatePopInAction());
    }
}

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
