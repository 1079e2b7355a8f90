#pragma once

#include "engine/platform/Application.h"

// The application object: fixes the design resolution, asks for the banner and opens the
// splash scene when the launch completes.
class GameApp : public eng::Application {
public:
    // Seeds the C library's generator with the current time in seconds.
    GameApp();

    // Background and foreground keep the platform's default: the frame loop stops and
    // starts again; nothing is saved and sound is not touched.
    bool applicationDidFinishLaunching() override;
};
