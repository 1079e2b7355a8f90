// The project's twin of the peer's sprite and text benchmark (bench/twin/run_twin runs both):
// a 720 x 1280 window, swap interval 0, cleared each frame; NSPRITES 78 x 78 sprites centred
// on their positions, rotated and tinted, moving and wrapping; NTEXT lines of system-font text
// whose numbers change every frame. The start state comes from the same LCG in the same order.
//
// usage: sprite_twin NSPRITES NTEXT FINISH [FRAMES] [WARMUP] [SPRITE_PNG]
//   FINISH 0: none, 1: glFinish inside the timed frame, 2: glFlush.
//   NEAREST=1: nearest texture filtering (the peer's default); TEXT_ONCE=1: the lines' text is
//   set once, not every frame; PHASES=1: the frame thread's CPU in the frame's parts, below;
//   SCREENSHOT=file.png: the last frame's picture.
// Timed per frame, from the start of the frame (labels' text set, the Director's frame with its
// draw) to after the swap: process CPU, frame-thread CPU, wall. Prints "RESULT," with the
// peer's columns (program switches and buffer uploads are not counted here: -1), and before it
// the quads and glDrawElements calls per frame, with PHASES=1 the frame thread's CPU in the
// Director's frame, the glFinish and the swap (medians), and the text's new glyphs and uploads
// in the timed frames.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/desktop/GLContext.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAtlas.h"
#include "engine/render/Texture2D.h"

using namespace eng;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kSide = 78;

double ms(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

// The peer's picture when its file is given, else a disc of the same size.
Texture2D* spriteTexture(const char* file) {
    Image image;
    if (file) {
        std::string error;
        image = Image::loadFile(file, &error);
        if (image.empty())
            std::fprintf(stderr, "sprite_twin: %s: %s; drawing a disc instead\n", file, error.c_str());
    }
    if (image.empty() || image.width != kSide || image.height != kSide) {
        image = Image();
        image.width = image.height = kSide;
        image.pixels.assign(size_t(kSide) * kSide * 4, 0);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                float dx = float(x) - 38.5f, dy = float(y) - 38.5f;
                if (dx * dx + dy * dy <= 38.f * 38.f)
                    std::fill_n(image.pixel(x, y), 4, uint8_t(255));
            }
    }
    image.premultiplyAlpha();
    return Texture2D::createWithRGBA(image.pixels.data(), image.width, image.height, true);
}

struct Moving {
    Sprite* node;
    float x, y, vx, vy, rot, vrot;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s nsprites ntext finish [frames] [warmup] [sprite.png]\n", argv[0]);
        return 2;
    }
    const int n = std::atoi(argv[1]), nt = std::atoi(argv[2]), finish = std::atoi(argv[3]);
    const int frames = argc > 4 ? std::atoi(argv[4]) : 600, warmup = argc > 5 ? std::atoi(argv[5]) : 30;
    const char* spriteFile = argc > 6 ? argv[6] : nullptr;
    const bool textOnce = std::getenv("TEXT_ONCE") != nullptr;  // the lines keep their first text

    desktop::GLContext::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.headless = true;  // SDL's offscreen driver, as the peer's run script uses
    std::string error;
    auto& context = desktop::GLContext::getInstance();
    if (!context.open(options, &error)) {
        std::fprintf(stderr, "sprite_twin: %s\n", error.c_str());
        return 1;
    }
    std::printf("GL_RENDERER=%s\nGL_VERSION=%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    Director& director = Director::getInstance();
    director.getView().setFrameSize(Size(kWidth, kHeight));
    Renderer renderer;
    director.setDrawFunction([&renderer](Scene& scene) {
        renderer.beginFrame(Rect(0, 0, kWidth, kHeight), Size(kWidth, kHeight), Color4B(245, 245, 245, 255),
                            true, Size(kWidth, kHeight));
        scene.visit(renderer, AffineTransform::IDENTITY, 0);
        renderer.endFrame();
    });

    Texture2D* texture = spriteTexture(spriteFile);
    texture->retain();
    if (std::getenv("NEAREST"))
        texture->setFilter(Texture2D::Filter::Nearest);
    Scene* scene = Scene::create();
    std::vector<Moving> sprites;
    unsigned seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return float(seed >> 8 & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < n; ++i) {
        Moving m{Sprite::createWithTexture(texture), 0, 0, 0, 0, 0, 0};
        m.x = rnd() * kWidth;
        m.y = rnd() * kHeight;
        m.vx = (rnd() - 0.5f) * 8;
        m.vy = (rnd() - 0.5f) * 8;
        m.rot = rnd() * 360;
        m.vrot = (rnd() - 0.5f) * 10;
        const auto r = uint8_t(rnd() * 255), g = uint8_t(rnd() * 255), b = uint8_t(rnd() * 255);
        m.node->setColor(Color3B{r, g, b});
        scene->addChild(m.node);
        sprites.push_back(m);
    }
    std::vector<Label*> lines;
    char text[64];
    for (int l = 0; l < nt; ++l) {
        std::snprintf(text, sizeof text, "Line %02d score %06d frame %05d", l, l * 137, 0);
        Label* label = Label::createWithSystemFont(text, "sans", 20);
        label->setAnchorPoint(Vec2(0, 1));
        label->setPosition(10, float(kHeight - 10 - 30 * l));  // the peer's y runs down
        label->setTextColor(Color4B(80, 80, 80, 255));
        scene->addChild(label);
        lines.push_back(label);
    }
    director.runWithScene(scene);

    std::vector<double> cpu, thr, wall, fin, finCpu;
    // With PHASES=1, the frame thread's CPU in each part of the timed frame: the Director's frame
    // (text, nodes, draw submission), the glFinish, the swap. Off by default: each reading is a
    // system call inside the timed frame, which the peer's frame does not make.
    const bool phases = std::getenv("PHASES") != nullptr;
    std::vector<double> thrFrame, thrFinish, thrSwap;
    unsigned long draws = 0, glDraws = 0, quads = 0;
    double loopWall0 = 0, loopCpu0 = 0;
    size_t glyphs0 = 0, uploads0 = 0;
    for (int f = 0; f < warmup + frames; ++f) {
        if (f == warmup) {
            loopWall0 = ms(CLOCK_MONOTONIC);
            loopCpu0 = ms(CLOCK_PROCESS_CPUTIME_ID);
            glyphs0 = GlyphCache::getInstance().rasterized();
            uploads0 = TextAtlas::getInstance().subUploads();
        }
        // The peer's update, outside the timed part.
        for (Moving& m : sprites) {
            m.x += m.vx;
            m.y += m.vy;
            m.rot += m.vrot;
            if (m.x < 0)
                m.x += kWidth;
            else if (m.x >= kWidth)
                m.x -= kWidth;
            if (m.y < 0)
                m.y += kHeight;
            else if (m.y >= kHeight)
                m.y -= kHeight;
            m.node->setPosition(m.x, float(kHeight) - m.y);
            m.node->setRotation(m.rot);
        }
        const double c0 = ms(CLOCK_PROCESS_CPUTIME_ID), t0 = ms(CLOCK_THREAD_CPUTIME_ID),
                     w0 = ms(CLOCK_MONOTONIC);
        for (int l = 0; l < nt && !textOnce; ++l) {
            std::snprintf(text, sizeof text, "Line %02d score %06d frame %05d", l, l * 137 + f, f);
            lines[size_t(l)]->setString(text);
        }
        director.mainLoop(1.0f / 60);
        const double t1Frame = phases ? ms(CLOCK_THREAD_CPUTIME_ID) : 0;
        double fw0 = 0, fc0 = 0;
        if (finish) {
            fw0 = ms(CLOCK_MONOTONIC);
            fc0 = ms(CLOCK_PROCESS_CPUTIME_ID);
            if (finish == 2)
                glFlush();
            else
                glFinish();
        }
        const double fw1 = ms(CLOCK_MONOTONIC), fc1 = ms(CLOCK_PROCESS_CPUTIME_ID);
        const double t1Finish = phases ? ms(CLOCK_THREAD_CPUTIME_ID) : 0;
        context.swapBuffers();
        const double c1 = ms(CLOCK_PROCESS_CPUTIME_ID), t1 = ms(CLOCK_THREAD_CPUTIME_ID),
                     w1 = ms(CLOCK_MONOTONIC);
        if (f >= warmup) {
            cpu.push_back(c1 - c0);
            thr.push_back(t1 - t0);
            wall.push_back(w1 - w0);
            fin.push_back(finish ? fw1 - fw0 : 0);
            finCpu.push_back(finish ? fc1 - fc0 : 0);
            if (phases) {
                thrFrame.push_back(t1Frame - t0);
                thrFinish.push_back(t1Finish - t1Frame);
                thrSwap.push_back(t1 - t1Finish);
            }
            draws += renderer.getLastFrameStats().drawCalls;
            glDraws += renderer.getLastFrameStats().glDraws;
            quads += renderer.getLastFrameStats().quads;
        }
    }
    const double loopWall = ms(CLOCK_MONOTONIC) - loopWall0,
                 loopCpu = ms(CLOCK_PROCESS_CPUTIME_ID) - loopCpu0;
    glFinish();
    if (const char* shot = std::getenv("SCREENSHOT")) {  // the last frame, to compare builds
        if (!readFramebufferPixels(0, 0, kWidth, kHeight).savePNG(shot))
            std::fprintf(stderr, "sprite_twin: cannot write %s\n", shot);
    }
    const double drainedWall = ms(CLOCK_MONOTONIC) - loopWall0,
                 drainedCpu = ms(CLOCK_PROCESS_CPUTIME_ID) - loopCpu0;
    const double fr = frames > 0 ? frames : 1;
    // Per frame: sprites' and text's quads, the glDrawElements calls, the three parts' thread CPU;
    // and in all the timed frames, glyphs (or pieces drawn as one) new to the glyph cache and
    // sub-uploads to the text pages.
    std::printf("QUADS=%.1f\nGL_DRAWS=%.2f\n", double(quads) / fr, double(glDraws) / fr);
    if (phases)
        std::printf("THREAD_CPU_FRAME_FINISH_SWAP=%.4f,%.4f,%.4f\n", median(thrFrame), median(thrFinish),
                    median(thrSwap));
    std::printf("NEW_GLYPHS=%zu\nTEXT_UPLOADS=%zu\n", GlyphCache::getInstance().rasterized() - glyphs0,
                TextAtlas::getInstance().subUploads() - uploads0);
    std::printf(
        "RESULT,%d,%d,%d,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.2f,%d,%d,%.4f,%.4f,%."
        "4f\n",
        n, nt, finish, frames, mean(cpu), median(cpu), mean(thr), median(thr), mean(wall), median(wall),
        loopWall / fr, loopCpu / fr, mean(fin), median(fin), median(finCpu), double(draws) / fr, -1, -1,
        drainedWall / fr, drainedCpu / fr, median(thr));
    director.reset();
    texture->release();
    return 0;
}
