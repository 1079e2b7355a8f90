// A lost GL context in the game scene: the time from a new, empty context to the next frame
// drawn (every texture decoded again or uploaded from its kept pixels, shaders compiled,
// buffers and targets made), split into the rebuild itself and that first frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/screens/GameSceneSetUp.h"
#include "engine/base/Director.h"
#include "engine/desktop/GLContext.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/GLObjects.h"
#include "engine/render/Renderer.h"

using namespace eng;

namespace {

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Stage {
    FrameBuffer target;
    Renderer renderer;

    bool setUp(benchmark::State& state) {
        std::string error;
        if (!desktop::GLContext::getInstance().ensureOffscreen(&error) || !target.create(720, 1280)) {
            state.SkipWithError(("no GL: " + error).c_str());
            return false;
        }
        Director::getInstance().setDrawFunction([this](Scene& scene) {
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
            renderer.beginFrame(Rect(0, 0, 720, 1280), Size(720, 1280));
            scene.visit(renderer, AffineTransform::IDENTITY, 0);
            renderer.endFrame();
        });
        gamescene::open(Size(720, 1280));
        // The block one column to the left: the clear starts.
        const Vec2 start = gamescene::kClearMoveStart;
        EventDispatcher& input = EventDispatcher::getInstance();
        input.touchBegan(0, start);
        input.touchMoved(0, start + Vec2(-gamescene::kCell, 0));
        input.touchEnded(0, start + Vec2(-gamescene::kCell, 0));
        gamescene::frames(20);
        return true;
    }
};

void BM_GameSceneContextRebuild(benchmark::State& state) {
    Stage stage;
    if (!stage.setUp(state))
        return;
    double rebuildMs = 0, frameMs = 0, decodeMs = 0, plainMs = 0;
    GLRebuildStats last;
    for (auto _ : state) {
        // A frame without a loss, for comparison (drawn to the end, as the measured one).
        const auto plain = std::chrono::steady_clock::now();
        Director::getInstance().mainLoop(1.0f / 60);
        glFinish();
        plainMs += msSince(plain);
        glFinish();
        if (!desktop::GLContext::getInstance().replaceContext()) {
            state.SkipWithError("cannot make a new GL context");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        last = GLObjects::rebuildAfterContextLoss();
        const double rebuilt = msSince(start);
        Director::getInstance().mainLoop(1.0f / 60);
        glFinish();
        const double total = msSince(start);
        rebuildMs += rebuilt;
        decodeMs += last.decodeMilliseconds;
        frameMs += total - rebuilt;
        state.SetIterationTime(total / 1000);
    }
    const double n = double(state.iterations());
    state.counters["rebuild_ms"] = rebuildMs / n;
    state.counters["decode_ms"] = decodeMs / n;
    state.counters["first_frame_ms"] = frameMs / n;
    state.counters["plain_frame_ms"] = plainMs / n;
    state.counters["textures"] = double(last.textures);
    state.counters["decoded"] = double(last.decodedFiles);
    Director::getInstance().reset();
    Director::getInstance().setDrawFunction(nullptr);
}
BENCHMARK(BM_GameSceneContextRebuild)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
