#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ProgressTimer.h"

namespace eng {
class FiniteTimeAction;
}

// A bar that fills a foreground picture over an optional full background picture.
class zekUIProgressBar : public eng::Node {
public:
    // The side the foreground grows from.
    enum eProgressDirection : int32_t {
        LEFT_TO_RIGHT = 0,
        RIGHT_TO_LEFT = 1,
        TOP_TO_BOTTOM = 2,
        BOTTOM_TO_TOP = 3,
    };

    // Either picture may be empty: that layer is then left out.
    static zekUIProgressBar* create(const std::string& foreground, const std::string& background);
    bool init(const std::string& foreground, const std::string& background);

    // Replace a picture (the old timer goes first).
    void setProgress(const std::string& foreground);
    void setProgressBg(const std::string& background);
    void setProgressType(eng::ProgressTimer::Type type);
    void setDirection(eProgressDirection direction);
    eProgressDirection getDirection() const { return _direction; }

    // 0 to 100; ignored without a foreground.
    void setPercentage(float percentage);
    float getPercentage() const;
    // Animates the foreground from where it is (or from `from`) to `to`, then runs `done`.
    void animToVal(float duration, float to, eng::FiniteTimeAction* done = nullptr);
    void animFromValToVal(float duration, float from, float to, eng::FiniteTimeAction* done = nullptr);
    void stopAllActions();

    void setAnchorPoint(const eng::Vec2& anchor) override;
    // Tints the foreground only.
    void setProgressColor(const eng::Color3B& color);

    eng::ProgressTimer* getForeground() const { return _foreground; }
    eng::ProgressTimer* getBackground() const { return _background; }

    zekUIProgressBar() = default;

private:
    eng::ProgressTimer* makeTimer(const std::string& image, int z);
    void applyDirection(eng::ProgressTimer* timer) const;
    void layoutTimers();

    eng::ProgressTimer* _background = nullptr;  // children, not retained
    eng::ProgressTimer* _foreground = nullptr;
    eProgressDirection _direction = LEFT_TO_RIGHT;
};
