#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/SettingPresets.h"
#include "engine/desktop/Host.h"

namespace eng::desktop {

// A setting given as --set KEY=TYPE:VALUE (engine/base/SettingPresets.h).
using eng::parseSettingPreset;
using eng::SettingPreset;

// The flags of the `game` executable.
struct LaunchOptions {
    bool headless = false;
    int frameWidth = 360;
    int frameHeight = 720;
    std::string assets;                   // "" = the build's asset tree next to the executable
    std::optional<std::string> settings;  // settings store file
    std::optional<uint32_t> seed;
    std::optional<double> clock;  // epoch seconds of the headless clock
    std::string language;
    std::string country;
    std::optional<jni::HostKind> host;
    std::string hostConfig;
    std::string events;
    bool javaText = false;  // --text java: labels through the Java side, as on the phone
    std::vector<SettingPreset> presets;
    std::string script;
    std::optional<long> frames;
    std::string screenshot;
    bool dumpSettings = false;
    bool checkUnchangedFrames = false;  // headless: unchanged frames drawn and compared
    bool checkPartialFrames = false;    // headless: frames drawn in part, compared with whole ones
    bool wholeFrames = false;           // every drawn frame drawn whole (no partial redraw)
    std::string logFile;
    bool help = false;
};

// False with `error` naming the bad argument.
bool parseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& options, std::string& error);
std::string launchUsage();

}  // namespace eng::desktop
