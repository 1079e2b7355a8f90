/*
 * Drives one run of the application from the calls of a phone's GL view and puts things back so
 * that another run can follow. init sets up files, settings, clock, sound and text; surfaceCreated
 * makes the renderer; the first usable surfaceChanged launches the application; drawFrame then
 * moves posted input into the engine's queue and runs one frame. A step that comes too soon
 * returns early on flags left by the earlier ones. Input may be posted from other threads, but it
 * is acted on only inside drawFrame. destroy clears the flags, so the order starts again at init.
 */
#include "engine/phone/PhoneHost.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/UserDefault.h"
#include "engine/input/InputQueue.h"
#include "engine/jni/JavaAudioBackend.h"
#include "engine/jni/JavaTextRasterizer.h"
#include "engine/jni/JniBackend.h"
#include "engine/jni/JniRuntime.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Device.h"
#include "engine/platform/Lifecycle.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace eng::phone {

namespace {

constexpr double kFirstFrameSeconds = 1.0 / 60.0;
constexpr double kLongestFrameSeconds = 0.1;

// Bits of _reported, so each value must stay a distinct power of two. Callers share a bit where
// the mistake is the same: kNoSurface (4) logged by surfaceChanged also silences the line
// drawFrame would give.
enum Mistake : unsigned {
    kInitTwice = 1u << 0,
    kNoInit = 1u << 1,
    kNoSurface = 1u << 2,
    kNoSize = 1u << 3,
    kBadSize = 1u << 4,
    kNotLaunched = 1u << 5,
    kDestroyTwice = 1u << 6,
    kLateReplay = 1u << 7,
};

// The game's clock of a replayed run: `epoch` at frame time 0, then the frame times. The
// Director's own advance is ignored, so a pause moves the clock by the time it lasted, as on
// a phone, and nothing drifts.
class FrameTimeClock : public Clock {
public:
    explicit FrameTimeClock(double epoch) : _epoch(epoch), _now(epoch) {}
    double nowSeconds() const override { return _now; }
    // Computed from the epoch each time instead of adding up steps, so rounding does not pile up:
    // epoch 1000 and 1,500,000,000 ns read as 1001.5.
    void setFrameTime(int64_t nanos) { _now = _epoch + double(nanos) / 1e9; }

private:
    double _epoch;
    double _now;
};

// Borrowed pointer to the clock that Clock::set owns; null when the run has no epoch. It must be
// cleared before another clock is installed, or drawFrame would write to a freed object.
FrameTimeClock* s_frameClock = nullptr;

const char* phaseName(PhoneInput::Event::Type type) {
    switch (type) {
        case PhoneInput::Event::Type::TouchBegan:
            return "began";
        case PhoneInput::Event::Type::TouchMoved:
            return "moved";
        case PhoneInput::Event::Type::TouchEnded:
            return "ended";
        default:
            return "cancelled";
    }
}

// The asset folder to use, and where assets come from for the init line; one line when nothing
// can be read.
std::string chooseAssets(const PhoneConfig& config, std::string& from) {
    FileUtils& files = FileUtils::getInstance();
    // Set even when null, so that choosing a folder does not leave an earlier source in place.
    files.setAssetSource(config.assetSource);
    if (config.assetSource) {
        from = "the Java side's asset source";
        return {};
    }
    from = "\"" + config.assetRoot + "\"";
    // A problem reported by the Java side wins over the folder: with assetProblem set, assetRoot
    // is not even looked at. The error_code form of is_directory keeps a file system error from
    // throwing; it just counts as no folder.
    std::string problem = config.assetProblem;
    std::error_code ec;
    if (problem.empty() && config.assetRoot.empty())
        problem = "no asset source";
    else if (problem.empty() && !std::filesystem::is_directory(config.assetRoot, ec))
        problem = "no asset folder \"" + config.assetRoot + "\"";
    if (problem.empty())
        return config.assetRoot;
    log("PhoneHost::init: %s; every asset reads as missing", problem.c_str());
    from = "none";
    return {};
}

// The Java side's player when its class has every method; otherwise silence, said once.
void chooseSound() {
    if (!jni::getJavaVM())
        return;  // no Java side at all: the engine's own choice
    // Asked before the backend is installed, so a class that lacks a method is found at init and
    // not at the first sound.
    const std::string missing = jni::JavaAudioBackend::firstMissingMethod();
    if (missing.empty()) {
        AudioEngine::useBackend(std::make_unique<jni::JavaAudioBackend>());
        return;
    }
    log("PhoneHost::init: %s has no %s; sounds are silent", jni::JavaAudioBackend::kClass, missing.c_str());
    AudioEngine::useSilentBackend();
}

// Labels through the Java side's canvas when its class has every method; otherwise the blank
// stand-in, said once.
void chooseText() {
    if (!jni::getJavaVM())
        return;
    // Shared because the rasterizer keeps using the same backend that the check below runs on.
    auto backend = std::make_shared<jni::JniBackend>();
    const std::string missing = jni::JavaTextRasterizer::firstMissingMethod(*backend);
    if (missing.empty()) {
        text::setTextRasterizer(std::make_shared<jni::JavaTextRasterizer>(backend));
        return;
    }
    log("PhoneHost::init: %s has no %s; labels are blank", jni::JavaTextRasterizer::kClass, missing.c_str());
    text::setTextRasterizer(nullptr);
}

// A function-local static is built on first use, so the factory can be set while the library
// loads, whatever the order of static initialisers.
AppLifecycle::Factory& applicationFactory() {
    static AppLifecycle::Factory factory;
    return factory;
}

}  // namespace

PhoneHost& PhoneHost::getInstance() {
    // Lives as long as the library: the app's Java side may call at any time.
    static PhoneHost* host = new PhoneHost();
    return *host;
}

void PhoneHost::setApplicationFactory(AppLifecycle::Factory factory) {
    applicationFactory() = std::move(factory);
}

void PhoneHost::reportOnce(unsigned kind, const char* line) {
    if (_reported & kind)
        return;
    // Stays set until init or destroy clears _reported, which is what keeps a mistake repeated
    // every frame to one line.
    _reported |= kind;
    logText(line);
}

AppLifecycle::State PhoneHost::state() const {
    // destroy drops the lifecycle, so after it this reads NotLaunched, not Ended.
    return _lifecycle ? _lifecycle->state() : AppLifecycle::State::NotLaunched;
}

void PhoneHost::setSeed(uint32_t seed) {
    _seed = seed;
    if (_initialised)
        reportOnce(kLateReplay, "PhoneHost: a seed or clock after init applies from the next init");
}

void PhoneHost::setClockEpoch(double epochSeconds) {
    _clockEpoch = epochSeconds;
    if (_initialised)
        reportOnce(kLateReplay, "PhoneHost: a seed or clock after init applies from the next init");
}

void PhoneHost::init(const PhoneConfig& config) {
    if (_initialised) {
        reportOnce(kInitTwice, "PhoneHost::init: called again; the first init stands");
        return;
    }
    _initialised = true;
    _ended = false;
    _reported = 0;
    FileUtils& files = FileUtils::getInstance();
    std::string assetsFrom;
    files.setAssetRoot(chooseAssets(config, assetsFrom));
    files.setWritablePath(config.writablePath);
    // Dropped before the path changes, so that no store opened on an earlier path stays in use.
    UserDefault::destroyInstance();
    if (config.writablePath.empty()) {
        log("PhoneHost::init: no writable folder; settings are kept in memory");
        UserDefault::setStorePath("");
    } else {
        UserDefault::setStorePath(files.getWritablePath() + "settings.db");
    }
    Device::setLanguageCode(config.language.empty() ? std::string("en") : config.language);
    Device::setCountryCode(config.country);
    // Zero, negative and NaN densities all fail the comparison and become 1.
    _density = config.density > 0 ? config.density : 1.0f;
    // -1 means there is no earlier frame to measure from; drawFrame then uses the fixed first
    // step.
    _lastFrameNanos = -1;
    _framesDrawn = 0;
    // For whoever drives the library by hand: every input event as the engine gets it.
    const char* trace = std::getenv("GAME_PHONE_TRACE_INPUT");
    // Only the first character is tested: unset, empty and "0" leave tracing off, and so does
    // "01"; "1" or "yes" turns it on.
    _traceInput = trace && *trace && *trace != '0';
    if (_clockEpoch) {
        auto clock = std::make_unique<FrameTimeClock>(*_clockEpoch);
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        s_frameClock = clock.get();
        Clock::set(std::move(clock));
    }
    // A copy, so the seeding wrapper below belongs to this run alone and the registered factory
    // stays unwrapped. An empty factory is not wrapped, so it reaches AppLifecycle still empty.
    AppLifecycle::Factory factory = applicationFactory();
    if (_seed && factory) {
        // The application object may seed rand() itself: the given seed comes after it.
        factory = [factory, seed = *_seed] {
            std::unique_ptr<Application> app = factory();
            random::seedAll(seed);
            return app;
        };
    }
    _lifecycle = std::make_unique<AppLifecycle>(std::move(factory));
    log("PhoneHost::init: assets %s, writable \"%s\", language \"%s\", country \"%s\", density %.2f",
        assetsFrom.c_str(), config.writablePath.c_str(), config.language.c_str(), config.country.c_str(),
        double(_density));
    chooseSound();
    chooseText();
}

void PhoneHost::surfaceCreated() {
    if (!_initialised) {
        reportOnce(kNoInit, "PhoneHost: a call before init; ignored until init");
        return;
    }
    if (_renderer) {
        // A new context after a lost one: every GL object is made again from its source.
        lifecycle::contextRecreated();
    } else {
        // Made here and not in init, because init may run on the main thread, where the view's GL
        // context is not current. It is kept across lost contexts until destroy.
        _renderer = std::make_unique<Renderer>();
    }
    _surface = true;
}

void PhoneHost::surfaceChanged(int width, int height) {
    if (!_initialised) {
        reportOnce(kNoInit, "PhoneHost: a call before init; ignored until init");
        return;
    }
    if (!_surface) {
        reportOnce(kNoSurface, "PhoneHost: the surface changed before it was created; ignored");
        return;
    }
    if (width <= 0 || height <= 0) {
        reportOnce(kBadSize, "PhoneHost::surfaceChanged: a surface without pixels; ignored");
        return;
    }
    // Set before the launch, so the application already finds the real frame size when it starts.
    // On later size changes this is the only step that takes effect.
    Director::getInstance().getView().setFrameSize(Size(float(width), float(height)));
    if (_lifecycle->state() == AppLifecycle::State::NotLaunched ||
        _lifecycle->state() == AppLifecycle::State::Ended) {
        Director& director = Director::getInstance();
        // Capturing this is fine for the host's lifetime, but _renderer is not as long-lived:
        // destroy has to remove this function before it resets the renderer. The view is read anew
        // on each draw, so a resize shows without setting the function again.
        director.setDrawFunction([this](Scene& scene) {
            const View& view = Director::getInstance().getView();
            _renderer->beginFrame(view.getViewPortRect(), view.getDesignResolutionSize(),
                                  Color4B(0, 0, 0, 255), true, view.getFrameSize());
            scene.visit(*_renderer, AffineTransform::IDENTITY, 0);
            _renderer->endFrame();
        });
        director.setInputPump([] { InputQueue::getInstance().dispatchAll(); });
        // Forgets a pointer still held from before, which would otherwise make the first finger
        // down count as a second one.
        _touch.reset();
        if (!_lifecycle->launch()) {
            log("PhoneHost: the application did not start");
        } else {
            // Opened only once the launch has succeeded; until then post refuses events.
            _input.open();
            // A pause may arrive before the first size. There was no running application to send
            // to the background then, so the remembered flag is applied now.
            if (_paused)
                _lifecycle->enterBackground();
        }
    }
}

bool PhoneHost::drawFrame(int64_t frameTimeNanos) {
    if (!_initialised) {
        reportOnce(kNoInit, "PhoneHost: a call before init; ignored until init");
        return false;
    }
    if (!_surface) {
        reportOnce(kNoSurface, "PhoneHost::drawFrame: no surface yet; the frame is skipped");
        return false;
    }
    const AppLifecycle::State state = _lifecycle->state();
    if (state != AppLifecycle::State::Running && state != AppLifecycle::State::Background) {
        reportOnce(kNotLaunched, "PhoneHost::drawFrame: the surface has no size yet; the frame is skipped");
        return false;
    }
    // Before the frame runs, so that the input pump finds these events in the queue during this
    // same frame.
    deliverInput();
    // The step is clamped at both ends: a gap of 25 ms gives 0.025, one of 500 ms gives 0.1, and a
    // time stamp that goes backwards gives 0. Without an earlier frame the step is 1/60 s.
    double seconds = kFirstFrameSeconds;
    if (_lastFrameNanos >= 0)
        seconds = std::clamp(double(frameTimeNanos - _lastFrameNanos) / 1e9, 0.0, kLongestFrameSeconds);
    _lastFrameNanos = frameTimeNanos;
    // The clock gets the frame time unclamped, and before the frame, so code run by it sees the
    // new time. After a 3 s pause the clock is 3 s on while the step is only 1/60 s.
    if (s_frameClock)
        s_frameClock->setFrameTime(frameTimeNanos);
    _lifecycle->frame(seconds);
    ++_framesDrawn;
    // Read before a possible destroy, which ends the application and takes the Director's draw
    // function away.
    const bool changed = Director::getInstance().didLastFrameChange();
    // Acted on only after frame() has returned, because destroy deletes the lifecycle that was
    // running it.
    if (Director::getInstance().isEndRequested()) {
        log("PhoneHost: the application asked to end");
        destroy();
    }
    return changed;
}

// Works through the batch in posting order. The background state is read once, before the loop,
// and holds for the whole batch.
void PhoneHost::deliverInput() {
    using Type = PhoneInput::Event::Type;
    const bool background = _lifecycle->state() == AppLifecycle::State::Background;
    const View& view = Director::getInstance().getView();
    InputQueue& queue = InputQueue::getInstance();
    const unsigned long long frame = _framesDrawn + 1;  // the one about to run
    for (const PhoneInput::Event& e : _input.take()) {
        // Handled ahead of the background checks, so memory is also dropped while the application
        // is in the background.
        if (e.type == Type::LowMemory) {
            dropUnusedMemory();
            continue;
        }
        if (e.type == Type::Back) {
            if (background)
                continue;
            if (_traceInput)
                log("PhoneHost: frame %llu: back", frame);
            // One back event stands for a whole press: down and up are queued together and reach
            // the engine in the same frame.
            queue.push({InputEvent::Type::KeyDown, 0, Vec2(), KeyCode::BACK});
            queue.push({InputEvent::Type::KeyUp, 0, Vec2(), KeyCode::BACK});
            continue;
        }
        // In the background touches are only followed, so that the next one down still counts.
        if (_touch.accept(e.type, e.pointerId) == SingleTouch::Verdict::Ignore || background)
            continue;
        // Converted now and not when posted, so a touch that waited through a resize uses the view
        // of the frame that handles it.
        const Vec2 point = view.framePointToDesign(e.pixel);
        if (_traceInput)
            log("PhoneHost: frame %llu: touch %s %d at (%.1f, %.1f)", frame, phaseName(e.type), e.pointerId,
                double(point.x), double(point.y));
        switch (e.type) {
            case Type::TouchBegan:
                queue.push({InputEvent::Type::TouchDown, e.pointerId, point, KeyCode::NONE});
                break;
            case Type::TouchMoved:
                queue.push({InputEvent::Type::TouchMove, e.pointerId, point, KeyCode::NONE});
                break;
            case Type::TouchEnded:
                queue.push({InputEvent::Type::TouchUp, e.pointerId, point, KeyCode::NONE});
                break;
            // Only a cancelled touch gets here, as Back and LowMemory have already left the loop
            // body.
            default:
                queue.push({InputEvent::Type::TouchCancel, e.pointerId, point, KeyCode::NONE});
                break;
        }
    }
}

// Reached only through drawFrame, so textures are released on the thread that holds the GL
// context, whichever thread posted the warning.
void PhoneHost::dropUnusedMemory() {
    const size_t textures = TextureCache::getInstance().removeUnusedTextures();
    log("PhoneHost: low memory; dropped %zu unused textures", textures);
}

void PhoneHost::pause() {
    if (!_initialised) {
        reportOnce(kNoInit, "PhoneHost: a call before init; ignored until init");
        return;
    }
    // Remembered as well as passed on, because surfaceChanged needs it if the launch is still to
    // come.
    _paused = true;
    _lifecycle->enterBackground();
}

void PhoneHost::resume() {
    if (!_initialised) {
        reportOnce(kNoInit, "PhoneHost: a call before init; ignored until init");
        return;
    }
    _paused = false;
    // The time spent paused is no frame time.
    _lastFrameNanos = -1;
    _lifecycle->enterForeground();
}

void PhoneHost::destroy() {
    // Tested before _initialised, which is false after destroy too; the other way round, a second
    // destroy would be logged as a call before init.
    if (_ended) {
        reportOnce(kDestroyTwice, "PhoneHost::destroy: the application has already ended; ignored");
        return;
    }
    if (!_initialised) {
        reportOnce(kNoInit, "PhoneHost: a call before init; ignored until init");
        return;
    }
    // First of all, while the renderer, sound, settings and assets are still there for the
    // application to use as it ends.
    if (_lifecycle)
        _lifecycle->end();
    // Drops what is still waiting and refuses later posts, so no event of this run reaches the
    // next one.
    _input.close();
    _touch.reset();
    _touch.forgetMistakes();
    _lifecycle.reset();
    // Must come before _renderer.reset(), since the draw function dereferences the renderer.
    Director::getInstance().setDrawFunction(nullptr);
    Director::getInstance().setInputPump(nullptr);
    AudioEngine::end();
    UserDefault::destroyInstance();
    _renderer.reset();
    if (s_frameClock) {
        // Cleared first, because Clock::set gives up the clock this points to.
        s_frameClock = nullptr;
        Clock::set(std::make_unique<SystemClock>());
    }
    _seed.reset();
    _clockEpoch.reset();
    // The Java side's asset source is let go here, on a thread the JVM knows.
    FileUtils::getInstance().setAssetSource(nullptr);
    FileUtils::getInstance().setAssetRoot("");
    // The next run needs its own surfaceCreated: surfaceChanged and drawFrame are ignored until
    // then.
    _surface = false;
    _paused = false;
    _initialised = false;
    _ended = true;
    _reported = 0;  // the next life reports its own mistakes
    // _framesDrawn is not reset here, so framesDrawn() keeps its last count until the next init.
    log("PhoneHost::destroy: the application ended after %llu frames",
        static_cast<unsigned long long>(_framesDrawn));
}

}  // namespace eng::phone
