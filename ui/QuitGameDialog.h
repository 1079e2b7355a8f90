#pragma once

#include "engine/nodes/Layer.h"

namespace eng {
class Sprite;
}
class MySprite;

// "Quit the game?": the back key's question on the game scene. Quit ends the application,
// play on closes the dialog.
class QuitGameDialog : public eng::Layer {
public:
    static QuitGameDialog* create() { return eng::makeAutoreleased<QuitGameDialog>(); }
    // Without the mask the application is asked to end and nothing is built.
    bool init() override;
    void onQuitClick(MySprite* button);
    void onPlayOnClick(MySprite* button);
    eng::Sprite* getPanel() const { return _panel; }
    QuitGameDialog() = default;

private:
    eng::Sprite* _panel = nullptr;  // a child, not retained
};
