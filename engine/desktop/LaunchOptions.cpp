/*
 * Turns the game's arguments into LaunchOptions and holds the help text. The parser walks the list
 * once, left to right; a flag that needs a value takes the argument after it. The first bad
 * argument ends the parse with false and a message, and what earlier flags stored stays in the
 * options. A repeated flag replaces its earlier value, except --set, which collects.
 */
#include "engine/desktop/LaunchOptions.h"

#include "engine/base/NumberText.h"

namespace eng::desktop {

// args must not include the program's name, which would be refused as an unknown argument. Options
// are not reset first, so flags not given leave the caller's values.
bool parseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i past the value so the loop does not read it as a flag; arg stays bound to the
        // flag itself, so later messages can still name it. The value is taken as it stands, even
        // if it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            // Only noted: parsing goes on, so a bad argument after --help still fails.
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frame") {
            if (!value(v))
                return false;
            auto x = v.find('x');
            long long w = 0, h = 0;
            // "360x720" splits into "360" and "720". The npos test must come first: npos + 1 wraps
            // to 0, so a text without an x, such as "360", would otherwise be read whole as both
            // width and height.
            if (x == std::string::npos || !parseInteger(v.substr(0, x), 16, 8192, w) ||
                !parseInteger(v.substr(x + 1), 16, 8192, h)) {
                error = "--frame wants WIDTHxHEIGHT (16 to 8192), got \"" + v + "\"";
                return false;
            }
            // Stored only after both numbers passed, so a bad size leaves the earlier one
            // complete. The limit of 8192 makes the casts lossless.
            o.frameWidth = int(w);
            o.frameHeight = int(h);
        } else if (arg == "--assets") {
            if (!value(o.assets))
                return false;
        } else if (arg == "--settings") {
            if (!value(v))
                return false;
            // Read into v first because the field is optional: once set, even an empty text counts
            // as given.
            o.settings = v;
        } else if (arg == "--seed") {
            if (!value(v))
                return false;
            // The bounds are those of uint32_t, so the cast below loses nothing. A seed of 0 is a
            // given seed, distinct from no --seed at all.
            if (!parseInteger(v, 0, UINT32_MAX, n)) {
                error = "--seed wants an integer from 0 to 4294967295, got \"" + v + "\"";
                return false;
            }
            o.seed = uint32_t(n);
        } else if (arg == "--clock") {
            if (!value(v))
                return false;
            double epoch = 0;
            // Zero is accepted, a negative time is not.
            if (!parseReal(v, epoch) || epoch < 0) {
                error = "--clock wants seconds since the epoch, got \"" + v + "\"";
                return false;
            }
            o.clock = epoch;
        } else if (arg == "--lang") {
            if (!value(o.language))
                return false;
        } else if (arg == "--country") {
            if (!value(o.country))
                return false;
        } else if (arg == "--host") {
            if (!value(v))
                return false;
            // The field is optional, so "none" is an explicit choice and differs from leaving the
            // flag out. --no-host stores the same value, and whichever host flag comes last wins.
            if (v == "none")
                o.host = jni::HostKind::None;
            else if (v == "fake")
                o.host = jni::HostKind::Fake;
            else if (v == "desktop")
                o.host = jni::HostKind::Desktop;
            else {
                error = "--host is none, fake or desktop, got \"" + v + "\"";
                return false;
            }
        } else if (arg == "--text") {
            if (!value(v))
                return false;
            // Checked before the comparison below, which would otherwise turn a misspelt "jave"
            // into Pango without a word.
            if (v != "pango" && v != "java") {
                error = "--text is pango or java, got \"" + v + "\"";
                return false;
            }
            o.javaText = v == "java";
        } else if (arg == "--no-host") {
            o.host = jni::HostKind::None;
        } else if (arg == "--host-config") {
            if (!value(o.hostConfig))
                return false;
        } else if (arg == "--events") {
            if (!value(o.events))
                return false;
        } else if (arg == "--set") {
            if (!value(v))
                return false;
            SettingPreset preset;
            // The preset parser gets error directly, so no message is made here.
            if (!parseSettingPreset(v, preset, error))
                return false;
            // Presets keep the order of the command line, and a key given twice is kept twice.
            o.presets.push_back(std::move(preset));
        } else if (arg == "--script") {
            if (!value(o.script))
                return false;
        } else if (arg == "--frames") {
            if (!value(v))
                return false;
            // The upper limit fits even a 32-bit long, so the cast is lossless. Zero is accepted
            // and differs from no limit given.
            if (!parseInteger(v, 0, 100000000, n)) {
                error = "--frames wants a count of frames, got \"" + v + "\"";
                return false;
            }
            o.frames = long(n);
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot))
                return false;
        } else if (arg == "--dump-settings") {
            o.dumpSettings = true;
        } else if (arg == "--check-unchanged-frames") {
            o.checkUnchangedFrames = true;
        } else if (arg == "--check-partial-frames") {
            o.checkPartialFrames = true;
        } else if (arg == "--whole-frames") {
            o.wholeFrames = true;
        } else if (arg == "--log") {
            if (!value(o.logFile))
                return false;
        } else {
            // Bare words end here too: the program takes no positional arguments.
            error = "unknown argument \"" + arg + "\" (see --help)";
            return false;
        }
    }
    return true;
}

// Written by hand beside the parser: a new flag needs its line here as well, and the frame size
// quoted as default must match LaunchOptions. The raw string keeps its line breaks and ends with
// one.
std::string launchUsage() {
    return R"(usage: game [flags]
  --headless               no window: off-screen rendering, every frame 1/60 s of game time
  --frame WxH              frame size in pixels (default 360x720)
  --assets DIR             asset tree (default: the build's, found next to the executable)
  --settings FILE          settings store (default: the user's store; in memory when headless)
  --set KEY=TYPE:VALUE     preset a setting; TYPE is int, bool, float, double or string
  --seed N                 seed of the Mersenne Twister and of rand()
  --clock EPOCH_SECONDS    headless "now" at the first frame (default: the real time at start)
  --lang CODE, --country CODE   what the device reports (default: the process locale)
  --host none|fake|desktop, --no-host, --host-config FILE, --events FILE
  --text pango|java        what draws the labels: Pango (default) or the phone's Java side
  --script FILE            headless script: wait S, down X Y, move X Y, up X Y, cancel,
                           key back, screenshot FILE, quit, # comments
  --frames N               stop after N frames
  --screenshot FILE        PNG of the last frame at exit
  --dump-settings          every setting as one JSON object on stdout at exit
  --log FILE               log lines to FILE as well as stderr
  --check-unchanged-frames headless: draw every frame and log any frame reported unchanged
                           whose picture differs from the one before
  --check-partial-frames   headless: draw only what changed, as a window does, and log any
                           frame that differs from the same frame drawn whole
  --whole-frames           in a window, draw every changed frame whole
)";
}

}  // namespace eng::desktop
