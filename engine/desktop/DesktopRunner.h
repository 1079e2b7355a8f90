#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/desktop/LaunchOptions.h"
#include "engine/platform/Application.h"

namespace eng {
class Renderer;
class UserDefault;
}  // namespace eng

namespace eng::desktop {

using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

// The whole life of the `game` executable: flags, settings, clock, seed, host, window or
// headless surface, the application, the frame loop (paced at 60 per second in a window; in a
// headless run every frame is 1/60 s of game time), the script, screenshots and the settings
// dump. `out` gets only --help and --dump-settings; logs go to stderr (and --log).
// Returns the process exit code: 0, 1 when the platform cannot start, 2 for bad flags or script.
int runGame(const std::vector<std::string>& args, const ApplicationFactory& factory, std::ostream& out,
            const std::string& executablePath = "");

// The renderer of the running game (null outside runGame): its counters are the frame's.
Renderer* gameRenderer();

using eng::applySettingPresets;
using eng::settingsToJson;

}  // namespace eng::desktop
