// What a frame driven by the app's Java side costs over the desktop's, on one scene: the phone
// library (dlopen'd, as an app's JVM loads it) draws the game scene through nativeDrawFrame, a
// touch posted through nativeTouchMoved before each frame; this process's own engine draws the
// same scene on the same saved board through Director::mainLoop, the same touch pushed into its
// InputQueue as the desktop's event pump does. Each draws into an EGL pbuffer context of its own.
// Blocks of frames alternate (phone first in even rounds, desktop first in odd ones); each frame
// is timed in the frame thread's CPU time and in wall time, glFinish outside the timing so that
// no frame pays for the GPU work of another. Two fingers in turn: one dragging a block (every
// frame draws), one moving over the background (most frames draw nothing: the path's own cost).
// Prints medians and the paired difference, and whether the two pictures are the same.
//
// Then a lost context through the phone library: nativeSurfaceCreated a second time (every GL
// object made again) and the next nativeDrawFrame, timed together and apart.
//
//   phone_frame_bench [rounds]
#include <GLES2/gl2.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/screens/GameSceneSetUp.h"
#include "engine/base/Director.h"
#include "engine/base/UserDefault.h"
#include "engine/input/InputQueue.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "tests/phone/Pbuffer.h"
#include "tests/phone/PhoneLibrary.h"

using namespace eng;
using phonetest::PhoneLibrary;

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int64_t kFrameNanos = 16'666'667;
constexpr int kFramesPerBlock = 50;

double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}
double wallMicros() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
double quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(q * double(values.size() - 1))];
}

struct Timings {
    std::vector<double> cpu, wall;
};

// A finger held at `base`, moving by `wiggle` to and fro, so that every frame has a move to deliver.
struct Scenario {
    const char* what;
    Vec2 base;
    float wiggle;
    Vec2 at(int frame) const { return base + Vec2((frame % 2) ? -wiggle : 0, 0); }
};
const Scenario kScenarios[] = {
    // On the block that starts the clear, a quarter cell each way: a new picture every frame.
    {"a held block dragged every frame", gamescene::kClearMoveStart, gamescene::kCell / 4},
    // On the background above the board, a pixel each way: most frames draw nothing (the floor).
    {"a finger moving over the background above the board", Vec2(360, 1250), 1},
};
// Design units (bottom-left origin) to surface pixels (top-left), the frame being design-sized.
Vec2 toPixels(Vec2 design) {
    return Vec2(design.x, float(kHeight) - design.y);
}

std::vector<uint8_t> readPixels() {
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 40;
    namespace fs = std::filesystem;
    const fs::path writable = fs::temp_directory_path() / ("phone-frame-bench-" + std::to_string(getpid()));
    fs::remove_all(writable);
    fs::create_directories(writable);
    // The phone library's settings: the same saved board as the desktop scene's.
    UserDefault::setStorePath((writable / "settings.db").string());
    UserDefault::destroyInstance();
    gamescene::writeSavedBoard();
    UserDefault::destroyInstance();

    phonetest::Pbuffer phoneGl(kWidth, kHeight);
    if (!phoneGl.current()) {
        std::fprintf(stderr, "phone_frame_bench: no EGL pbuffer context\n");
        return 1;
    }
    PhoneLibrary phone;
    if (!phone.loaded()) {
        std::fprintf(stderr, "phone_frame_bench: %s\n", phone.error().c_str());
        return 1;
    }
    int64_t now = 1'000'000'000;
    // The library's log (its start, the missing Java methods, each rebuild) is not the figures.
    phonetest::StderrCapture quiet;
    phone.init(GAME_ASSET_DIR, writable.string(), "en", "US", 1.0f);
    phone.surfaceCreated();
    phone.surfaceChanged(kWidth, kHeight);
    // The splash, its loading, the game scene settled.
    for (int i = 0; i < 600; ++i)
        phone.drawFrame(now += kFrameNanos);

    phonetest::Pbuffer desktopGl(kWidth, kHeight);
    Renderer renderer;
    Director& director = Director::getInstance();
    director.setDrawFunction([&renderer](Scene& scene) {
        const View& view = Director::getInstance().getView();
        renderer.beginFrame(view.getViewPortRect(), view.getDesignResolutionSize());
        scene.visit(renderer, AffineTransform::IDENTITY, 0);
        renderer.endFrame();
    });
    director.setInputPump([] { InputQueue::getInstance().dispatchAll(); });
    gamescene::open(Size(kWidth, kHeight));

    auto touchBoth = [&](PhoneLibrary::Touch phase, InputEvent::Type type, Vec2 point) {
        phoneGl.makeCurrent();
        phone.touch(phase, 0, toPixels(point).x, toPixels(point).y);
        phone.drawFrame(now += kFrameNanos);
        glFinish();
        desktopGl.makeCurrent();
        InputQueue::getInstance().push({type, 0, point, KeyCode::NONE});
        gamescene::frames(1);
    };
    auto settleBoth = [&](int count) {
        phoneGl.makeCurrent();
        for (int i = 0; i < count; ++i)
            phone.drawFrame(now += kFrameNanos);
        glFinish();
        desktopGl.makeCurrent();
        gamescene::frames(count);
    };
    for (const Scenario& scenario : kScenarios) {
        touchBoth(PhoneLibrary::Touch::Began, InputEvent::Type::TouchDown, scenario.at(0));
        int phoneFrame = 0, desktopFrame = 0, phoneDrawn = 0;
        auto phoneBlock = [&](Timings& into) {
            phoneGl.makeCurrent();
            for (int i = 0; i < kFramesPerBlock; ++i) {
                const Vec2 pixel = toPixels(scenario.at(++phoneFrame));
                const double cpu = threadCpuMicros(), wall = wallMicros();
                phone.touch(PhoneLibrary::Touch::Moved, 0, pixel.x, pixel.y);
                phoneDrawn += phone.drawFrame(now += kFrameNanos);
                into.cpu.push_back(threadCpuMicros() - cpu);
                into.wall.push_back(wallMicros() - wall);
                glFinish();
            }
        };
        auto desktopBlock = [&](Timings& into) {
            desktopGl.makeCurrent();
            for (int i = 0; i < kFramesPerBlock; ++i) {
                const Vec2 point = scenario.at(++desktopFrame);
                const double cpu = threadCpuMicros(), wall = wallMicros();
                InputQueue::getInstance().push({InputEvent::Type::TouchMove, 0, point, KeyCode::NONE});
                director.mainLoop(1.0f / 60);
                into.cpu.push_back(threadCpuMicros() - cpu);
                into.wall.push_back(wallMicros() - wall);
                glFinish();
            }
        };
        // Warm both (caches, the driver's first uses), then the same scene in the same state: the
        // two pictures, read back, are compared.
        Timings warm;
        phoneBlock(warm);
        desktopBlock(warm);
        phoneGl.makeCurrent();
        const std::vector<uint8_t> phonePicture = readPixels();
        desktopGl.makeCurrent();
        const std::vector<uint8_t> desktopPicture = readPixels();
        size_t differing = 0, drawn = 0;
        for (size_t i = 0; i < phonePicture.size(); i += 4) {
            differing += !std::equal(phonePicture.begin() + long(i), phonePicture.begin() + long(i) + 4,
                                     desktopPicture.begin() + long(i));
            drawn += phonePicture[i] || phonePicture[i + 1] || phonePicture[i + 2];
        }

        Timings phoneAll, desktopAll;
        std::vector<double> cpuDifferences, wallDifferences;
        phoneDrawn = 0;
        for (int round = 0; round < rounds; ++round) {
            Timings p, d;
            if (round % 2 == 0) {
                phoneBlock(p);
                desktopBlock(d);
            } else {
                desktopBlock(d);
                phoneBlock(p);
            }
            cpuDifferences.push_back(median(p.cpu) - median(d.cpu));
            wallDifferences.push_back(median(p.wall) - median(d.wall));
            phoneAll.cpu.insert(phoneAll.cpu.end(), p.cpu.begin(), p.cpu.end());
            phoneAll.wall.insert(phoneAll.wall.end(), p.wall.begin(), p.wall.end());
            desktopAll.cpu.insert(desktopAll.cpu.end(), d.cpu.begin(), d.cpu.end());
            desktopAll.wall.insert(desktopAll.wall.end(), d.wall.begin(), d.wall.end());
        }
        touchBoth(PhoneLibrary::Touch::Ended, InputEvent::Type::TouchUp, scenario.at(0));
        settleBoth(120);

        std::printf(
            "the game scene, %dx%d, %s: %zu of %d pixels not black, the two pictures differ in %zu; "
            "%d of %d phone frames drew\n",
            kWidth, kHeight, scenario.what, drawn, kWidth * kHeight, differing, phoneDrawn,
            rounds * kFramesPerBlock);
        std::printf("  %d rounds of %d frames each way, alternated\n", rounds, kFramesPerBlock);
        std::printf("  frame-thread CPU, median: phone %.1f us, desktop %.1f us\n", median(phoneAll.cpu),
                    median(desktopAll.cpu));
        std::printf("  wall, median:             phone %.1f us, desktop %.1f us\n", median(phoneAll.wall),
                    median(desktopAll.wall));
        std::printf(
            "  phone - desktop, per round (median of medians [25%%, 75%%]): CPU %.1f us [%.1f, %.1f], "
            "wall %.1f us [%.1f, %.1f]\n",
            median(cpuDifferences), quantile(cpuDifferences, 0.25), quantile(cpuDifferences, 0.75),
            median(wallDifferences), quantile(wallDifferences, 0.25), quantile(wallDifferences, 0.75));
    }

    // A lost context through the library: the rebuild (nativeSurfaceCreated again) and the frame
    // after it, each loss after a few ordinary frames.
    std::vector<double> rebuildMs, firstFrameMs;
    phoneGl.makeCurrent();
    for (int i = 0; i < 10; ++i) {
        for (int f = 0; f < 5; ++f)
            phone.drawFrame(now += kFrameNanos);
        glFinish();
        const double start = wallMicros();
        phone.surfaceCreated();
        const double rebuilt = wallMicros();
        phone.drawFrame(now += kFrameNanos);
        glFinish();
        rebuildMs.push_back((rebuilt - start) / 1000);
        firstFrameMs.push_back((wallMicros() - rebuilt) / 1000);
    }
    std::vector<double> totalMs;
    for (size_t i = 0; i < rebuildMs.size(); ++i)
        totalMs.push_back(rebuildMs[i] + firstFrameMs[i]);
    std::printf(
        "context rebuild through nativeSurfaceCreated, median of 10: %.1f ms (rebuild %.1f ms, first frame "
        "%.1f ms), slowest %.1f ms\n",
        median(totalMs), median(rebuildMs), median(firstFrameMs), quantile(totalMs, 1.0));

    phone.destroy();
    director.setDrawFunction(nullptr);
    director.setInputPump(nullptr);
    fs::remove_all(writable);
    return 0;
}
