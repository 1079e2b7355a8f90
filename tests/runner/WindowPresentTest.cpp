// What a window under a real X server shows must be the frame the game drew, whether frames
// were swapped whole or shown by their changed rectangle alone, after an expose and a resize.
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/desktop/DamagePresenter.h"
#include "engine/desktop/DesktopRunner.h"
#include "engine/desktop/GLContext.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;
using eng::desktop::GLContext;

namespace {

// A private X server; `display()` is empty when Xvfb is not installed or did not start. It is
// ended with the object, or, after endWithTheProcess, when its last client disconnects.
class Xvfb {
public:
    explicit Xvfb(const std::vector<std::string>& extra) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            // -terminate: it ends by itself when its last client goes.
            std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                             "-screen",   "0",          "1024x1024x24",
                                             "-nolisten", "tcp",        "-terminate"};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            argv.reserve(args.size() + 1);
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            // Nothing of the test's output: ctest waits for every holder of it to close it.
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            _display = ":" + number;
    }
    ~Xvfb() {
        if (_pid > 0 && !_endsWithTheProcess) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return _display; }
    void endWithTheProcess() { _endsWithTheProcess = true; }

private:
    pid_t _pid = -1;
    bool _endsWithTheProcess = false;
    std::string _display;
};

// The window's pixels as the X server has them, top row first, RGB.
std::vector<uint8_t> windowPixels(int w, int h) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(GLContext::getInstance().window(), &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    XSync(info.info.x11.display, False);  // every put and swap of the game's connection done
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(w), unsigned(h),
                              AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    }
    XDestroyImage(image);
    return rgb;
}

// The running scene drawn whole, as it stands, into a target of the window's size: what the
// window must show. Top row first, RGB.
std::vector<uint8_t> drawnWhole(int w, int h) {
    eng::FrameBuffer target;
    if (!target.create(w, h))
        return {};
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    eng::Renderer renderer;
    const eng::View& view = eng::Director::getInstance().getView();
    renderer.beginFrame(view.getViewPortRect(), view.getDesignResolutionSize());
    eng::Director::getInstance().getRunningScene()->visit(renderer, eng::AffineTransform::IDENTITY, 0);
    renderer.endFrame();
    const eng::Image image = eng::readFramebufferPixels(0, 0, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        rgb.insert(rgb.end(), &image.pixels[i], &image.pixels[i] + 3);
    return rgb;
}

// Covers the whole screen with a window of another client, then takes it away: what the game's
// window showed is gone and it is told to draw again (an expose).
void coverAndUncover(const std::string& display) {
    Display* other = XOpenDisplay(display.c_str());
    ASSERT_NE(other, nullptr);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0xff00ff;
    Window cover = XCreateWindow(other, DefaultRootWindow(other), 0, 0, 1024, 1024, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(other, cover);
    XSync(other, False);
    XDestroyWindow(other, cover);
    XCloseDisplay(other);
}

// A still background and bar, and a small square moving a pixel a frame: every frame after the
// first is drawn in part.
class MovingSquareApp : public eng::Application {
public:
    explicit MovingSquareApp(std::function<void(uint64_t)> onFrame) : _onFrame(std::move(onFrame)) {}
    bool applicationDidFinishLaunching() override {
        auto* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(eng::Color4B(30, 90, 200, 255)));
        auto* bar = eng::LayerColor::create(eng::Color4B(250, 120, 10, 255), 300, 40);
        bar->setPosition(20, 400);
        scene->addChild(bar);
        auto* square = eng::LayerColor::create(eng::Color4B(240, 30, 60, 255), 24, 24);
        square->setPosition(40, 100);
        scene->addChild(square);
        scene->schedule(
            [this, square](float) {
                // The scene still as the frame before drew it.
                _onFrame(eng::Director::getInstance().getTotalFrames());
                square->setPosition(square->getPosition() + eng::Vec2(1, 0.5f));
            },
            "move");
        eng::Director::getInstance().runWithScene(scene);
        return true;
    }

private:
    std::function<void(uint64_t)> _onFrame;
};

struct Case {
    const char* name;
    std::vector<std::string> serverArgs;
    bool rectanglesShown;  // through MIT-SHM, or every frame swapped whole
    const char* logLine;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class WindowPresentTest : public ::testing::TestWithParam<Case> {};

TEST_P(WindowPresentTest, WindowShowsTheFrameDrawn) {
    const Case& c = GetParam();
    Xvfb server(c.serverArgs);
    if (server.display().empty())
        GTEST_SKIP() << "no Xvfb to open a window on";
    const char* before = std::getenv("DISPLAY");
    const std::string oldDisplay = before ? before : "";
    setenv("DISPLAY", server.display().c_str(), 1);
    // Another case of this process may have left a window open on its own server, or SDL on
    // its off-screen driver.
    GLContext::getInstance().close();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");

    std::vector<std::string> lines;
    eng::logging::setCapture([&](const std::string& line) { lines.push_back(line); });
    const fs::path dir = fs::path(GAME_BINARY_DIR) / "runner-test" / (std::string("WindowPresent") + c.name);
    fs::create_directories(dir);
    int compared = 0;
    long shownBeforeResize = -1;
    auto compare = [&](const char* when, uint64_t frame) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(GLContext::getInstance().window(), &w, &h);
        const std::vector<uint8_t> shown = windowPixels(w, h);
        ASSERT_EQ(shown.size(), size_t(w) * size_t(h) * 3) << when;
        const std::vector<uint8_t> drawn = drawnWhole(w, h);
        ASSERT_EQ(drawn.size(), shown.size()) << when;
        int x0 = w, y0 = h, x1 = -1, y1 = -1;  // where they differ, top row first
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!std::equal(&shown[(size_t(y) * w + x) * 3], &shown[(size_t(y) * w + x) * 3] + 3,
                                &drawn[(size_t(y) * w + x) * 3]))
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        EXPECT_EQ(x1, -1) << when << ", frame " << frame << " (" << w << " x " << h
                          << "): the window differs in (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1
                          << ")";
        ++compared;
    };
    auto onFrame = [&](uint64_t frame) {
        switch (frame) {
            case 20:  // after frames drawn in part
                compare("after frames drawn in part", frame);
                coverAndUncover(server.display());
                break;
            case 30:
                compare("after an expose", frame);
                shownBeforeResize = GLContext::getInstance().rectanglesPresented();
                SDL_SetWindowSize(GLContext::getInstance().window(), 400, 800);
                break;
            case 45:
                compare("after a resize", frame);
                eng::Director::getInstance().end();
                break;
            default:
                break;
        }
    };
    const long shown0 = GLContext::getInstance().rectanglesPresented();
    std::ostringstream out;
    const int code = eng::desktop::runGame(
        {"--host", "none", "--settings", (dir / "settings.db").string(), "--frames", "120"},
        [&] { return std::make_unique<MovingSquareApp>(onFrame); }, out);
    const long shown = GLContext::getInstance().rectanglesPresented() - shown0;
    const long shownAfterResize = GLContext::getInstance().rectanglesPresented() - shownBeforeResize;
    eng::logging::setCapture(nullptr);
    // The window stays open to the end of the process: closing it unloads Mesa's driver, whose
    // allocations LeakSanitizer then reports from a module it cannot name. The server ends when
    // the process's connection does.
    if (GLContext::getInstance().isOpen())
        server.endWithTheProcess();
    if (oldDisplay.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", oldDisplay.c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);

    ASSERT_EQ(code, 0);
    EXPECT_EQ(compared, 3);
    bool logged = false;
    for (const auto& line : lines)
        logged = logged || line.find(c.logLine) != std::string::npos;
    EXPECT_TRUE(logged) << "no log line \"" << c.logLine << "\"";
    if (c.rectanglesShown) {
        // Most frames show their rectangle alone, before and after the window's new size.
        EXPECT_GT(shown, 20);
        EXPECT_GT(shownAfterResize, 5);
    } else {
        EXPECT_EQ(shown, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, WindowPresentTest,
    ::testing::Values(
        Case{"SharedMemory", {}, true, "frames drawn in part are shown by their rectangle alone (MIT-SHM)"},
        Case{"NoSharedMemory",
             {"-extension", "MIT-SHM"},
             false,
             "frames drawn in part are swapped whole (the X server has no MIT-SHM)"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(DamagePresenter, SharesMemoryOnlyWithALocalServer) {
    const struct {
        const char* name;
        bool local;
    } cases[] = {
        {":0", true},
        {":1.0", true},
        {"unix:0", true},
        {"/tmp/launch-a/org.x:0", true},
        {"localhost:10.0", false},  // ssh's forwarded display: another machine behind it
        {"host.example:0", false},
        {"192.168.1.2:0", false},
        {"[::1]:0", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::desktop::DamagePresenter::isLocalDisplay(c.name), c.local) << c.name;
}

}  // namespace
