/*
 * A mask, the load picture and three blinking dots are built once in init. Each onEnter then arms
 * a one-shot timer that runs the function given to setStartCallback, and onExit disarms it. The
 * function has to be set before the timer fires; with none set, the timer does nothing.
 */
#include "flow/GameLoadingLayer.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "ui/DialogKit.h"
#include "ui/ZekSprites.h"

namespace {
constexpr uint8_t kMaskOpacity = 229;
}

GameLoadingLayer* GameLoadingLayer::create() {
    auto* layer = new GameLoadingLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameLoadingLayer::init() {
    if (!BasicLayer::init())
        return false;
    if (eng::Scale9Sprite* mask = zek_CreateDialogMask(kMaskOpacity)) {
        mask->setPosition(_winCenter);
        addChild(mask, -1);
    }
    eng::Sprite* load = zek_CreateSprite("img/load/Load.png");
    load->setPosition(_winCenter);
    addChild(load);
    const float w = load->getContentSize().width;
    eng::Sprite* dots[3];
    for (int i = 0; i < 3; ++i) {
        dots[i] = zek_CreateSprite("img/load/loading_point.png");
        // Relative to load's left edge, so the dots sit 20, 40 and 60 past its right edge.
        dots[i]->setPosition(w + 20 * (i + 1), 20);
        dots[i]->setVisible(false);
        load->addChild(dots[i]);
    }
    // One round takes 0.1 + 3 * 0.3 = 1 s. The captured dots are children of the node that runs
    // the action.
    load->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(0.1f), eng::CallFunc::create([d = dots[0]] { d->setVisible(true); }),
        eng::DelayTime::create(0.3f), eng::CallFunc::create([d = dots[1]] { d->setVisible(true); }),
        eng::DelayTime::create(0.3f), eng::CallFunc::create([d = dots[2]] { d->setVisible(true); }),
        eng::DelayTime::create(0.3f),
        eng::CallFunc::create([dots0 = dots[0], dots1 = dots[1], dots2 = dots[2]] {
            dots0->setVisible(false);
            dots1->setVisible(false);
            dots2->setVisible(false);
        }))));
    zek_SwallowAllTouches(this);
    return true;
}

void GameLoadingLayer::onEnter() {
    BasicLayer::onEnter();
    scheduleOnce(
        [this](float) {
            // Moved out first, so entering again cannot run it twice, and the function stays alive
            // while it runs even if it sets a new callback.
            std::function<void()> start = std::move(startCallback);
            startCallback = nullptr;
            if (start)
                start();
        },
        kStartDelay, "GameLoadingLayer::start");
}

void GameLoadingLayer::onExit() {
    unscheduleAllCallbacks();
    BasicLayer::onExit();
}
