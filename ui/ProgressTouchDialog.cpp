/*
 * Covers the window with a dimmed layer and a turning spinner, and swallows touches while its
 * listener is registered. Each onEnter restarts the countdown and the repeating tick, which turns
 * the spinner and finally ends the dialog; onExit stops the tick, so a dialog removed early does
 * not time out.
 */
#include "ui/ProgressTouchDialog.h"

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "ui/ZekSprites.h"

namespace {
constexpr float kTickInterval = 0.1f;
// At 0.1 s a tick this is about 100 s, so timeoutSeconds has to stay below that.
constexpr unsigned kMaxTicks = 1000;
constexpr float kSpinDegreesPerTick = 20;
constexpr const char* kTickKey = "progress_tick";
}  // namespace

bool ProgressTouchDialog::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    const eng::Size win = eng::Director::getInstance().getWinSize();
    addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 135), win.width, win.height));
    _spinner = zek_CreateSprite("circle_progress.png");
    _spinner->setPosition(win.width / 2, win.height / 2);
    addChild(_spinner);

    _listener = eng::EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    // Claims every touch wherever it lands, which lets swallowing keep it from what lies below.
    _listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

ProgressTouchDialog::~ProgressTouchDialog() {
    removeListener();
}

void ProgressTouchDialog::removeListener() {
    if (_listener) {
        eng::EventDispatcher::getInstance().removeEventListener(_listener);
        eng::safeRelease(_listener);
    }
}

void ProgressTouchDialog::onEnter() {
    eng::Layer::onEnter();
    _remaining = static_cast<float>(timeoutSeconds);
    schedule([this](float elapsed) { tick(elapsed); }, kTickInterval, kMaxTicks, 0.0f, kTickKey);
}

void ProgressTouchDialog::onExit() {
    unschedule(kTickKey);
    eng::Layer::onExit();
}

void ProgressTouchDialog::tick(float elapsed) {
    _spinner->setRotation(_spinner->getRotation() + kSpinDegreesPerTick);
    // Tested before subtracting, so the timeout comes one tick after the time is used up; a
    // timeout of 0 ends on the first tick.
    if (_remaining > 0) {
        _remaining -= elapsed;
        return;
    }
    unschedule(kTickKey);
    retain();  // the callback or the removal may drop the last reference
    if (_timeoutCallback) {
        const TimeoutCallback callback = _timeoutCallback;
        callback(this);
    }
    removeFromParent();
    release();
}
