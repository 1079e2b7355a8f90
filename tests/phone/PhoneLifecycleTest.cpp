// The phone library as an app's Java side drives it, through its exported entry points: the
// right order plays the game; calls out of order leave one log line and nothing else.
#if PHONE_TEST_EGL
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/phone/PhoneFixture.h"
#include "tests/phone/PhoneLibrary.h"

namespace {

using phonetest::PhoneLibrary;
using phonetest::StderrCapture;

class PhoneLifecycleTest : public phonetest::PhoneTest {
protected:
    void initWithAssets() {
        library.init(PHONE_TEST_ASSETS, writable.string(), "de", "DE", 2.0f);
        live = true;
    }
};

size_t countOf(const std::vector<std::string>& lines, const std::string& text) {
    return size_t(std::count(lines.begin(), lines.end(), text));
}

// Every entry point before init, and each many times over: one line, no crash.
TEST_F(PhoneLifecycleTest, CallsBeforeInitLeaveOneLine) {
    StderrCapture log;
    for (int round = 0; round < 3; ++round) {
        library.surfaceCreated();
        library.surfaceChanged(720, 1280);
        frames(5);
        library.pause();
        library.resume();
        library.destroy();
    }
    EXPECT_EQ(log.lines(), std::vector<std::string>{"PhoneHost: a call before init; ignored until init"});
}

TEST_F(PhoneLifecycleTest, SecondInitIsIgnoredWithOneLine) {
    StderrCapture log;
    initWithAssets();
    std::vector<std::string> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("PhoneHost::init: assets"), std::string::npos) << lines[0];
    library.init("/elsewhere", "/elsewhere", "fr", "FR", 3.0f);
    library.init("", "", "", "", 0.0f);
    lines.push_back("PhoneHost::init: called again; the first init stands");
    EXPECT_EQ(log.lines(), lines);
}

// The fake VM has no PhoneSound class: the first init says so once and plays silent.
TEST_F(PhoneLifecycleTest, WithoutTheJavaSoundClassSoundsAreSilent) {
    StderrCapture log;
    initWithAssets();
    library.surfaceCreated();
    library.surfaceChanged(360, 640);
    frames(60);
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(countOf(lines,
                      "PhoneHost::init: org/hostapp/phone/PhoneSound has no playEffect "
                      "(Ljava/lang/String;ZFFF)I; sounds are silent"),
              1u)
        << ::testing::PrintToString(lines);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("PhoneSound."), std::string::npos)
            << "a call went to the missing class: " << line;
}

// Nor a PhoneText class: the first init says so once, labels are blank and nothing calls it.
TEST_F(PhoneLifecycleTest, WithoutTheJavaTextClassLabelsAreBlank) {
    StderrCapture log;
    initWithAssets();
    library.surfaceCreated();
    library.surfaceChanged(360, 640);
    frames(60);
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(countOf(lines,
                      "PhoneHost::init: org/hostapp/phone/PhoneText has no rasterize "
                      "(Ljava/lang/String;Ljava/lang/String;FIIIIILjava/lang/String;I)[I; labels are blank"),
              1u)
        << ::testing::PrintToString(lines);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("JavaTextRasterizer:"), std::string::npos)
            << "a call went to the missing class: " << line;
}

// With the class there, sound goes to it: the pause and resume of the app reach Java.
TEST_F(PhoneLifecycleTest, WithTheJavaSoundClassSoundGoesToIt) {
    library.jni().provideClass("org/hostapp/phone/PhoneSound");
    StderrCapture log;
    initWithAssets();
    library.surfaceCreated();
    library.surfaceChanged(360, 640);
    frames(60);
    library.pause();
    library.resume();
    frames(2);
    destroy();
    const std::vector<std::string> lines = log.lines();
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("sounds are silent"), std::string::npos) << line;
    const std::vector<std::string> calls = library.jni().calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "pauseAllEffects"), calls.end())
        << ::testing::PrintToString(calls) << ::testing::PrintToString(lines);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "resumeAllEffects"), calls.end())
        << ::testing::PrintToString(calls);
}

// Frames and size changes before the surface exists, then frames before it has a size.
TEST_F(PhoneLifecycleTest, FramesBeforeTheSurfaceLeaveOneLineEach) {
    initWithAssets();
    StderrCapture log;
    frames(30);
    library.surfaceChanged(720, 1280);
    library.surfaceCreated();
    frames(30);
    library.surfaceChanged(0, -4);
    frames(3);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "PhoneHost::drawFrame: no surface yet; the frame is skipped",
                               "PhoneHost::drawFrame: the surface has no size yet; the frame is skipped",
                               "PhoneHost::surfaceChanged: a surface without pixels; ignored"}));
}

// A context for the library to draw into, as the app's GL view would make; none on a machine
// without EGL (then GL calls do nothing and only the pixels go unchecked).
#if PHONE_TEST_EGL
class Pbuffer {
public:
    Pbuffer(int width, int height) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            _display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (_display == EGL_NO_DISPLAY || !eglInitialize(_display, nullptr, nullptr))
            return;
        const EGLint config[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_STENCIL_SIZE,
                                 8,
                                 EGL_NONE};
        EGLConfig chosen{};
        EGLint count = 0;
        if (!eglChooseConfig(_display, config, &chosen, 1, &count) || count < 1)
            return;
        const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        _surface = eglCreatePbufferSurface(_display, chosen, size);
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        _context = eglCreateContext(_display, chosen, EGL_NO_CONTEXT, version);
        _current = _surface != EGL_NO_SURFACE && _context != EGL_NO_CONTEXT &&
                   eglMakeCurrent(_display, _surface, _surface, _context);
    }
    ~Pbuffer() {
        if (_display == EGL_NO_DISPLAY)
            return;
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_context != EGL_NO_CONTEXT)
            eglDestroyContext(_display, _context);
        if (_surface != EGL_NO_SURFACE)
            eglDestroySurface(_display, _surface);
    }
    bool current() const { return _current; }

private:
    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLSurface _surface = EGL_NO_SURFACE;
    EGLContext _context = EGL_NO_CONTEXT;
    bool _current = false;
};
#else
class Pbuffer {
public:
    Pbuffer(int, int) {}
    bool current() const { return false; }
};
#endif

// The lines that say something went wrong in a run that should have none.
std::vector<std::string> troubleIn(const std::vector<std::string>& lines) {
    std::vector<std::string> trouble;
    for (const std::string& line : lines)
        if (line.rfind("PhoneHost: ", 0) == 0 || line.find("ignored") != std::string::npos ||
            line.find("skipped") != std::string::npos || line.rfind("Renderer:", 0) == 0)
            trouble.push_back(line);
    return trouble;
}

// The right order: the game launches on the first size, draws the splash, keeps its settings in
// the writable folder, stops in the background and ends on destroy.
TEST_F(PhoneLifecycleTest, TheJavaSidesOrderPlaysTheGame) {
    Pbuffer gl(360, 640);
    StderrCapture log;
    initWithAssets();
    library.surfaceCreated();
    library.surfaceChanged(360, 640);
    frames(120);
    if (gl.current() && PHONE_TEST_PICTURES) {
        // The splash covers the screen: its middle is not the clear colour.
        uint8_t pixel[4] = {};
        glReadPixels(180, 320, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_GT(int(pixel[0]) + pixel[1] + pixel[2], 0);
    }
    library.pause();
    frames(30);
    library.resume();
    // A new context (the old one was lost while paused): textures upload again.
    library.surfaceCreated();
    library.surfaceChanged(360, 640);
    frames(30);
    destroy();
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(troubleIn(lines), std::vector<std::string>{}) << ::testing::PrintToString(lines);
    EXPECT_EQ(countOf(lines, "PhoneHost::destroy: the application ended after 180 frames"), 1u)
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(std::filesystem::exists(writable / "settings.db"));
}

// What a render-when-dirty view is told: nothing new without a surface or while paused; the
// first frame of the game, and the first after a lost context, are new.
TEST_F(PhoneLifecycleTest, DrawFrameSaysWhetherThePictureChanged) {
    initWithAssets();
    auto next = [this] { return library.drawFrame(now += kFrameNanos); };
    EXPECT_FALSE(next()) << "before the surface";
    library.surfaceCreated();
    EXPECT_FALSE(next()) << "before its size";
    library.surfaceChanged(360, 640);
    EXPECT_TRUE(next()) << "the first frame of the game";
    frames(30);
    library.pause();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(next()) << "paused, frame " << i;
    library.resume();
    library.surfaceCreated();
    library.surfaceChanged(360, 640);
    EXPECT_TRUE(next()) << "the first frame in a new context";
}

// Destroy and init again, as when the app's activity is made anew in a living process.
TEST_F(PhoneLifecycleTest, InitAfterDestroyStartsOver) {
    for (int run = 0; run < 2; ++run) {
        initWithAssets();
        library.surfaceCreated();
        library.surfaceChanged(360, 640);
        frames(10);
        StderrCapture log;
        destroy();
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"PhoneHost::destroy: the application ended after 10 frames"});
    }
}

// Asset arguments that read nothing: one line each, and the game runs on with every asset
// missing (the usual missing-file lines: the splash finds no language list), its settings kept.
TEST_F(PhoneLifecycleTest, UnusableAssetsLeaveOneLineAndEveryAssetReadsAsMissing) {
    const std::string missingFolder = (writable / "no-such-folder").string();
    const std::string aFile = (writable / "a-file").string();
    std::FILE* file = std::fopen(aFile.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    struct Case {
        const char* what;
        std::function<void()> init;
        std::string line;
    };
    const std::string noSource = "PhoneHost::init: no asset source; every asset reads as missing";
    const std::vector<Case> cases = {
        {"null", [&] { library.init(nullptr, writable.string(), "en", "US", 1.0f); }, noSource},
        {"an empty folder name", [&] { library.init("", writable.string(), "en", "US", 1.0f); }, noSource},
        {"a folder that is not there",
         [&] { library.init(missingFolder, writable.string(), "en", "US", 1.0f); },
         "PhoneHost::init: no asset folder \"" + missingFolder + "\"; every asset reads as missing"},
        {"a file, not a folder", [&] { library.init(aFile, writable.string(), "en", "US", 1.0f); },
         "PhoneHost::init: no asset folder \"" + aFile + "\"; every asset reads as missing"},
        {"an object without read",
         [&] { library.init(phonetest::FakeJni::plainObject(), writable.string(), "en", "US", 1.0f); },
         "PhoneHost::init: the asset source has no read (Ljava/lang/String;)[B; every asset reads as "
         "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StderrCapture log;
        c.init();
        live = true;
        library.surfaceCreated();
        library.surfaceChanged(360, 640);
        frames(120);
        destroy();
        const std::vector<std::string> lines = log.lines();
        EXPECT_EQ(countOf(lines, c.line), 1u) << ::testing::PrintToString(lines);
        EXPECT_EQ(countOf(lines, "MultiLanguageManager::init no language list db/language_support.json"), 1u)
            << ::testing::PrintToString(lines);
        EXPECT_EQ(countOf(lines, "PhoneHost::destroy: the application ended after 120 frames"), 1u);
        EXPECT_TRUE(std::filesystem::exists(writable / "settings.db"));
    }
}

// Destroy again after the end: one line however often, and a later init starts afresh.
TEST_F(PhoneLifecycleTest, DestroyTwiceLeavesOneLine) {
    initWithAssets();
    library.surfaceCreated();
    library.surfaceChanged(360, 640);
    frames(5);
    destroy();
    StderrCapture log;
    for (int i = 0; i < 3; ++i)
        library.destroy();
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"PhoneHost::destroy: the application has already ended; ignored"});
    initWithAssets();
    library.surfaceCreated();
    library.surfaceChanged(360, 640);
    frames(5);
    destroy();
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(countOf(lines, "PhoneHost::destroy: the application ended after 5 frames"), 1u)
        << ::testing::PrintToString(lines);
    EXPECT_EQ(countOf(lines, "PhoneHost::destroy: the application has already ended; ignored"), 1u);
    EXPECT_EQ(countOf(lines, "PhoneHost: a call before init; ignored until init"), 0u);
}

}  // namespace
