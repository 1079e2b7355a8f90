#pragma once

#include "engine/platform/Application.h"

// The application of `platform_demo`: jewel-like sprites, a marker that follows the touch,
// and the back key to quit. Shows the platform working without any game code.
class DemoApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
};
