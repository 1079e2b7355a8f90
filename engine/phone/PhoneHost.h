#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/phone/PhoneInput.h"
#include "engine/platform/AppLifecycle.h"

namespace eng {
class AssetSource;
class Renderer;
}  // namespace eng

namespace eng::phone {

// What the app's Java side hands over once, before anything else.
struct PhoneConfig {
    // Where the assets come from: the Java side's source, asked by name, or else a folder
    // holding the asset tree. Neither: every asset reads as missing.
    std::shared_ptr<AssetSource> assetSource;
    std::string assetRoot;
    // Why the Java side's source is unusable ("the asset source has no read ..."), or "".
    std::string assetProblem;
    std::string writablePath;  // the app's own folder (settings.db lives there); "" = in memory
    std::string language;      // the device's language ("zh", "pt"); "" = English
    std::string country;       // the device's country ("TW"); may be empty
    float density = 1;         // pixels per density-independent pixel
};

// The phone platform: the application's life as the Java side's GL view reports it. The Java
// side calls these on its GL thread (init may come from the main thread before the view
// starts). Calls out of order (no init, init twice, a frame before the surface, anything after
// destroy but init) are ignored with one log line per kind of mistake.
class PhoneHost {
public:
    static PhoneHost& getInstance();
    // The application object the library runs (set by the library's JNI_OnLoad).
    static void setApplicationFactory(AppLifecycle::Factory factory);

    void init(const PhoneConfig& config);
    // For a host that replays a run (the phone host of the tests), set before init: the random
    // generators are seeded with `seed` once the application object exists, as the runner's
    // --seed does; the game's clock reads `epochSeconds` at frame time 0 and then follows the
    // frame times handed to drawFrame, so stepped frames give the same time stamps every run.
    // A value set after init applies from the next init.
    void setSeed(uint32_t seed);
    void setClockEpoch(double epochSeconds);
    // A new GL context: the GL objects of an earlier one are gone.
    void surfaceCreated();
    // The drawable size in pixels; the first one launches the application.
    void surfaceChanged(int width, int height);
    // One frame at `frameTimeNanos` (the Java side's monotonic frame time): the Director
    // advances by the time since the last frame (at most 0.1 s; the first frame 1/60 s), after
    // the input posted since the last frame is handed to the engine. True when the frame's
    // picture changed (a render-when-dirty view then has something new to show).
    bool drawFrame(int64_t frameTimeNanos);
    // From any thread (the UI thread's touches, back key and low-memory warning): queued for
    // the next frame, in order. Refused, with one log line, while the application is not running.
    void post(const PhoneInput::Event& event) { _input.post(event); }
    void pause();
    void resume();
    // The activity is going away: the application ends and the settings store closes. A later
    // init starts over (the process, and this library, may outlive the activity).
    void destroy();

    bool isInitialised() const { return _initialised; }
    bool hasSurface() const { return _surface; }
    AppLifecycle::State state() const;
    float density() const { return _density; }
    // Frames drawn since init.
    uint64_t framesDrawn() const { return _framesDrawn; }

private:
    PhoneHost() = default;
    // One line per kind of mistake; `kind` is a bit of _reported.
    void reportOnce(unsigned kind, const char* line);
    // On the frame thread: the posted input into the engine's queue, or dropped in the background.
    void deliverInput();
    void dropUnusedMemory();

    bool _initialised = false;
    bool _ended = false;  // destroyed, and no init since
    bool _surface = false;
    bool _paused = false;
    bool _traceInput = false;
    std::optional<uint32_t> _seed;
    std::optional<double> _clockEpoch;  // GAME_PHONE_TRACE_INPUT: log each input event the engine gets
    float _density = 1;
    int64_t _lastFrameNanos = -1;
    uint64_t _framesDrawn = 0;
    unsigned _reported = 0;
    std::unique_ptr<AppLifecycle> _lifecycle;
    std::unique_ptr<Renderer> _renderer;
    PhoneInput _input;
    SingleTouch _touch;
};

}  // namespace eng::phone
