#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

// The dialogs and helpers these screens open but do not own, reached through one place so a
// screen still works (and says so once in the log) while one of them is not in the build.
namespace screen_dialogs {
// The quit dialog of the back key; null when unavailable.
eng::Node* makeQuitGameDialog();
// The settings dialog of the pause button; null when unavailable.
eng::Node* makeSettingDialog();
// The rating prompt's first step; null when unavailable.
eng::Node* makeRateIntercept();
// Whether the rating prompt wants to show now (false when unavailable).
bool rateShouldShow();
// Whether the terms of use still wait for the player's acceptance (false when unavailable).
bool termsNeedShow();
// The terms dialog; `accepted` runs when the player accepts. Null when unavailable.
eng::Node* makeTermsAcceptDialog(std::function<void()> accepted);

// The light sweep across a button.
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
