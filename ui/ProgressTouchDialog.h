#pragma once

#include <cstdint>
#include <functional>

#include "engine/nodes/Layer.h"

namespace eng {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace eng

// The modal "please wait" overlay: dims the window, spins, keeps every touch from what lies
// below, and gives up after timeoutSeconds (calling back, then removing itself). An opener that
// finishes first just removes it; it then never calls back.
class ProgressTouchDialog : public eng::Layer {
public:
    using TimeoutCallback = std::function<void(ProgressTouchDialog*)>;

    static ProgressTouchDialog* create() { return eng::makeAutoreleased<ProgressTouchDialog>(); }
    bool init() override;
    ~ProgressTouchDialog() override;

    virtual int32_t getTimeoutSeconds() const { return timeoutSeconds; }
    virtual void setTimeoutSeconds(int32_t seconds) { timeoutSeconds = seconds; }
    void setTimeoutCallback(TimeoutCallback callback) { _timeoutCallback = std::move(callback); }
    // Lets touches through again; the spinner stays.
    void removeListener();

    void onEnter() override;
    void onExit() override;

    eng::Sprite* getSpinner() const { return _spinner; }
    float getRemainingTime() const { return _remaining; }

    ProgressTouchDialog() = default;

private:
    void tick(float elapsed);

    eng::EventListenerTouchOneByOne* _listener = nullptr;
    eng::Sprite* _spinner = nullptr;  // a child, not retained
    float _remaining = 0;
    int32_t timeoutSeconds = 10;
    TimeoutCallback _timeoutCallback;
};
