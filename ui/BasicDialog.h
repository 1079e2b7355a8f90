#pragma once

#include "engine/nodes/Layer.h"

// Base of the dialogs that the opener places at the window centre: the dialog's origin is the
// middle of the screen and its view is laid out around (0, 0). The view is built each time the
// dialog enters the scene, starting with the dimming mask.
class BasicDialog : public eng::Node {
public:
    static constexpr uint8_t kMaskOpacity = 200;

    void onEnter() override;
    // Stops timers and drops every notification this dialog observes.
    void onExit() override;

    // Subclasses call this first.
    virtual void initView();
    virtual BasicDialog* initListeners() { return this; }

    BasicDialog() = default;
};

namespace eng {
class Sprite;
}

// A layer with the mask and a panel picture that pops in. No screen of the game uses it.
class BasicDialogLayer : public eng::Layer {
public:
    static BasicDialogLayer* create() { return eng::makeAutoreleased<BasicDialogLayer>(); }
    bool init() override;
    virtual void initView();
    eng::Sprite* getPanel() const { return _panel; }

    BasicDialogLayer() = default;

protected:
    eng::Sprite* _panel = nullptr;  // a child, not retained
};
