/*
 * Turns a touch on a sprite into a callback, with press feedback in between. onEnter registers a
 * listener that feeds the four touch handlers, and onExit takes it away again. Two flags carry a
 * press from one handler to the next: touchStarted blocks a new press until the look is restored,
 * and touchMovedOut makes further moves and the release of the current touch count for nothing.
 * The callback is reached through activate, either directly or from a short timer.
 */
#include "ui/MySprite.h"

#include <cmath>
#include <new>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

constexpr eng::Color3B kPressedTint{166, 166, 166};
constexpr float kPressedScale = 0.95f;
// Both durations also serve as the delay before the click callback: this one when the button fires
// on press, the next when it fires on release.
constexpr float kPressDuration = 0.05f;
constexpr float kReleaseDuration = 0.01f;
// A drag longer than this along the watched axis cancels the tap of a non-swallowing button.
constexpr float kDragCancelDistance = 10.0f;
constexpr const char* kActivateKey = "activate";

bool shrinks(EClickEffect effect) {
    return effect == kClickEffectScale || effect == kClickEffectScaleScreen;
}

// Runs the image setup `init` first and the callback setup second. The button is autoreleased only
// once both succeed, so until then it is still owned here and a failure can delete it.
template <typename Init>
MySprite* makeButton(MySprite::ClickCallback callback, EClickEffect effect, Init init) {
    auto* button = new (std::nothrow) MySprite();
    if (button && init(*button) && button->initWithCallback(std::move(callback))) {
        button->setClickEffect(effect);
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

}  // namespace

MySprite::MySprite() = default;

MySprite::~MySprite() {
    removeListener();
}

MySprite* MySprite::create(const std::string& file, ClickCallback callback, EClickEffect effect) {
    return makeButton(std::move(callback), effect, [&file](MySprite& button) {
        button.isSwallowTouch = true;
        return button.initWithFile(file);
    });
}

MySprite* MySprite::createWithSpriteFrameName(const std::string& frameName, ClickCallback callback,
                                              EClickEffect effect) {
    return makeButton(std::move(callback), effect, [&frameName](MySprite& button) {
        if (!button.initWithSpriteFrameName(frameName)) {
            return false;
        }
        // The inherited frame setup does not touch touchAreaSize, unlike this class's
        // initWithFile, so it is set here; left at its default, the button would have no area to
        // hit.
        button.touchAreaSize = button.getContentSize();
        button.audioShowForcily = false;
        button.audioHideForcily = false;
        return true;
    });
}

MySprite* MySprite::createEmpty(const eng::Size& size, ClickCallback callback, EClickEffect effect) {
    return makeButton(std::move(callback), effect, [&size](MySprite& button) {
        if (!button.init()) {
            return false;
        }
        button.setContentSize(size);
        button.touchAreaSize = size;
        return true;
    });
}

bool MySprite::initWithCallback(ClickCallback callback) {
    setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    _clickCallback = std::move(callback);
    // The flag starts out false, so a button that never passes through here ignores touches until
    // it is enabled or shown.
    enabled = true;
    return true;
}

bool MySprite::initWithFile(const std::string& file) {
    if (!eng::Sprite::initWithFile(file)) {
        return false;
    }
    touchAreaSize = getContentSize();
    return true;
}

void MySprite::setVisible(bool visible) {
    eng::Sprite::setVisible(visible);
    // Showing the node also turns on a button that was switched off with setEnabled(false).
    enabled = visible;
}

void MySprite::setIsSwallowTouch(bool swallow) {
    isSwallowTouch = swallow;
    if (_listener) {
        _listener->setSwallowTouches(swallow);
    }
}

void MySprite::setTouchAreaSizeScale(float scaleX, float scaleY) {
    const eng::Size& size = getContentSize();
    // Worked out once from the present content size: 100 x 40 with scales 1.5 and 2 gives 150 x
    // 80. A later change of content size does not update it.
    touchAreaSize = eng::Size(size.width * scaleX, size.height * scaleY);
}

// Uses the unscaled content size, so scale and rotation are ignored. A width of 80 at x = 200 with
// anchor 0.5 starts at x = 160.
eng::Rect MySprite::rect() const {
    const eng::Size& size = getContentSize();
    const eng::Vec2& anchor = getAnchorPoint();
    return eng::Rect(getPositionX() - size.width * anchor.x, getPositionY() - size.height * anchor.y,
                     size.width, size.height);
}

// The touch area is centred on the content box and its edges count as inside. With content 100
// wide and an area 150 wide, left is -25 and x from -25 to 125 hits.
bool MySprite::isInTouchArea(const eng::Vec2& p) const {
    const eng::Size& size = getContentSize();
    const float left = (size.width - touchAreaSize.width) / 2;
    const float bottom = (size.height - touchAreaSize.height) / 2;
    return p.x >= left && p.x <= left + touchAreaSize.width && p.y >= bottom &&
           p.y <= bottom + touchAreaSize.height;
}

void MySprite::onEnter() {
    eng::Sprite::onEnter();
    if (_listener) {
        return;
    }
    _listener = eng::EventListenerTouchOneByOne::create();
    // This reference is given back in removeListener. The handlers below capture a bare `this`, so
    // the listener must be unregistered before the button dies; the destructor sees to that too.
    _listener->retain();
    _listener->setSwallowTouches(isSwallowTouch);
    _listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) { return onTouchBegan(touch); };
    _listener->onTouchMoved = [this](eng::Touch* touch, eng::Event*) { onTouchMoved(touch); };
    _listener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) { onTouchEnded(touch); };
    _listener->onTouchCancelled = [this](eng::Touch*, eng::Event*) { onTouchCancelled(); };
    eng::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_listener, this);
}

void MySprite::onExit() {
    // Stopping the actions also drops the step of restoreOrigin that clears touchStarted, which is
    // why the flag is reset by hand below. Unscheduling drops a click still waiting for its delay.
    stopAllActions();
    unscheduleAllCallbacks();
    removeListener();
    // A press cut short by leaving the scene must not leave the button pressed for good.
    if (touchStarted) {
        if (shrinks(clickEffect)) {
            setScale(savedScaleX, savedScaleY);
        } else if (clickEffect == kClickEffectTint) {
            setColor(eng::Color3B::WHITE);
        }
        touchStarted = false;
        touchMovedOut = true;
    }
    eng::Sprite::onExit();
}

void MySprite::removeListener() {
    if (_listener) {
        eng::EventDispatcher::getInstance().removeEventListener(_listener);
        eng::safeRelease(_listener);
    }
}

bool MySprite::onTouchBegan(eng::Touch* touch) {
    if (!enabled || !_clickCallback) {
        return false;
    }
    // onTouchEnded raises the count when it accepts a tap; setting it back to 0 arms the button
    // again.
    if (isOnlyOnceClick && callbackActiveTimes >= 1) {
        return false;
    }
    // Still true while the release animation runs, so a quick second tap is refused.
    if (touchStarted) {
        return false;
    }
    touchBeginPoint = convertToNodeSpace(touch->getLocation());
    if (!isInTouchArea(touchBeginPoint)) {
        return false;
    }
    touchMovedOut = false;
    touchStarted = true;
    if (_touchOnCallback) {
        _touchOnCallback(touch->getLocation());
    }
    if (clickEffect == kClickEffectTint) {
        setColor(kPressedTint);
    } else if (shrinks(clickEffect)) {
        // The scale must be read before the lines below change it, since every way back to the
        // normal look uses these values. From a saved 1.2 the press heads for 1.14 (1.2 * 0.95).
        savedScaleX = getScaleX();
        savedScaleY = getScaleY();
        stopAllActions();
        setScale(1.0f, 1.0f);
        runAction(
            eng::ScaleTo::create(kPressDuration, savedScaleX * kPressedScale, savedScaleY * kPressedScale));
    }
    showFrameIfCached(clickSpr);
    // Here the click comes from the press; onTouchEnded checks the same flag and does not fire a
    // second time.
    if (calledBegin) {
        scheduleOnce([this](float) { activate(0); }, kPressDuration, kActivateKey);
    }
    return true;
}

void MySprite::onTouchMoved(eng::Touch* touch) {
    if (touchMovedOut) {
        return;
    }
    const eng::Vec2 point = convertToNodeSpace(touch->getLocation());
    if (!isInTouchArea(point)) {
        // Stays set until the next press begins, so sliding back onto the button does not revive
        // the tap.
        touchMovedOut = true;
        restoreOrigin();
        return;
    }
    if (!isSwallowTouch) {
        // Measured in node space from the press point, along one axis only. With the vertical axis
        // watched, a press at y = 20 survives at y = 30 and is cancelled at y = 31.
        const float drag = isSwallowVertical ? point.y - touchBeginPoint.y : point.x - touchBeginPoint.x;
        if (std::fabs(drag) > kDragCancelDistance) {
            touchMovedOut = true;
            restoreOrigin();
        }
    }
}

void MySprite::onTouchEnded(eng::Touch* touch) {
    if (touchMovedOut) {
        return;
    }
    restoreOrigin();
    if (isInTouchArea(convertToNodeSpace(touch->getLocation())) && !calledBegin) {
        // Counted when the tap is accepted, not when the callback runs, so a one-shot button
        // already refuses touches during the delay below.
        ++callbackActiveTimes;
        if (clickEffect == kClickEffectTint) {
            activate(0);
        } else {
            // After the release animation.
            scheduleOnce([this](float) { activate(0); }, kReleaseDuration, kActivateKey);
        }
    }
    showFrameIfCached(btnSpr);
}

void MySprite::onTouchCancelled() {
    // Puts the look back at once instead of animating. Stopping the actions may remove the one
    // that would clear touchStarted, so it is cleared directly at the end.
    stopAllActions();
    if (clickEffect == kClickEffectTint) {
        setColor(eng::Color3B::WHITE);
    } else if (shrinks(clickEffect)) {
        setScale(savedScaleX, savedScaleY);
    }
    showFrameIfCached(btnSpr);
    touchMovedOut = true;
    touchStarted = false;
}

void MySprite::restoreOrigin() {
    if (shrinks(clickEffect)) {
        // For a shrinking button touchStarted is cleared only after the scale is back. Clearing it
        // earlier would let a new press save a half-restored scale as the normal one.
        stopAllActions();
        runAction(eng::Sequence::create(eng::ScaleTo::create(kReleaseDuration, savedScaleX, savedScaleY),
                                        eng::CallFunc::create([this] { touchStarted = false; })));
    } else if (clickEffect == kClickEffectTint) {
        setColor(eng::Color3B::WHITE);
        touchStarted = false;
    } else {
        touchStarted = false;
    }
}

void MySprite::activate(float /*delay*/) {
    // Checked again because a delayed call may arrive after the button was disabled or its
    // callback removed.
    if (!enabled || !_clickCallback) {
        return;
    }
    // The callback may close the screen that owns this button.
    retain();
    // Calls a copy, so a callback that sets a new one on this button does not destroy the function
    // being run.
    ClickCallback callback = _clickCallback;
    callback(this);
    release();
}

void MySprite::showFrameIfCached(const std::string& frameName) {
    // An empty or uncached name keeps the present image, so the pressed and normal frames are
    // optional.
    if (!frameName.empty() && eng::SpriteFrameCache::getInstance().hasSpriteFrame(frameName)) {
        setSpriteFrame(frameName);
    }
}

MySprite* zek_CreateMySprite(const std::string& name, MySprite::ClickCallback callback, EClickEffect effect) {
    if (name.empty()) {
        return nullptr;
    }
    // A cached frame wins over an image file of the same name.
    MySprite* button = eng::SpriteFrameCache::getInstance().hasSpriteFrame(name)
                           ? MySprite::createWithSpriteFrameName(name, std::move(callback), effect)
                           : MySprite::create(name, std::move(callback), effect);
    if (button) {
        button->setName(name);
    }
    return button;
}
