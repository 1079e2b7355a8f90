// The window's GL context under a real X server (Xvfb, started here): made ahead on a worker and
// taken by the window, or made by SDL where there is none to take.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/desktop/EarlyGLContext.h"
#include "engine/desktop/GLContext.h"
#include "engine/nodes/Layer.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"

// Last: Xlib's macros (None, Bool, Status; SDL_syswm.h brings them too) would clash with gtest.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using eng::desktop::EarlyGLContext;
using eng::desktop::GLContext;

namespace {

class WindowContext : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string display = ":" + std::to_string(300 + getpid() % 600);
        const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
        s_server = fork();
        if (s_server == 0) {
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "640x800x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (std::filesystem::exists(socket))
            setenv("DISPLAY", display.c_str(), 1);
    }
    static void TearDownTestSuite() {
        GLContext::getInstance().close();
        if (s_server > 0) {
            kill(s_server, SIGTERM);
            waitpid(s_server, nullptr, 0);
        }
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no Xvfb to open windows on";
    }
    void TearDown() override { unsetenv("SDL_VIDEO_X11_FORCE_EGL"); }

    // Clears the window to `green`, shows it, and reads the kept picture back.
    static uint8_t showAndReadGreen(uint8_t green) {
        glClearColor(0, green / 255.f, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GLContext::getInstance().swapBuffers();
        if (!GLContext::getInstance().preservesPicture()) {  // nothing kept: read before a swap
            glClear(GL_COLOR_BUFFER_BIT);
        }
        const eng::Image picture = eng::readFramebufferPixels(0, 0, 4, 4);
        return picture.pixels.empty() ? 0 : picture.pixels[1];
    }

    // A fresh renderer's first frame into the window: a green layer over it, read back before
    // any swap; `program` is the one it drew with.
    static uint8_t drawnGreen(uint8_t green, GLint* program) {
        const eng::Size size = GLContext::getInstance().drawableSize();
        eng::Renderer renderer;
        eng::LayerColor* layer =
            eng::LayerColor::create(eng::Color4B(0, green, 0, 255), size.width, size.height);
        renderer.beginFrame(eng::Rect(0, 0, size.width, size.height), size);
        layer->visit(renderer, eng::AffineTransform::IDENTITY, 0);
        renderer.endFrame();
        glGetIntegerv(GL_CURRENT_PROGRAM, program);
        const eng::Image picture = eng::readFramebufferPixels(0, 0, 4, 4);
        eng::AutoreleasePool::getInstance().clear();
        return picture.pixels.empty() ? 0 : picture.pixels[1];
    }

    // The green of what the X server shows in the window: the swap reached it. The swap goes
    // over the driver's own connection, so look a few times.
    static int shownGreen() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(GLContext::getInstance().window(), &info) || info.subsystem != SDL_SYSWM_X11)
            return -1;
        Display* x = XOpenDisplay(nullptr);
        if (!x)
            return -1;
        int green = -1;
        for (int attempt = 0; attempt < 50 && green < 0; ++attempt) {
            XSync(x, False);
            if (XImage* image = XGetImage(x, info.info.x11.window, 1, 1, 1, 1, AllPlanes, ZPixmap)) {
                const unsigned long pixel = XGetPixel(image, 0, 0);
                if (pixel & image->green_mask)
                    green = int((pixel & image->green_mask) >> 8);
                XDestroyImage(image);
            }
            if (green < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        XCloseDisplay(x);
        return green;
    }

    static inline pid_t s_server = -1;
};

TEST_F(WindowContext, TheWindowTakesTheContextMadeAheadAndKeepsItThroughLossAndNewWindows) {
    std::atomic<int> told{0};
    std::thread::id toldOn;
    EarlyGLContext early(true, [&] {
        toldOn = std::this_thread::get_id();
        ++told;
    });
    ASSERT_NE(early.visualId(), 0u);
    EXPECT_NE(early.warmed(), 0u) << "the renderer's program linked and drew in it";
    EXPECT_EQ(told, 1) << "the context's making is told once";
    EXPECT_NE(toldOn, std::this_thread::get_id()) << "told on the worker";
    GLContext::Options options;
    options.width = 90;
    options.height = 160;
    options.early = &early;
    std::string error;
    ASSERT_TRUE(GLContext::getInstance().open(options, &error)) << error;
    EXPECT_EQ(early.take(), nullptr) << "the window took it";
    EXPECT_TRUE(GLContext::getInstance().isGLES());
    EXPECT_TRUE(GLContext::getInstance().preservesPicture()) << "Mesa's X11 EGL keeps the back buffer";
    EXPECT_EQ(GLContext::getInstance().drawableSize(), eng::Size(90, 160));
    EXPECT_EQ(showAndReadGreen(200), 200);
    EXPECT_EQ(shownGreen(), 200) << "the window shows the frame swapped";

    ASSERT_TRUE(GLContext::getInstance().replaceContext(&error)) << error;
    EXPECT_EQ(showAndReadGreen(100), 100);
    GLint program = 0;
    EXPECT_EQ(drawnGreen(70, &program), 70)
        << "a program of its own: the warmed one went with the old context";
    EXPECT_NE(program, 0);

    options.width = 120;
    options.early = nullptr;
    ASSERT_TRUE(GLContext::getInstance().open(options, &error)) << error;
    EXPECT_EQ(GLContext::getInstance().drawableSize(), eng::Size(120, 160));
    EXPECT_EQ(showAndReadGreen(50), 50);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The game opens its window first and takes the context once the application has started: until
// then nothing is current on the window's thread, and a window closed before it took the context
// leaves nothing behind that a later open trips on.
TEST_F(WindowContext, AContextTakenLaterDrawsAsOneTakenAtOnce) {
    for (const bool takeBeforeClosing : {true, false}) {
        SCOPED_TRACE(takeBeforeClosing ? "taken" : "closed before it was taken");
        GLContext::getInstance().close();
        {
            EarlyGLContext early;
            ASSERT_NE(early.visualId(), 0u);
            GLContext::Options options;
            options.width = 72;
            options.height = 96;
            options.early = &early;
            options.takeContextLater = true;
            std::string error;
            ASSERT_TRUE(GLContext::getInstance().open(options, &error)) << error;
            EXPECT_TRUE(GLContext::getInstance().isOpen());
            EXPECT_NE(GLContext::getInstance().window(), nullptr);
            EXPECT_EQ(GLContext::getInstance().drawableSize(), eng::Size(72, 96))
                << "known before the context";
            EXPECT_EQ(glGetString(GL_VERSION), nullptr) << "nothing current before it is taken";
            if (takeBeforeClosing) {
                ASSERT_TRUE(GLContext::getInstance().finishOpening(&error)) << error;
                EXPECT_EQ(early.take(), nullptr) << "the window took it";
                EXPECT_TRUE(GLContext::getInstance().isGLES());
                EXPECT_TRUE(GLContext::getInstance().preservesPicture());
                GLint program = 0;
                EXPECT_EQ(drawnGreen(90, &program), 90);
                EXPECT_EQ(GLuint(program), early.warmed())
                    << "the first renderer draws with the warmed program";
                EXPECT_EQ(showAndReadGreen(120), 120);
                EXPECT_EQ(shownGreen(), 120);
                EXPECT_TRUE(GLContext::getInstance().finishOpening(&error))
                    << "once taken, nothing is left to do";
            } else {
                GLContext::getInstance().close();
                EXPECT_FALSE(GLContext::getInstance().isOpen());
                EXPECT_FALSE(GLContext::getInstance().finishOpening(&error));
            }
        }  // the worker's context, when nobody took it, goes with it
        GLContext::Options plain;
        plain.width = 64;
        plain.height = 64;
        std::string error;
        ASSERT_TRUE(GLContext::getInstance().open(plain, &error)) << error;
        EXPECT_EQ(showAndReadGreen(80), 80);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// Where nothing is made ahead, or the environment keeps SDL on GLX, SDL makes the context.
TEST_F(WindowContext, WithoutAContextMadeAheadSdlMakesOne) {
    struct Case {
        const char* what;
        bool forceGlx;
        bool early;
    };
    for (const Case& c : {Case{"no context made ahead", false, false}, Case{"GLX asked for", true, true}}) {
        SCOPED_TRACE(c.what);
        GLContext::getInstance().close();
        if (c.forceGlx)
            setenv("SDL_VIDEO_X11_FORCE_EGL", "0", 1);
        int told = 0;
        EarlyGLContext early(true, [&] { ++told; });
        if (c.forceGlx) {
            EXPECT_EQ(told, 1) << "no worker: told at once";
            EXPECT_EQ(early.visualId(), 0u);
        }
        GLContext::Options options;
        options.width = 64;
        options.height = 64;
        options.early = c.early ? &early : nullptr;
        std::string error;
        ASSERT_TRUE(GLContext::getInstance().open(options, &error)) << error;
        EXPECT_EQ(GLContext::getInstance().drawableSize(), eng::Size(64, 64));
        EXPECT_EQ(showAndReadGreen(150), 150);
        EXPECT_EQ(shownGreen(), 150);
        unsetenv("SDL_VIDEO_X11_FORCE_EGL");
    }
}

}  // namespace
