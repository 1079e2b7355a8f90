// One drawn frame of the game's heaviest kind of screen: 80 jewel blocks from one atlas plus 20
// labels, and a stress frame of 1,000 sprites. The time is the frame thread's own CPU time
// (CLOCK_THREAD_CPUTIME_ID) for update plus draw submission, so llvmpipe's rasteriser threads
// are not counted; glFinish after each frame keeps the GL queue from piling up and is not timed.
// Also: decoding and uploading the game's atlases.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/desktop/GLContext.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

using namespace eng;

namespace {

// The clock belongs to the calling thread, so only the difference of two readings taken on the
// same thread means anything. Time the thread spends blocked, for instance inside glFinish, barely
// counts.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The render target and the renderer that the benchmarks share. They are built once and carry over
// from one benchmark to the next, so a renderer setting changed by one stays in force until it is
// put back.
struct Stage {
    FrameBuffer target;
    Renderer renderer;
    bool ready = false;

    // Has a part done once (context, target, atlas) and a part done for each benchmark (the
    // director's state). On failure the benchmark has already been marked as skipped, so the
    // caller must return at once without entering its loop.
    bool setUp(benchmark::State& state) {
        if (!ready) {
            std::string error;
            // The context has to come first: if it fails, || stops there and the target is never
            // created without one.
            if (!desktop::GLContext::getInstance().ensureOffscreen(&error) || !target.create(720, 1280)) {
                state.SkipWithError(("no GL: " + error).c_str());
                return false;
            }
            FileUtils::getInstance().setAssetRoot(GAME_ASSET_DIR);
            if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile("img/cell_ui.plist")) {
                state.SkipWithError("no img/cell_ui.plist: build the assets target");
                return false;
            }
            // Set only after everything above has succeeded, so after a failure the next benchmark
            // tries the whole of it again.
            ready = true;
        }
        Director& director = Director::getInstance();
        director.reset();
        director.getView().setFrameSize(Size(720, 1280));
        // The cost of drawing is measured, so still frames are drawn too.
        director.setDrawUnchangedFrames(true);
        // The lambda keeps a pointer to this Stage, which holds because the only one is the static
        // in stage(). The target is bound anew in each frame, so drawing does not depend on what
        // was bound before.
        director.setDrawFunction([this](Scene& scene) {
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
            renderer.beginFrame(Rect(0, 0, 720, 1280), Size(720, 1280));
            scene.visit(renderer, AffineTransform::IDENTITY, 0);
            renderer.endFrame();
        });
        return true;
    }
};

// Built at the first call, which comes from a running benchmark, not while the program's statics
// are initialised.
Stage& stage() {
    static Stage s;
    return s;
}

// Tries 6 colours by 4 widths, 24 names, and keeps those the cache knows, colour by colour: with
// all present, index 4 is jewel_2_1. The atlas must have been loaded by setUp first. The result
// may be empty, and callers then use a plain Sprite.
std::vector<std::string> jewelFrames() {
    std::vector<std::string> names;
    for (int colour = 1; colour <= 6; ++colour)
        for (int width = 1; width <= 4; ++width)
            names.push_back("cells/v1/jewel_" + std::to_string(colour) + "_" + std::to_string(width) +
                            ".png");
    std::vector<std::string> found;
    for (auto& n : names)
        if (SpriteFrameCache::getInstance().hasSpriteFrame(n))
            found.push_back(n);
    return found;
}

// The blocks under one parent, the labels under another, so either can be drawn alone.
Scene* buildJewelScene(int blocks, int labels, Node** blockLayer) {
    Scene* scene = Scene::create();
    Node* board = Node::create();
    scene->addChild(board);
    auto frames = jewelFrames();
    for (int i = 0; i < blocks; ++i) {
        // The frames are used in turn, so with all 24 found block 24 looks like block 0. The empty
        // check also keeps the modulo from dividing by zero.
        Sprite* block = frames.empty() ? Sprite::create()
                                       : Sprite::createWithSpriteFrameName(frames[size_t(i) % frames.size()]);
        block->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        // Eight blocks to a row, 78 apart: block 10 is in row 1, column 2, at (204, 278).
        const int row = i / 8;
        block->setPosition(float((i % 8) * 78 + 48), float(row * 78 + 200));
        // The first block of each row goes up 4 and down again once a second, for ever, so the
        // picture keeps changing while the rest stands still.
        if (i % 8 == 0)
            block->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, Vec2(0, 4)), MoveBy::create(0.5f, Vec2(0, -4)))));
        board->addChild(block);
    }
    for (int i = 0; i < labels; ++i) {
        Label* label = Label::createWithSystemFont("Score " + std::to_string(1000 + i * 37), "sans", 28);
        if (!label)
            continue;
        // Four labels to a row, above the 80 blocks: label 5 lands at (280, 1050).
        const int row = i / 4;
        label->setPosition(float(120 + (i % 4) * 160), float(1000 + row * 50));
        scene->addChild(label);
    }
    if (blockLayer)
        *blockLayer = board;
    return scene;
}

// Runs the scene and reports the thread time of each mainLoop through SetIterationTime, so a
// benchmark calling this must be registered with UseManualTime. The caller resets the director
// afterwards.
void runFrames(benchmark::State& state, Scene* scene) {
    Director& director = Director::getInstance();
    director.runWithScene(scene);
    // One frame outside the timing takes the work of starting the scene and of first use, and
    // glFinish drains it before the loop begins.
    director.mainLoop(1.0f / 60);
    glFinish();
    for (auto _ : state) {
        double start = threadSeconds();
        director.mainLoop(1.0f / 60);
        double cpu = threadSeconds() - start;
        glFinish();
        state.SetIterationTime(cpu);
    }
    // These are the figures of the last frame alone, not a mean over the run.
    const RenderStats& stats = stage().renderer.getLastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["gl_draws"] = stats.glDraws;
    state.counters["quads"] = stats.quads;
}

void BM_JewelFrame(benchmark::State& state) {
    if (!stage().setUp(state))
        return;
    Node* blocks = nullptr;
    Scene* scene = buildJewelScene(80, 20, &blocks);
    // Draw calls of the blocks alone: render only them once.
    Renderer& renderer = stage().renderer;
    // The director's draw function is not involved here, so the target is bound by hand.
    glBindFramebuffer(GL_FRAMEBUFFER, stage().target.framebuffer());
    renderer.beginFrame(Rect(0, 0, 720, 1280), Size(720, 1280));
    blocks->visit(renderer, AffineTransform::IDENTITY, 0);
    renderer.endFrame();
    // Read before runFrames, whose frames replace these statistics.
    const unsigned blockCalls = renderer.getLastFrameStats().drawCalls;
    runFrames(state, scene);
    state.counters["block_draw_calls"] = blockCalls;
    Director::getInstance().reset();
}
// The two seconds are counted in the CPU time handed to SetIterationTime, so the real run takes
// longer.
BENCHMARK(BM_JewelFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frame drawn as a window with a kept picture draws it: recorded, compared with the
// frame before, and drawn again only round the ten blocks that move.
void BM_JewelFrameDrawnInPart(benchmark::State& state) {
    if (!stage().setUp(state))
        return;
    stage().renderer.setPartialRedraw(true);
    runFrames(state, buildJewelScene(80, 20, nullptr));
    // Tells only of the last frame: 1 if just a region of it was drawn again, otherwise 0.
    state.counters["drawn_in_part"] =
        stage().renderer.getLastFrameDamage().kind == FrameDamage::Kind::Region ? 1 : 0;
    // The renderer is shared, so leaving this on would change what the later benchmarks measure.
    stage().renderer.setPartialRedraw(false);
    Director::getInstance().reset();
}
BENCHMARK(BM_JewelFrameDrawnInPart)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ThousandSprites(benchmark::State& state) {
    if (!stage().setUp(state))
        return;
    // 125 rows of eight without labels, so 125 of the sprites are moving.
    Scene* scene = buildJewelScene(1000, 0, nullptr);
    runFrames(state, scene);
    Director::getInstance().reset();
}
BENCHMARK(BM_ThousandSprites)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A dialog full of text: a panel and 36 system-font labels (on the shared text pages).
void BM_DialogOf36Labels(benchmark::State& state) {
    if (!stage().setUp(state))
        return;
    Scene* scene = Scene::create();
    auto frames = jewelFrames();
    Sprite* panel = frames.empty() ? Sprite::create() : Sprite::createWithSpriteFrameName(frames.front());
    panel->setPosition(360, 640);
    panel->setScale(8);
    scene->addChild(panel);
    for (int i = 0; i < 36; ++i) {
        Label* label = Label::createWithSystemFont("Option " + std::to_string(i + 1), "sans", 28);
        // Two columns of 18 rows: label 5 is in row 2, at (520, 380).
        const int row = i / 2;
        label->setPosition(float(200 + (i % 2) * 320), float(300 + row * 40));
        scene->addChild(label);
    }
    runFrames(state, scene);
    Director::getInstance().reset();
}
BENCHMARK(BM_DialogOf36Labels)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// 20 score labels whose text changes every frame (counting up), with the frame they draw in.
void BM_TwentyLabelsChanging(benchmark::State& state) {
    if (!stage().setUp(state))
        return;
    Scene* scene = Scene::create();
    std::vector<Label*> labels;
    for (int i = 0; i < 20; ++i) {
        Label* label = Label::createWithSystemFont("Score 0", "sans", 28);
        const int row = i / 4;
        label->setPosition(float(120 + (i % 4) * 160), float(1000 - row * 50));
        scene->addChild(label);
        labels.push_back(label);
    }
    Director& director = Director::getInstance();
    director.runWithScene(scene);
    director.mainLoop(1.0f / 60);
    glFinish();
    int count = 0;
    for (auto _ : state) {
        double start = threadSeconds();
        // Counted up before use, so even the first timed frame changes label 0, from "Score 0" to
        // "Score 7"; label 3 then shows "Score 3007". Setting the texts is inside the timing,
        // along with the frame.
        ++count;
        for (size_t i = 0; i < labels.size(); ++i)
            labels[i]->setString("Score " + std::to_string(count * 7 + int(i) * 1000));
        director.mainLoop(1.0f / 60);
        double cpu = threadSeconds() - start;
        glFinish();
        state.SetIterationTime(cpu);
    }
    state.counters["draw_calls"] = stage().renderer.getLastFrameStats().drawCalls;
    Director::getInstance().reset();
}
BENCHMARK(BM_TwentyLabelsChanging)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Decoding (stb_image, plus premultiplying) and GL upload of one atlas; the time is the upload.
void BM_AtlasUpload(benchmark::State& state, const char* file) {
    if (!stage().setUp(state))
        return;
    // Read once, so file access is in neither the decoding time nor the upload time.
    auto bytes = FileUtils::getInstance().getDataFromFile(file);
    double decodeSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Image image = Image::decode(bytes);
        image.premultiplyAlpha();
        auto t1 = std::chrono::steady_clock::now();
        // Creating the texture falls between the two timed spans, t0 to t1 for decoding and t2 to
        // t3 for getName with glFinish.
        Texture2D* texture = Texture2D::createWithRGBA(image.pixels.data(), image.width, image.height, true);
        texture->retain();
        auto t2 = std::chrono::steady_clock::now();
        texture->getName();
        glFinish();
        auto t3 = std::chrono::steady_clock::now();
        texture->release();
        decodeSeconds += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count());
    }
    // The mean per iteration, premultiplying included: 0.5 s summed over 100 iterations shows as
    // 5.
    state.counters["decode_ms"] = benchmark::Counter(decodeSeconds * 1000 / double(state.iterations()));
}
BENCHMARK_CAPTURE(BM_AtlasUpload, cell_ui_1024, "img/cell_ui.png")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AtlasUpload, common_ui_2048, "img/common_ui.png")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
