// The game scene's cost: the frame thread's own CPU time (CLOCK_THREAD_CPUTIME_ID: update plus
// draw submission; llvmpipe's rasteriser threads are not counted) of one frame in the middle of
// a two-row clear, and the whole-process cold start of the `game` executable to an interactive
// board, without a host and with the desktop host, headless and in a window.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "board/GameLayerData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "engine/desktop/GLContext.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/ResInfo.h"
#include "flow/SceneManager.h"

using namespace eng;

// Every allocation of the process while counting is on (the game library's too: its calls of
// operator new bind to these).
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// GCC takes the replacements' free for a mismatch with new (they are the pair).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
// The frame thread's CPU time spent in the draw function of the measured frame.
double& drawSeconds() {
    static double seconds = 0;
    return seconds;
}

// Two blocks stacked in the last column drop into two rows' gaps when the block under them
// moves aside (the same board as the praise picture's golden).
const char* const kClearBoard =
    "1234;4&1&0&0&4&0,3&2&0&4&7&0,4&3&1&0&4&0,3&4&1&4&7&0,2&5&2&6&8&0,1&6&3&7&8&0,1&1&4&7&8&0;"
    "2&1&-1&0&2&0,2&2&-1&4&6&0;0";

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Stage {
    FrameBuffer target;
    Renderer renderer;
    bool ready = false;

    bool setUp(benchmark::State& state) {
        if (ready)
            return true;
        std::string error;
        if (!desktop::GLContext::getInstance().ensureOffscreen(&error) || !target.create(720, 1280)) {
            state.SkipWithError(("no GL: " + error).c_str());
            return false;
        }
        FileUtils::getInstance().setAssetRoot(GAME_ASSET_DIR);
        logging::setStderrEnabled(false);
        AudioEngine::useSilentBackend();
        Director& director = Director::getInstance();
        director.reset();
        director.getView().setFrameSize(Size(720, 1280));
        GameConfig::setDesignDeviceSize(Size(720, 1280));
        GameConfig::getInstance();
        GameConfig::adpativeScreen();
        for (const ResInfo& entry : startupLoadList())
            loadResource(entry);
        ready = true;
        return true;
    }

    void bindDraw() {
        Director::getInstance().setDrawFunction([this](Scene& scene) {
            const double start = threadSeconds();
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
            renderer.beginFrame(Rect(0, 0, 720, 1280), Size(720, 1280), Color4B(0, 0, 0, 255), true,
                                Size(720, 1280));
            scene.visit(renderer, AffineTransform::IDENTITY, 0);
            renderer.endFrame();
            drawSeconds() += threadSeconds() - start;
        });
    }
};

Stage& stage() {
    static Stage s;
    return s;
}

void frames(int n) {
    for (int i = 0; i < n; ++i) {
        Director::getInstance().mainLoop(1.0f / 60);
        glFinish();
    }
}

// A fresh game scene on the clear board, advanced to the middle of the clear.
void toMidClear() {
    Director& director = Director::getInstance();
    director.reset();
    director.getView().setFrameSize(Size(720, 1280));
    GameConfig::adpativeScreen();
    EventDispatcher::getInstance().attachToDirector();
    stage().bindDraw();
    Clock::set(std::make_unique<ManualClock>(1767000000.0));
    UserDefault::setStorePath("");
    UserDefault::destroyInstance();
    GameData::destroyInstance();
    GameLayerData::purgeInstance();
    UserDefault::getInstance().setBoolForKey("toturialGuided", true);
    UserDefault::getInstance().setStringForKey("gameInfo", kClearBoard);
    GameLayerData::getInstance()->loadGameInfo();
    SceneManager::getInstance()->replaceScene("GameLayer");
    frames(60);
    // Row 2's two-wide block (columns 6 and 7), one column to the left.
    const Vec2 start(48 + 7 * 78, 250 + 2 * 78 + 39);
    EventDispatcher& input = EventDispatcher::getInstance();
    input.touchBegan(0, start);
    input.touchMoved(0, start + Vec2(-78, 0));
    input.touchEnded(0, start + Vec2(-78, 0));
    frames(6 + 12 + 8 + 30);
}

void BM_GameSceneMidClearFrame(benchmark::State& state) {
    if (!stage().setUp(state))
        return;
    double drawTotal = 0;
    for (auto _ : state) {
        toMidClear();
        drawSeconds() = 0;
        const double before = threadSeconds();
        Director::getInstance().mainLoop(1.0f / 60);
        const double cpu = threadSeconds() - before;
        glFinish();
        state.SetIterationTime(cpu);
        drawTotal += drawSeconds();
    }
    state.counters["draw_ms"] = drawTotal * 1000 / double(state.iterations());
    state.counters["drawCalls"] = double(stage().renderer.getLastFrameStats().drawCalls);
    Director::getInstance().reset();
}
BENCHMARK(BM_GameSceneMidClearFrame)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// Allocations (operator new) per frame of a running game scene: frames 1 to 30 of the clear
// (particles, the praise armature, the score counting up, falling blocks) and 60 frames of the
// board some seconds later.
void BM_GameSceneAllocationsPerFrame(benchmark::State& state) {
    if (!stage().setUp(state))
        return;
    long clearing = 0, later = 0;
    for (auto _ : state) {
        toMidClear();
        g_allocations = 0;
        g_counting = true;
        frames(30);
        g_counting = false;
        clearing += g_allocations.exchange(0);
        frames(300);
        g_counting = true;
        frames(60);
        g_counting = false;
        later += g_allocations.exchange(0);
    }
    const double n = double(state.iterations());
    state.counters["clearing_allocs_per_frame"] = double(clearing) / (30 * n);
    state.counters["board_allocs_per_frame"] = double(later) / (60 * n);
    Director::getInstance().reset();
}
BENCHMARK(BM_GameSceneAllocationsPerFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

// Whether the desktop host comes up headless (a missing jar makes every Java call a default).
bool hostRuns() {
    const std::string probe = std::string("'") + GAME_BINARY_DIR +
                              "/bin/game' --headless --frames 1 --host desktop 2>&1 | grep -q 'is missing'";
    return std::system(probe.c_str()) != 0;
}

// Whole process: launch, the splash's 84 entries one per frame, the game scene with a saved
// board taking touches (frame 93), exit. Headless frames are not paced, so this is the cost
// on top of the splash's own pacing of about 85 frames.
void BM_ColdStartToInteractiveBoard(benchmark::State& state, const char* host) {
    const std::string command =
        std::string("'") + GAME_BINARY_DIR + "/bin/game' --headless --frames 93 --host " + host +
        " --set toturialGuided=bool:true --set 'gameInfo=string:" + kClearBoard + "' > /dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError("the game did not run");
            return;
        }
        if (std::string(host) == "desktop" && !hostRuns()) {
            state.SkipWithError("the desktop host did not start (no JDK or no host.jar)");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK_CAPTURE(BM_ColdStartToInteractiveBoard, host_none, "none")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdStartToInteractiveBoard, host_desktop, "desktop")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
// Milliseconds from launching `command` (stderr into the pipe) to its first line holding
// `marker`; negative when it fails or never writes it.
double millisecondsToLine(const std::string& command, const char* marker) {
    const auto start = std::chrono::steady_clock::now();
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return -1;
    std::optional<std::chrono::steady_clock::time_point> seen;
    char line[4096];
    while (std::fgets(line, sizeof line, out))
        if (!seen && std::strstr(line, marker))
            seen = std::chrono::steady_clock::now();
    const int status = pclose(out);
    if (status != 0 || !seen)
        return -1;
    return std::chrono::duration<double, std::milli>(*seen - start).count();
}

bool hasDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        return true;
    state.SkipWithError("no display (DISPLAY or WAYLAND_DISPLAY)");
    return false;
}

// The same in a window, paced at 60 frames a second. Timed from the launch to the line the
// runner writes when frame 93 is done, so the process's own teardown is not counted;
// `over_pacing_ms` is what the start-up adds to the 93 frames' 1.55 s.
void BM_ColdStartInAWindow(benchmark::State& state, const char* host) {
    if (!hasDisplay(state))
        return;
    const std::string command = std::string("'") + GAME_BINARY_DIR + "/bin/game' --frames 93 --host " + host +
                                " --set toturialGuided=bool:true --set 'gameInfo=string:" + kClearBoard +
                                "' 2>&1 >/dev/null";
    double over = 0;
    for (auto _ : state) {
        const double ms = millisecondsToLine(command, "game: ended after 93 frames");
        if (ms < 0) {
            state.SkipWithError("the game did not run its 93 frames");
            return;
        }
        state.SetIterationTime(ms / 1000);
        over += ms - 93.0 * 1000 / 60;
    }
    state.counters["over_pacing_ms"] = over / double(state.iterations());
}
BENCHMARK_CAPTURE(BM_ColdStartInAWindow, host_none, "none")
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdStartInAWindow, host_desktop, "desktop")
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// The floor under that: window_floor's launch to its first frame shown (the same libraries,
// window and GL context, no game).
void BM_WindowFloor(benchmark::State& state) {
    if (!hasDisplay(state))
        return;
    const std::string command = std::string("'") + GAME_BINARY_DIR + "/bin/window_floor' 2>&1";
    for (auto _ : state) {
        const double ms = millisecondsToLine(command, "shown");
        if (ms < 0) {
            state.SkipWithError("window_floor did not show its frame");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_WindowFloor)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
