#pragma once

#include <functional>

#include "ui/BasicLayer.h"

// The "loading..." overlay the restart flow puts over the game before a full-screen ad: dims
// the window, swallows every touch and runs its start function once, 2 s after it is shown.
// The opener removes it.
class GameLoadingLayer : public BasicLayer {
public:
    static GameLoadingLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setStartCallback(std::function<void()> callback) { startCallback = std::move(callback); }
    const std::function<void()>& getStartCallback() const { return startCallback; }

    static constexpr float kStartDelay = 2.0f;

    GameLoadingLayer() = default;

private:
    std::function<void()> startCallback;
};
