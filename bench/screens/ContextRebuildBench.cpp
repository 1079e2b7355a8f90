// A lost GL context in the game scene: the time from a new, empty context to the next frame
// drawn (every texture decoded again or uploaded from its kept pixels, shaders compiled,
// buffers and targets made), split into the rebuild itself and that first frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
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
#include "engine/render/GLObjects.h"
#include "engine/render/Renderer.h"
#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/ResInfo.h"
#include "flow/SceneManager.h"

using namespace eng;

namespace {

const char* const kClearBoard =
    "1234;4&1&0&0&4&0,3&2&0&4&7&0,4&3&1&0&4&0,3&4&1&4&7&0,2&5&2&6&8&0,1&6&3&7&8&0,1&1&4&7&8&0;"
    "2&1&-1&0&2&0,2&2&-1&4&6&0;0";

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
        FileUtils::getInstance().setAssetRoot(GAME_ASSET_DIR);
        logging::setStderrEnabled(false);
        AudioEngine::useSilentBackend();
        Director& director = Director::getInstance();
        director.reset();
        director.getView().setFrameSize(Size(720, 1280));
        GameConfig::setDesignDeviceSize(Size(720, 1280));
        GameConfig::getInstance();
        GameConfig::adpativeScreen();
        // What the splash loads, as in a real start.
        for (const ResInfo& entry : startupLoadList())
            loadResource(entry);
        EventDispatcher::getInstance().attachToDirector();
        director.setDrawFunction([this](Scene& scene) {
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
            renderer.beginFrame(Rect(0, 0, 720, 1280), Size(720, 1280));
            scene.visit(renderer, AffineTransform::IDENTITY, 0);
            renderer.endFrame();
        });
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
        // Row 2's two-wide block one column to the left: the clear starts.
        const Vec2 start(48 + 7 * 78, 250 + 2 * 78 + 39);
        EventDispatcher& input = EventDispatcher::getInstance();
        input.touchBegan(0, start);
        input.touchMoved(0, start + Vec2(-78, 0));
        input.touchEnded(0, start + Vec2(-78, 0));
        frames(20);
        return true;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            Director::getInstance().mainLoop(1.0f / 60);
        glFinish();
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
