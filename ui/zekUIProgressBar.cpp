/*
 * Draws a percentage bar from up to two progress timers, the background at z 0 and the foreground
 * at z 1. Percentage, colour and animation act on the foreground, while direction and layout go to
 * both. The background decides the node's size, and the foreground does so only when there is no
 * background. Changing a picture or the anchor ends in layoutTimers, which lines the timers up
 * with the node again.
 */
#include "ui/zekUIProgressBar.h"

#include "engine/actions/IntervalActions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/nodes/Sprite.h"
#include "ui/ZekSprites.h"

namespace {

// The midpoint is the edge or corner the fill starts from, in fractions of the picture. The change
// rate picks the axis that follows the percentage: {1, 0} varies the width and keeps the full
// height.
struct DirectionGeometry {
    eng::Vec2 midpoint;
    eng::Vec2 changeRate;
};

// Y grows upward, so TOP_TO_BOTTOM starts at y = 1 and BOTTOM_TO_TOP at y = 0. A value outside the
// enum is treated as LEFT_TO_RIGHT.
DirectionGeometry geometryFor(zekUIProgressBar::eProgressDirection direction) {
    switch (direction) {
        case zekUIProgressBar::RIGHT_TO_LEFT:
            return {{1, 0}, {1, 0}};
        case zekUIProgressBar::TOP_TO_BOTTOM:
            return {{0, 1}, {0, 1}};
        case zekUIProgressBar::BOTTOM_TO_TOP:
            return {{0, 0}, {0, 1}};
        case zekUIProgressBar::LEFT_TO_RIGHT:
        default:
            return {{0, 0}, {1, 0}};
    }
}

}  // namespace

zekUIProgressBar* zekUIProgressBar::create(const std::string& foreground, const std::string& background) {
    return eng::makeAutoreleased<zekUIProgressBar>(foreground, background);
}

bool zekUIProgressBar::init(const std::string& foreground, const std::string& background) {
    // The background goes first, because setProgress sizes the node from the foreground when
    // _background is still null.
    setProgressBg(background);
    setProgress(foreground);
    return true;
}

// Null for an empty name is how a layer is left out. A missing picture does not stop here, as
// zek_CreateSprite then supplies an empty sprite.
eng::ProgressTimer* zekUIProgressBar::makeTimer(const std::string& image, int z) {
    if (image.empty()) {
        return nullptr;
    }
    eng::Sprite* sprite = zek_CreateSprite(image);
    eng::ProgressTimer* timer = eng::ProgressTimer::create(sprite);
    if (!timer) {
        return nullptr;
    }
    addChild(timer, z);
    return timer;
}

void zekUIProgressBar::setProgressBg(const std::string& background) {
    if (_background) {
        _background->removeFromParent();
        _background = nullptr;
    }
    _background = makeTimer(background, 0);
    if (_background) {
        _background->setType(eng::ProgressTimer::Type::BAR);
        applyDirection(_background);
        _background->setPercentage(100);
        setContentSize(_background->getSprite()->getContentSize());
    }
    layoutTimers();
}

void zekUIProgressBar::setProgress(const std::string& foreground) {
    // Read before the old timer is removed, so a bar standing at 40 shows its new picture at 40
    // too. With no earlier foreground this is 0.
    const float percentage = getPercentage();
    if (_foreground) {
        _foreground->removeFromParent();
        _foreground = nullptr;
    }
    _foreground = makeTimer(foreground, 1);
    if (_foreground) {
        // A new foreground starts as BAR, so a type chosen through setProgressType has to be set
        // again after the picture is replaced.
        _foreground->setType(eng::ProgressTimer::Type::BAR);
        applyDirection(_foreground);
        _foreground->setPercentage(percentage);
        if (!_background) {
            setContentSize(_foreground->getSprite()->getContentSize());
        }
    }
    layoutTimers();
}

void zekUIProgressBar::setProgressType(eng::ProgressTimer::Type type) {
    if (_foreground) {
        _foreground->setType(type);
    }
}

void zekUIProgressBar::applyDirection(eng::ProgressTimer* timer) const {
    const DirectionGeometry geometry = geometryFor(_direction);
    timer->setMidpoint(geometry.midpoint);
    timer->setBarChangeRate(geometry.changeRate);
}

void zekUIProgressBar::setDirection(eProgressDirection direction) {
    _direction = direction;
    for (eng::ProgressTimer* timer : {_foreground, _background}) {
        if (timer) {
            applyDirection(timer);
            timer->setPercentage(timer->getPercentage());
        }
    }
}

void zekUIProgressBar::setPercentage(float percentage) {
    if (_foreground) {
        _foreground->setPercentage(percentage);
    }
}

float zekUIProgressBar::getPercentage() const {
    return _foreground ? _foreground->getPercentage() : 0;
}

// The start value is read before the running animation is stopped: a bar caught at 30 on its way
// to 80 and now sent to 50 runs from 30 to 50.
void zekUIProgressBar::animToVal(float duration, float to, eng::FiniteTimeAction* done) {
    animFromValToVal(duration, getPercentage(), to, done);
}

void zekUIProgressBar::animFromValToVal(float duration, float from, float to, eng::FiniteTimeAction* done) {
    // Two progress actions would both write the same timer's percentage, so the earlier one is
    // ended first; a `done` still waiting behind it does not run.
    stopAllActions();
    // Without a foreground the call ends here and `done` is not run.
    if (!_foreground) {
        return;
    }
    eng::FiniteTimeAction* progress = eng::ProgressFromTo::create(duration, from, to);
    if (done) {
        _foreground->runAction(eng::Sequence::create(progress, done));
    } else {
        _foreground->runAction(progress);
    }
}

void zekUIProgressBar::stopAllActions() {
    eng::Node::stopAllActions();
    // Progress animations run on the timers, not on this node, so the base call alone would not
    // stop them.
    for (eng::ProgressTimer* timer : {_foreground, _background}) {
        if (timer) {
            timer->stopAllActions();
        }
    }
}

void zekUIProgressBar::setAnchorPoint(const eng::Vec2& anchor) {
    // The base must store the anchor first, since layoutTimers reads it back.
    eng::Node::setAnchorPoint(anchor);
    layoutTimers();
}

void zekUIProgressBar::layoutTimers() {
    // Both timers share the bar's anchor and cover its content box, so the bar is placed by its
    // anchor like any node.
    const eng::Vec2& anchor = getAnchorPoint();
    const eng::Size& size = getContentSize();
    for (eng::ProgressTimer* timer : {_foreground, _background}) {
        if (timer) {
            timer->setAnchorPoint(anchor);
            // With anchor {0.5, 0.5} and a 200 by 20 bar, the timers sit at (100, 10), the middle
            // of the box.
            timer->setPosition(anchor.x * size.width, anchor.y * size.height);
        }
    }
}

void zekUIProgressBar::setProgressColor(const eng::Color3B& color) {
    if (_foreground) {
        // The timer draws with its sprite's colour.
        _foreground->setColor(color);
        _foreground->getSprite()->setColor(color);
    }
}
