#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

// The dialogs and helpers these screens open but do not own, in one place: what the screens
// need of the kit's dialogs, and nothing more.
namespace screen_dialogs {
// The quit dialog of the back key.
eng::Node* makeQuitGameDialog();
// The settings dialog of the pause button.
eng::Node* makeSettingDialog();
// The rating prompt's first step.
eng::Node* makeRateIntercept();
// Whether the rating prompt wants to show now.
bool rateShouldShow();
// Whether the terms of use still wait for the player's acceptance.
bool termsNeedShow();
// The terms dialog; `accepted` runs when the player accepts.
eng::Node* makeTermsAcceptDialog(std::function<void()> accepted);

// The restart flow's overlay is the game's loading layer (set once by the game scene).
void useGameLoadingLayer();

// The light sweep across a button (the kit's createSlashOnNode).
struct SweepOptions {
    std::string stencilFrame;
    std::string sweepFrame;
    float sweepTime = 0.6f;
    float fadeTime = 0.01f;
    bool repeat = true;
    float pauseTime = 2.0f;
    float startDelay = 0.01f;
    bool useSize = false;
    float width = 0;
    float height = 0;
    float sweepScale = 1;
    float offsetY = 0;
};
void addLightSweep(eng::Node* node, const SweepOptions& options);
}  // namespace screen_dialogs
