// Wall times of the game's heaviest frames in a window, each drawn whole and swapped, paced at
// 60 a second as the game paces them without vsync: the board entering, a two-row clear with
// its particles, the settings dialog opening. A frame's wall time runs from the start of its
// update to the end of its swap and glFinish, so llvmpipe's rasterising is in it whatever its
// thread count (LP_NUM_THREADS, as the environment says). Run under a display
// (bench/screens/window_frames starts Xvfb).
//   usage: window_frames [WIDTHxHEIGHT]   (default 360x720)
// Prints one line per stage: frames, median, 95th percentile and max in ms, frames over 1/60 s.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/screens/GameSceneSetUp.h"
#include "board/GameLayerData.h"
#include "engine/base/Director.h"
#include "engine/desktop/GLContext.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "flow/SceneManager.h"
#include "ui/DialogKit.h"
#include "ui/SettingDialog.h"

using namespace eng;

namespace {

using SteadyClock = std::chrono::steady_clock;

const SteadyClock::duration kPeriod = std::chrono::microseconds(16667);

// With SHOTS=DIR set, the picture at frame `shotAt` of a stage goes to DIR/STAGE.png (to look
// at what was timed; the read-back is then in that frame's time).
void shoot(const char* stage) {
    const char* dir = std::getenv("SHOTS");
    if (!dir || !*dir)
        return;
    const Size size = desktop::GLContext::getInstance().drawableSize();
    Image image = readFramebufferPixels(0, 0, int(size.width), int(size.height));
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    image.premultiplied = false;
    image.savePNG(std::string(dir) + "/" + stage + ".png");
}

// Frames of 1/60 s of game time, each timed, the next one started on the next 60 Hz tick.
std::vector<double> timedFrames(int count, const char* stage = nullptr, int shotAt = 0) {
    std::vector<double> ms;
    auto next = SteadyClock::now();
    for (int i = 0; i < count; ++i) {
        const auto start = SteadyClock::now();
        Director::getInstance().mainLoop(1.0f / 60);
        if (stage && i == shotAt)
            shoot(stage);
        desktop::GLContext::getInstance().swapBuffers();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
        next += kPeriod;
        if (next < SteadyClock::now())
            next = SteadyClock::now();
        std::this_thread::sleep_until(next);
    }
    return ms;
}

void report(const char* stage, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const double frame = std::chrono::duration<double, std::milli>(kPeriod).count();
    const auto over = std::count_if(ms.begin(), ms.end(), [frame](double t) { return t > frame; });
    std::printf("%-7s frames %3zu  median %6.2f  p95 %6.2f  max %6.2f ms  over 1/60 s %ld\n", stage,
                ms.size(), ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], ms.back(),
                long(over));
}

}  // namespace

int main(int argc, char** argv) {
    int width = 360, height = 720;
    if (argc > 1 && (std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width < 16 || height < 16)) {
        std::fprintf(stderr, "usage: window_frames [WIDTHxHEIGHT]\n");
        return 2;
    }
    desktop::GLContext::Options options;
    options.width = width;
    options.height = height;
    std::string error;
    auto& context = desktop::GLContext::getInstance();
    if (!context.open(options, &error)) {
        std::fprintf(stderr, "window_frames: %s\n", error.c_str());
        return 1;
    }
    const Size size = context.drawableSize();
    // The first entering warms up the driver's code for the screen's states; untimed.
    gamescene::open(size);
    Renderer renderer;
    Director::getInstance().setDrawFunction([&renderer](Scene& scene) {
        const View& view = Director::getInstance().getView();
        renderer.beginFrame(view.getViewPortRect(), view.getDesignResolutionSize(), Color4B(0, 0, 0, 255),
                            true, view.getFrameSize());
        scene.visit(renderer, AffineTransform::IDENTITY, 0);
        renderer.endFrame();
    });
    Director::getInstance().setDrawUnchangedFrames(true);

    GameLayerData::purgeInstance();
    gamescene::writeSavedBoard();
    GameLayerData::getInstance()->loadGameInfo();
    SceneManager::getInstance()->replaceScene("GameLayer");
    report("enter", timedFrames(60, "enter", 10));

    // Two rows clear; the blocks' particles, the praise and the score counting up.
    EventDispatcher& input = EventDispatcher::getInstance();
    // The board sits in the middle of a window taller than the art's 1280 design units.
    const Vec2 start =
        gamescene::kClearMoveStart + Vec2(0, (Director::getInstance().getWinSize().height - 1280) / 2);
    input.touchBegan(0, start);
    input.touchMoved(0, start + Vec2(-gamescene::kCell, 0));
    input.touchEnded(0, start + Vec2(-gamescene::kCell, 0));
    report("clear", timedFrames(120, "clear", 50));

    timedFrames(120);
    SettingDialog* settings = SettingDialog::create();
    const Size win = Director::getInstance().getWinSize();
    settings->setPosition(Vec2(win.width / 2, win.height / 2));
    Director::getInstance().getRunningScene()->addChild(settings, kDialogZOrder);
    report("dialog", timedFrames(45, "dialog", 8));
    Director::getInstance().setDrawFunction(nullptr);
    Director::getInstance().reset();
    return 0;
}
