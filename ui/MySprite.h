#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"

namespace eng {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace eng

// The press feedback of a button.
enum EClickEffect : int32_t {
    kClickEffectNone = 0,
    kClickEffectTint = 1,         // grey while pressed
    kClickEffectScale = 2,        // shrinks while pressed (dialog buttons)
    kClickEffectScaleScreen = 3,  // the same (screen buttons)
};

// Every tappable control: a sprite that turns a tap inside its touch area into a callback, with
// press feedback, optional pressed image, a guard against double taps while the release
// animation runs, optional one-shot use, and cancellation when the finger leaves the area (or,
// for a button that lets touches through, drags across a scrolling list). Buttons make no sound.
class MySprite : public eng::Sprite {
public:
    using ClickCallback = std::function<void(MySprite*)>;
    using TouchOnCallback = std::function<void(const eng::Vec2& worldLocation)>;

    // Null when the image or frame is missing.
    static MySprite* create(const std::string& file, ClickCallback callback, EClickEffect effect);
    static MySprite* createWithSpriteFrameName(const std::string& frameName, ClickCallback callback,
                                               EClickEffect effect);
    // An invisible button of the given size.
    static MySprite* createEmpty(const eng::Size& size, ClickCallback callback, EClickEffect effect);

    ~MySprite() override;

    // Subclasses: anchor in the middle, the callback, enabled.
    bool initWithCallback(ClickCallback callback);
    // The image file, with the touch area set to its size.
    bool initWithFile(const std::string& file);

    virtual EClickEffect getClickEffect() const { return clickEffect; }
    virtual void setClickEffect(EClickEffect effect) { clickEffect = effect; }
    virtual bool getIsClickFinished() const { return isClickFinished; }
    virtual void setIsClickFinished(bool finished) { isClickFinished = finished; }
    virtual const eng::Size& getTouchAreaSize() const { return touchAreaSize; }
    virtual void setTouchAreaSize(const eng::Size& size) { touchAreaSize = size; }
    virtual const std::string& getState() const { return state; }
    virtual void setState(const std::string& value) { state = value; }
    virtual const std::string& getClickSpr() const { return clickSpr; }
    virtual void setClickSpr(const std::string& frameName) { clickSpr = frameName; }
    virtual const std::string& getBtnSpr() const { return btnSpr; }
    virtual void setBtnSpr(const std::string& frameName) { btnSpr = frameName; }
    virtual bool getIsSwallowVertical() const { return isSwallowVertical; }
    virtual void setIsSwallowVertical(bool vertical) { isSwallowVertical = vertical; }
    virtual bool getIsOnlyOnceClick() const { return isOnlyOnceClick; }
    virtual void setIsOnlyOnceClick(bool once) { isOnlyOnceClick = once; }
    virtual int32_t getCallbackActiveTimes() const { return callbackActiveTimes; }
    virtual void setCallbackActiveTimes(int32_t times) { callbackActiveTimes = times; }

    void setCallback(ClickCallback callback) { _clickCallback = std::move(callback); }
    void setTouchOnCallback(TouchOnCallback callback) { _touchOnCallback = std::move(callback); }
    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
    // Showing or hiding also enables or disables the button.
    void setVisible(bool visible) override;
    // Whether claimed touches are kept from listeners below; updates a live listener.
    void setIsSwallowTouch(bool swallow);
    bool getIsSwallowTouch() const { return isSwallowTouch; }
    // Fire on press (0.05 s after it) instead of on release.
    void setCalledBegin(bool onPress) { calledBegin = onPress; }
    bool getCalledBegin() const { return calledBegin; }
    // The touch area as a multiple of the content size.
    void setTouchAreaSizeScale(float scale) { setTouchAreaSizeScale(scale, scale); }
    void setTouchAreaSizeScale(float scaleX, float scaleY);
    void setAudioShowForcily(bool on) { audioShowForcily = on; }
    void setAudioHideForcily(bool on) { audioHideForcily = on; }
    // A press is in progress or its release animation still runs.
    bool isTouchStarted() const { return touchStarted; }
    void selected() { _selected = true; }
    void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    // The node's box in its parent.
    eng::Rect rect() const;
    // Back to the normal look (the animated way); clears the press when done.
    void restoreOrigin();
    // Runs the click callback when enabled and set.
    void activate(float delay);

    void onEnter() override;
    void onExit() override;

    MySprite();

protected:
    bool isInTouchArea(const eng::Vec2& nodePoint) const;
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancelled();
    void showFrameIfCached(const std::string& frameName);
    void removeListener();

private:
    EClickEffect clickEffect = kClickEffectNone;
    bool isClickFinished = false;
    eng::Size touchAreaSize;
    std::string state;
    std::string clickSpr;
    std::string btnSpr;
    bool isSwallowVertical = true;
    bool isOnlyOnceClick = false;
    int32_t callbackActiveTimes = 0;
    bool _selected = false;
    bool enabled = false;
    bool calledBegin = false;
    bool audioShowForcily = false;
    bool audioHideForcily = false;
    bool touchMovedOut = false;
    bool touchStarted = false;
    float savedScaleX = 1;
    float savedScaleY = 1;
    eng::Vec2 touchBeginPoint;
    // Every button swallows unless told otherwise, so nothing below a tapped button reacts.
    bool isSwallowTouch = true;
    ClickCallback _clickCallback;
    TouchOnCallback _touchOnCallback;
    eng::EventListenerTouchOneByOne* _listener = nullptr;
};

// A button from a cached frame called `name`, else from the image file `name`; null for an
// empty name. The node is named `name`.
MySprite* zek_CreateMySprite(const std::string& name, MySprite::ClickCallback callback, EClickEffect effect);
