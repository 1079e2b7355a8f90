#include "engine/desktop/DesktopRunner.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Redraw.h"
#include "engine/base/UserDefault.h"
#include "engine/desktop/EarlyGLContext.h"
#include "engine/desktop/GLContext.h"
#include "engine/desktop/Host.h"
#include "engine/desktop/JavaText.h"
#include "engine/desktop/PangoTextRasterizer.h"
#include "engine/desktop/RasterThreads.h"
#include "engine/desktop/Script.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Device.h"
#include "engine/platform/Lifecycle.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace eng::desktop {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr long kDefaultHeadlessFrames = 600;
constexpr int kMouseTouchId = 0;

Renderer* s_renderer = nullptr;

// Headless game time: the epoch plus whole frames of exactly 1/60 s. The Director hands the
// frame time over as a float; adding that up would drift by a millisecond a day.
class FrameClock : public ManualClock {
public:
    explicit FrameClock(double epoch) : ManualClock(epoch), _epoch(epoch) {}
    void advance(double seconds) override {
        if (std::fabs(seconds - kFrameSeconds) < 1e-6)
            ++_frames;
        else
            _other += seconds;
        setNow(_epoch + double(_frames) / 60.0 + _other);
    }

private:
    double _epoch;
    int64_t _frames = 0;
    double _other = 0;
};

std::string defaultAssetRoot(const std::string& executablePath) {
    namespace fs = std::filesystem;
    if (!executablePath.empty()) {
        std::error_code ec;
        fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
        fs::path beside = exe.parent_path().parent_path() / "assets";
        if (!ec && fs::is_directory(beside, ec))
            return beside.string();
    }
    return GAME_ASSET_DIR;
}

KeyCode keyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::BACK;
        case SDLK_MENU:
            return KeyCode::MENU;
        case SDLK_RETURN:
            return KeyCode::ENTER;
        case SDLK_SPACE:
            return KeyCode::SPACE;
        default:
            return KeyCode::NONE;
    }
}

// The frame loop of one run.
class Runner {
public:
    explicit Runner(const LaunchOptions& options) : _options(options) {}

    int run(const std::vector<ScriptCommand>& script) {
        auto& director = Director::getInstance();
        director.setInputPump([] { InputQueue::getInstance().dispatchAll(); });
        director.setDrawFunction([this](Scene& scene) { drawScene(scene); });
        director.setDrawUnchangedFrames(_options.checkUnchangedFrames);
        // Only what changed is drawn where the picture stays between frames: a window that
        // keeps its back buffer, or headless when checked against whole frames.
        const bool partial = _options.headless
                                 ? _options.checkPartialFrames
                                 : !_options.wholeFrames && GLContext::getInstance().preservesPicture();
        _renderer.setPartialRedraw(partial);
        _last = std::chrono::steady_clock::now();
        _nextFrame = _last;
        size_t next = 0;
        long waitLeft = 0;
        const bool scripted = !_options.script.empty();
        const long limit = _options.frames                    ? *_options.frames
                           : (_options.headless && !scripted) ? kDefaultHeadlessFrames
                                                              : -1;
        if (_options.headless && !scripted && !_options.frames)
            log("game: headless run without --script or --frames: stopping after %ld frames", limit);
        while (!director.isEndRequested() && !_closed) {
            if (limit >= 0 && _frames >= limit)
                break;
            bool quit = false;
            while (waitLeft == 0 && next < script.size() && !quit) {
                const ScriptCommand& c = script[next++];
                switch (c.kind) {
                    case ScriptCommand::Kind::Wait:
                        waitLeft = c.frames;
                        break;
                    case ScriptCommand::Kind::Down:
                        push(InputEvent::Type::TouchDown, c.point);
                        break;
                    case ScriptCommand::Kind::Move:
                        push(InputEvent::Type::TouchMove, c.point);
                        break;
                    case ScriptCommand::Kind::Up:
                        push(InputEvent::Type::TouchUp, c.point);
                        break;
                    case ScriptCommand::Kind::Cancel:
                        push(InputEvent::Type::TouchCancel, Vec2());
                        break;
                    case ScriptCommand::Kind::KeyBack:
                        pushKey(KeyCode::BACK);
                        break;
                    case ScriptCommand::Kind::Screenshot:
                        screenshot(c.file);
                        break;
                    case ScriptCommand::Kind::Quit:
                        quit = true;
                        break;
                    case ScriptCommand::Kind::Pause:
                        pauseFor(c.seconds, c.loseContext);
                        break;
                    case ScriptCommand::Kind::LoseContext:
                        loseContext();
                        break;
                }
            }
            if (quit)
                break;
            if (scripted && next >= script.size() && waitLeft == 0 && limit < 0) {
                // The script is over: its last input still gets its frame.
                if (InputQueue::getInstance().size())
                    frame();
                break;
            }
            frame();
            if (waitLeft > 0)
                --waitLeft;
        }
        if (!_options.screenshot.empty())
            screenshot(_options.screenshot);
        if (_options.checkPartialFrames)
            log("game: %ld frames checked against whole ones (%ld drawn in part, %ld not drawn), %ld "
                "differed",
                _partialChecked, _partialRegions, _partialNothing, _partialDiffered);
        if (_options.checkUnchangedFrames) {
            log("game: %ld unchanged frames checked, %ld differed", _unchangedChecked, _unchangedDiffered);
            director.setDrawUnchangedFrames(false);
        }
        return 0;
    }

    long frames() const { return _frames; }

private:
    void push(InputEvent::Type type, const Vec2& point) {
        InputQueue::getInstance().push({type, kMouseTouchId, point, KeyCode::NONE});
    }
    void pushKey(KeyCode key) {
        InputQueue::getInstance().push({InputEvent::Type::KeyDown, 0, Vec2(), key});
        InputQueue::getInstance().push({InputEvent::Type::KeyUp, 0, Vec2(), key});
    }

    void drawScene(Scene& scene) {
        const View& view = Director::getInstance().getView();
        const bool checked = _options.checkPartialFrames && bindTarget(_partialTarget);
        _renderer.beginFrame(view.getViewPortRect(), view.getDesignResolutionSize(), Color4B(0, 0, 0, 255),
                             true, GLContext::getInstance().drawableSize());
        scene.visit(_renderer, AffineTransform::IDENTITY, 0);
        _renderer.endFrame();
        if (checked)
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Binds `target`, made at the drawable's size first. False when no target can be made.
    bool bindTarget(std::unique_ptr<FrameBuffer>& target) {
        const Size size = GLContext::getInstance().drawableSize();
        const int w = int(size.width), h = int(size.height);
        if (!target || target->width() != w || target->height() != h) {
            target = std::make_unique<FrameBuffer>();
            if (&target == &_partialTarget)
                _renderer.forgetKeptPicture();
            if (!target->create(w, h)) {
                target.reset();
                return false;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
        return true;
    }

    // The frame just drawn in part must equal the same frame drawn whole. Both are drawn into
    // targets of the same kind (a window's surface and a texture round some blends differently
    // by one step), the whole one by a renderer of its own, so that the partial picture builds
    // on itself only.
    void checkPartial(bool changed) {
        Scene* scene = Director::getInstance().getRunningScene();
        if (!changed || !scene || !_partialTarget)
            return;
        const Size size = GLContext::getInstance().drawableSize();
        const int w = int(size.width), h = int(size.height);
        glBindFramebuffer(GL_FRAMEBUFFER, _partialTarget->framebuffer());
        Image partial = readFramebufferPixels(0, 0, w, h);
        if (!bindTarget(_wholeTarget))
            return;
        const View& view = Director::getInstance().getView();
        _wholeRenderer.beginFrame(view.getViewPortRect(), view.getDesignResolutionSize(),
                                  Color4B(0, 0, 0, 255), true, size);
        scene->visit(_wholeRenderer, AffineTransform::IDENTITY, 0);
        _wholeRenderer.endFrame();
        Image whole = readFramebufferPixels(0, 0, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ++_partialChecked;
        const FrameDamage::Kind kind = _renderer.getLastFrameDamage().kind;
        _partialRegions += kind == FrameDamage::Kind::Region;
        _partialNothing += kind == FrameDamage::Kind::Nothing;
        if (partial.pixels != whole.pixels) {
            ++_partialDiffered;
            PixelRect differs;  // rows of the images run top to bottom
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const size_t at = (size_t(y) * w + x) * 4;
                    if (!std::equal(&partial.pixels[at], &partial.pixels[at] + 4, &whole.pixels[at]))
                        differs.unite({x, h - 1 - y, x + 1, h - y});
                }
            }
            const PixelRect& drawn = _renderer.getLastFrameDamage().rect;
            log("game: frame %ld drawn in part differs from the same frame drawn whole in (%d, %d)-(%d, %d); "
                "drawn: %s (%d, %d)-(%d, %d)",
                _frames, differs.x0, differs.y0, differs.x1, differs.y1,
                kind == FrameDamage::Kind::Region  ? "in part"
                : kind == FrameDamage::Kind::Whole ? "whole"
                                                   : "nothing",
                drawn.x0, drawn.y0, drawn.x1, drawn.y1);
        }
    }

    // The app in the background for `seconds` of wall time, as a phone pauses it: no frame
    // runs, and the frame after it is handed the whole wall time since the last one (as a
    // platform that measures frames hands it), which the Director must not count.
    void pauseFor(double seconds, bool withContextLoss) {
        lifecycle::pause();
        if (_options.headless)
            Clock::get().advance(seconds);  // the wall clock moves on meanwhile
        else
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        _pausedSeconds += seconds;
        if (withContextLoss) {
            _renderer.forgetKeptPicture();
            if (!GLContext::getInstance().replaceContext())
                return;
        }
        lifecycle::resume();
        if (withContextLoss)
            lifecycle::contextRecreated();
    }

    // The GL context goes at once, with nothing saved (render targets come back transparent).
    void loseContext() {
        _renderer.forgetKeptPicture();
        std::string error;
        if (!GLContext::getInstance().replaceContext(&error)) {
            log("game: %s", error.c_str());
            return;
        }
        lifecycle::contextRecreated();
    }

    void frame() {
        auto& director = Director::getInstance();
        double dt = kFrameSeconds + _pausedSeconds;
        _pausedSeconds = 0;
        // Headless there is no real input, but events posted to SDL (by tests) still arrive.
        pollEvents();
        if (!_options.headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(0.1, std::chrono::duration<double>(now - _last).count());
            _last = now;
        }
        // A frame where nothing visible changed is neither drawn nor shown: the window keeps
        // the last picture, and an idle screen costs almost nothing.
        const bool changed = director.mainLoop(float(dt));
        ++_frames;
        if (_options.checkUnchangedFrames)
            checkUnchanged(changed);
        if (_options.checkPartialFrames)
            checkPartial(changed);
        if (_options.headless) {
            // Nothing presents an off-screen frame, so nothing would hand it to the GL; Mesa's
            // software renderer then keeps every frame's commands queued (about 0.4 MB a frame).
            glFlush();
            return;
        }
        // A frame that drew nothing (its picture equals the kept one) is not shown either.
        if (changed)
            GLContext::getInstance().swapBuffers(_renderer.getLastFrameDamage());
        if (_frames == 1 && _afterFirstFrame)
            _afterFirstFrame();
        pace();
    }

    // Every frame is drawn (see run); one the Director reported unchanged must show exactly
    // the picture of the frame before it.
    void checkUnchanged(bool changed) {
        if (!Director::getInstance().getRunningScene())
            return;
        const Size size = GLContext::getInstance().drawableSize();
        Image image = readFramebufferPixels(0, 0, int(size.width), int(size.height));
        uint64_t hash = 1469598103934665603ull;  // FNV-1a
        for (uint8_t byte : image.pixels)
            hash = (hash ^ byte) * 1099511628211ull;
        if (!changed && _lastHash) {
            ++_unchangedChecked;
            if (hash != *_lastHash) {
                ++_unchangedDiffered;
                log("game: frame %ld was reported unchanged but its picture changed", _frames);
            }
        }
        _lastHash = hash;
    }

    // Vsync usually blocks in the swap; without it (or while stopped) sleep out the frame.
    void pace() {
        using Clock = std::chrono::steady_clock;
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
        auto now = Clock::now();
        if (!Director::getInstance().isAnimating()) {
            // Stopped in the background: look at the window ten times a second.
            _nextFrame = now + std::chrono::milliseconds(100);
        } else {
            // A fixed schedule keeps 60 frames a second on average; after a stall, start again.
            _nextFrame += period;
            if (_nextFrame < now)
                _nextFrame = now;
        }
        std::this_thread::sleep_until(_nextFrame);
    }

    Vec2 toDesign(float windowX, float windowY) const {
        SDL_Window* window = GLContext::getInstance().window();
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        Size drawable = GLContext::getInstance().drawableSize();
        float px = windowX * drawable.width / float(std::max(1, ww));
        float py = windowY * drawable.height / float(std::max(1, wh));
        return Director::getInstance().getView().framePointToDesign(Vec2(px, py));
    }

    void pollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    _closed = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !_background) {
                        _background = true;
                        lifecycle::pause();
                    } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                               _background) {
                        _background = false;
                        lifecycle::resume();
                    } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                        _closed = true;
                    }
                    // What the window showed may be gone (uncovered, resized, restored).
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        e.window.event == SDL_WINDOWEVENT_RESTORED ||
                        e.window.event == SDL_WINDOWEVENT_SHOWN) {
                        Redraw::request();
                        _renderer.forgetKeptPicture();
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        push(InputEvent::Type::TouchDown, toDesign(float(e.button.x), float(e.button.y)));
                    break;
                case SDL_MOUSEMOTION:
                    if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                        push(InputEvent::Type::TouchMove, toDesign(float(e.motion.x), float(e.motion.y)));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        push(InputEvent::Type::TouchUp, toDesign(float(e.button.x), float(e.button.y)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    fingerEvent(e.tfinger, e.type);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    KeyCode key = keyFromSdl(e.key.keysym.sym);
                    if (key != KeyCode::NONE && !e.key.repeat)
                        InputQueue::getInstance().push(
                            {e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, 0,
                             Vec2(), key});
                    break;
                }
                default:
                    break;
            }
        }
    }

    // Real touch screens: only the first finger down counts until it lifts.
    void fingerEvent(const SDL_TouchFingerEvent& f, Uint32 type) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(GLContext::getInstance().window(), &ww, &wh);
        Vec2 point = toDesign(f.x * float(ww), f.y * float(wh));
        if (type == SDL_FINGERDOWN) {
            if (_finger)
                return;
            _finger = f.fingerId;
            push(InputEvent::Type::TouchDown, point);
        } else if (_finger && *_finger == f.fingerId) {
            push(type == SDL_FINGERUP ? InputEvent::Type::TouchUp : InputEvent::Type::TouchMove, point);
            if (type == SDL_FINGERUP)
                _finger.reset();
        }
    }

    // Draws the current state into the back buffer and writes it as a PNG.
    void screenshot(const std::string& file) {
        Scene* scene = Director::getInstance().getRunningScene();
        Size size = GLContext::getInstance().drawableSize();
        if (scene)
            drawScene(*scene);
        if (_options.checkPartialFrames && _partialTarget)
            glBindFramebuffer(GL_FRAMEBUFFER, _partialTarget->framebuffer());
        Image image = readFramebufferPixels(0, 0, int(size.width), int(size.height));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (scene && !_options.headless)  // what it drew is the window's picture now
            GLContext::getInstance().swapBuffers(_renderer.getLastFrameDamage());
        for (size_t i = 3; i < image.pixels.size(); i += 4)
            image.pixels[i] = 255;  // the screen is opaque
        image.premultiplied = false;
        if (!image.savePNG(file))
            log("game: cannot write the screenshot \"%s\"", file.c_str());
        else
            log("game: screenshot \"%s\" after %ld frames", file.c_str(), _frames);
    }

    const LaunchOptions& _options;
    Renderer _renderer;
    // --check-partial-frames: the kept picture, and the same frames drawn whole
    std::unique_ptr<FrameBuffer> _partialTarget;
    Renderer _wholeRenderer;
    std::unique_ptr<FrameBuffer> _wholeTarget;
    long _partialChecked = 0;
    long _partialRegions = 0;
    long _partialNothing = 0;
    long _partialDiffered = 0;
    long _frames = 0;
    std::optional<uint64_t> _lastHash;
    long _unchangedChecked = 0;
    long _unchangedDiffered = 0;
    double _pausedSeconds = 0;
    bool _closed = false;
    bool _background = false;
    std::optional<SDL_FingerID> _finger;
    std::chrono::steady_clock::time_point _last;
    std::chrono::steady_clock::time_point _nextFrame;

public:
    Renderer& renderer() { return _renderer; }
    // Called once the first frame in a window is shown.
    void setAfterFirstFrame(std::function<void()> call) { _afterFirstFrame = std::move(call); }

private:
    std::function<void()> _afterFirstFrame;
};

bool readScript(const std::string& file, std::vector<ScriptCommand>& script) {
    if (file.empty())
        return true;
    std::string text;
    std::string error;
    if (!readBoundedFile(file, kMaxCommandFileBytes, text, error)) {
        log("game: the script: %s", error.c_str());
        return false;
    }
    if (!parseScript(text, script, error)) {
        log("game: %s: %s", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

Renderer* gameRenderer() {
    return s_renderer;
}

int runGame(const std::vector<std::string>& args, const ApplicationFactory& factory, std::ostream& out,
            const std::string& executablePath) {
    LaunchOptions options;
    std::string error;
    if (!parseLaunchOptions(args, options, error)) {
        log("game: %s", error.c_str());
        return 2;
    }
    if (options.help) {
        out << launchUsage();
        return 0;
    }
    if (!options.logFile.empty() && !logging::setFile(options.logFile))
        log("game: cannot open the log file \"%s\"", options.logFile.c_str());
    std::vector<ScriptCommand> script;
    if (!readScript(options.script, script))
        return 2;
    // The hosts read it themselves once they start (the desktop one in Java); a file they could
    // not read whole ends the run here, before anything starts.
    if (!options.hostConfig.empty()) {
        std::string text;
        if (!readBoundedFile(options.hostConfig, kMaxCommandFileBytes, text, error)) {
            log("game: the host config: %s", error.c_str());
            return 2;
        }
    }

    // The window's context is made from here on, on a worker, with the renderer's programs
    // compiled and drawn once in it, while settings, the application and SDL's video start: the
    // driver's first-use costs leave the first frame.
    chooseRasterThreads(options.frameWidth, options.frameHeight);  // before any GL driver starts
    // The picture decoders are made first and start once the worker has made the context: a
    // thread made while the worker's loader maps Mesa's driver waits for it (20-30 ms on the main
    // thread), and decoding beside the driver's load and the context's making (both CPU-bound,
    // about 50 ms) made them 10-25 ms longer. The splash's pictures are still decoded before its
    // first frame.
    std::optional<EarlyGLContext> early;
    if (!options.headless) {
        TextureCache& textures = TextureCache::getInstance();
        textures.holdDecoding();
        early.emplace(true, [&textures] { textures.resumeDecoding(); });
    }

    jni::HostOptions host;
    host.kind = options.host ? *options.host
                             : (!options.headless && jni::isDesktopHostAvailable() ? jni::HostKind::Desktop
                                                                                   : jni::HostKind::None);
    host.configFile = options.hostConfig;
    host.eventsFile = options.events;
    host.country = options.country;
    // The JVM starts while the window opens; the host itself starts once both are up.
    jni::prepareHost(host);

    // SDL's video starts beside the worker too, before the settings store and the application:
    // started later, it waited for the driver's load (its D-Bus library's dlopen) and then ran
    // beside the rest of eglInitialize, which it slowed (performance.md, "Cold start").
    if (early)
        GLContext::getInstance().startVideo();

    FileUtils::getInstance().setAssetRoot(options.assets.empty() ? defaultAssetRoot(executablePath)
                                                                 : options.assets);
    // Headless runs keep settings in memory unless told where: they never touch the player's.
    UserDefault::destroyInstance();
    if (options.settings)
        UserDefault::setStorePath(*options.settings);
    else if (options.headless)
        UserDefault::setStorePath("");
    applySettingPresets(UserDefault::getInstance(), options.presets);
    // The game clock first: the application may read it as soon as it exists.
    if (options.headless) {
        double epoch = options.clock ? *options.clock : SystemClock().nowSeconds();
        Clock::set(std::make_unique<FrameClock>(epoch));
    } else if (options.clock) {
        log("game: --clock applies to headless runs; the window uses the real clock");
    }
    Device::setLanguageCode(options.language);
    Device::setCountryCode(options.country);
    if (options.headless)
        AudioEngine::useSilentBackend();

    // The application object comes to life before the seeds are applied: it may seed rand()
    // from the clock itself, and --seed must win.
    std::unique_ptr<Application> app = factory ? factory() : nullptr;
    if (!app) {
        log("game: no application to run");
        jni::stopHost();
        return 1;
    }
    if (options.seed)
        random::seedAll(*options.seed);

    GLContext::Options window;
    window.width = options.frameWidth;
    window.height = options.frameHeight;
    window.headless = options.headless;
    window.early = early ? &*early : nullptr;
    window.takeContextLater = true;
    auto& context = GLContext::getInstance();
    if (!context.open(window, &error)) {
        log("game: %s", error.c_str());
        jni::stopHost();
        return 1;
    }
    if (host.kind != jni::HostKind::None)
        jni::startHost(host);
    const bool javaText = options.javaText && useJavaText();
    Director::getInstance().getView().setFrameSize(context.drawableSize());
    EventDispatcher::getInstance().attachToDirector();

    int code = 0;
    long frames = 0;
    {
        Runner runner(options);
        s_renderer = &runner.renderer();
        // The application starts (its scenes made, no GL yet) while the context made ahead
        // finishes its warm-up on the worker; the window takes it before the first frame. The
        // pictures it asks for ahead (the splash's load list, needed from its seventh frame on)
        // decode once the first frame is shown: beside the warm-up and that frame they slowed
        // both. Those asked for before (the splash's own) go on decoding.
        TextureCache& textures = TextureCache::getInstance();
        if (!options.headless) {
            textures.holdDecoding();
            runner.setAfterFirstFrame([&textures] { textures.resumeDecoding(); });
        }
        const bool launched = app->applicationDidFinishLaunching();
        // The window's first events (mapped, shown, exposed: a few trips to the X server) are
        // fetched meanwhile too; they stay queued for the first frame, as they would have.
        if (!options.headless)
            SDL_PumpEvents();
        const bool contextReady = context.finishOpening(&error);
        if (!launched) {
            log("game: the application did not start");
            code = 1;
        } else if (!contextReady) {
            log("game: %s", error.c_str());
            code = 1;
        } else {
            // The sound library loads while the first frames draw, before any sound is asked
            // for; not earlier, where its load would hold up the threads the launch starts.
            if (!options.headless)
                AudioEngine::loadLibraryAhead();
            code = runner.run(script);
            frames = runner.frames();
        }
        if (options.dumpSettings)
            out << settingsToJson(UserDefault::getInstance()) << std::endl;
        Director::getInstance().reset();
        lifecycle::reset();
        // A run may end while pictures are still decoding ahead: the workers finish first.
        textures.resumeDecoding();
        textures.discardPrefetched();
        Director::getInstance().setDrawFunction(nullptr);
        Director::getInstance().setInputPump(nullptr);
        EventDispatcher::getInstance().removeAllEventListeners();
        InputQueue::getInstance().clear();
        AutoreleasePool::getInstance().clear();
        s_renderer = nullptr;
        app.reset();
    }
    if (javaText)
        text::setTextRasterizer(std::make_shared<text::PangoTextRasterizer>());
    log("game: ended after %ld frames", frames);
    jni::stopHost();
    AudioEngine::end();
    // The GL context stays for the rest of the process (see GLContext::open).
    UserDefault::destroyInstance();
    if (options.headless)
        Clock::set(std::make_unique<SystemClock>());
    return code;
}

}  // namespace eng::desktop
