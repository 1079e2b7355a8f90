#pragma once

#include <functional>

#include "engine/nodes/Layer.h"

namespace eng {
class Sprite;
}
class MySprite;

// "Start a new game?": the settings dialog's replay asks it once the tutorial is behind the
// player. Yes runs the action its opener set (the restart flow) and closes; no just closes.
class RestartDialog : public eng::Layer {
public:
    using YesAction = std::function<void()>;

    static RestartDialog* create() { return eng::makeAutoreleased<RestartDialog>(); }
    // Without the mask the application is asked to end and nothing is built.
    bool init() override;
    void onYesClick(MySprite* button);
    void onNoClick(MySprite* button);

    void setYesAction(YesAction action) { _yesAction = std::move(action); }
    bool hasYesAction() const { return static_cast<bool>(_yesAction); }
    eng::Sprite* getPanel() const { return _panel; }
    RestartDialog() = default;

private:
    eng::Sprite* _panel = nullptr;  // a child, not retained
    YesAction _yesAction;
    [[maybe_unused]] bool _flag = false;  // part of the dialog's state; nothing reads it yet
};
