#pragma once

#include "engine/desktop/Application.h"

// Stand-in application of the `game` executable until the game's own application exists: a
// scene of jewel-like sprites that follow and answer touches, and the back key to quit.
class DemoApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
};
