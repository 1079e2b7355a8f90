/*
 * Runs the desktop game loop headless with a recording application in place of the game, and
 * checks when touches, keys, window events and pauses reach it and what the clock reads then. Each
 * run builds a new application that appends to the fixture's two vectors, so a test with several
 * runs clears them when it counts again. A run returns 0 when it ends normally and 2 when its
 * flags or files are refused. Script and locale parsing are also called directly, and the last
 * test starts the built executable through a shell.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/UserDefault.h"
#include "engine/desktop/DesktopRunner.h"
#include "engine/desktop/GLContext.h"
#include "engine/desktop/Script.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Device.h"

namespace fs = std::filesystem;
using eng::desktop::ScriptCommand;

namespace {

// One recorded event. The position means something for touches only; keys and the background hooks
// leave it at its default.
struct Heard {
    uint64_t frame;
    std::string what;
    eng::Vec2 at;
};

// Records every touch and key with the frame it arrived in, and the clock at each frame.
class RecordingApp : public eng::Application {
public:
    // Seeds rand() from the clock the way the game's application does.
    explicit RecordingApp(std::vector<Heard>& heard, std::vector<double>& clock)
        : _heard(heard), _clock(clock) {
        std::srand(unsigned(std::time(nullptr)) ^ 0x5a5a);
    }
    bool applicationDidFinishLaunching() override {
        // One number from each generator, drawn at launch and so after the constructor has called
        // srand. A seed given by flag has to be applied between the two to show here.
        randoms = {std::rand(), eng::random::uniformInt(0, 1 << 30)};
        auto* scene = eng::Scene::create();
        auto* touch = eng::EventListenerTouchOneByOne::create();
        // Makes a handler that records under the given name. The name is kept as a bare pointer,
        // so it must be a string literal or something that lives as long as the listener.
        auto note = [this](const char* what) {
            return [this, what](eng::Touch* t, eng::Event*) {
                _heard.push_back({eng::Director::getInstance().getTotalFrames(), what, t->getLocation()});
            };
        };
        // This handler has to return a bool, which the recording one does not, so it wraps it.
        touch->onTouchBegan = [note](eng::Touch* t, eng::Event* e) {
            note("down")(t, e);
            return true;
        };
        touch->onTouchMoved = note("move");
        touch->onTouchEnded = note("up");
        touch->onTouchCancelled = note("cancel");
        eng::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touch, scene);
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](eng::KeyCode key, eng::Event*) {
            _heard.push_back(
                {eng::Director::getInstance().getTotalFrames(), "key" + std::to_string(int(key)), {}});
        };
        eng::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, scene);
        scene->schedule(
            [this](float) {
                // One entry for each frame of the scene, so the tests read the size of this vector
                // as the number of frames run.
                _clock.push_back(eng::Clock::get().nowSeconds());
                if (onFrame)
                    onFrame(eng::Director::getInstance().getTotalFrames());
            },
            "clock");
        eng::Director::getInstance().runWithScene(scene);
        return true;
    }

    void applicationDidEnterBackground() override {
        // Recorded before the base class acts, so the entry holds the frame count as the hook was
        // entered.
        _heard.push_back({eng::Director::getInstance().getTotalFrames(), "background", {}});
        eng::Application::applicationDidEnterBackground();
    }
    void applicationWillEnterForeground() override {
        _heard.push_back({eng::Director::getInstance().getTotalFrames(), "foreground", {}});
        eng::Application::applicationWillEnterForeground();
    }

    // Static because the runner owns the application and a test has no pointer to it. Each launch
    // overwrites the values, so a test comparing two runs copies the first.
    static inline std::vector<int> randoms;
    // Runs at each frame of the scene (after input), for tests that post window events.
    static inline std::function<void(uint64_t)> onFrame;

private:
    std::vector<Heard>& _heard;
    std::vector<double>& _clock;
};

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs the cases side by side.
        dir = fs::path(GAME_BINARY_DIR) / "runner-test" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir);
    }
    // The clock is shared by the whole process, so the one a run stepped must not stay in place
    // for the next test.
    void TearDown() override { eng::Clock::set(std::make_unique<eng::SystemClock>()); }

    std::string write(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before its path is handed out.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // Runs the game once and returns its exit code. What the runner writes to its output stream
    // goes to `out` if given, and is otherwise dropped.
    int run(std::vector<std::string> args, std::string* out = nullptr) {
        std::ostringstream stream;
        int code = eng::desktop::runGame(
            args, [this] { return std::make_unique<RecordingApp>(heard, clock); }, stream);
        if (out)
            *out = stream.str();
        return code;
    }

    fs::path dir;
    std::vector<Heard> heard;
    std::vector<double> clock;
};

TEST_F(RunnerTest, ScriptedTouchesLandAtTheirFrames) {
    std::string script = write("touches.txt", R"(# a drag of one column
wait 0.5
down 39 39
wait 0.1
move 117 39
wait 0.05
up 117 39
key back
wait 0.02
cancel
)");
    ASSERT_EQ(run({"--headless", "--frame", "720x1440", "--script", script, "--clock", "1000"}), 0);
    // 0.5 s is 30 frames: the down arrives in frame 31, the move 6 frames later, then the up
    // and the key together 3 frames after that; a cancel without a touch reaches nobody.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].frame, 31u);
    EXPECT_EQ(heard[0].what, "down");
    EXPECT_EQ(heard[0].at, eng::Vec2(39, 39));
    EXPECT_EQ(heard[1].frame, 37u);
    EXPECT_EQ(heard[1].at, eng::Vec2(117, 39));
    EXPECT_EQ(heard[2].frame, 40u);
    EXPECT_EQ(heard[2].what, "up");
    EXPECT_EQ(heard[3].frame, 40u);
    EXPECT_EQ(heard[3].what, "key6");
    // Every frame is exactly 1/60 s of game time from --clock; 0.02 s rounds to one frame.
    ASSERT_EQ(clock.size(), 41u);
    // The waits add up to 30 + 6 + 3 + 1 = 40 frames, and the cancel takes the 41st. The clock
    // steps before the scene sees a frame, so the first reads one step past 1000.
    EXPECT_DOUBLE_EQ(clock.front(), 1000 + 1.0 / 60);
    EXPECT_DOUBLE_EQ(clock.back(), 1000 + 41.0 / 60);
}

// Window events as SDL reports them: the mouse in window pixels becomes a touch in design
// units; minimising stops the frames until the window is restored.
TEST_F(RunnerTest, MouseAndMinimiseAsTheWindowReportsThem) {
    auto post = [](Uint32 type, Sint32 x, Sint32 y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        // Not SDL_TOUCH_MOUSEID, the id SDL gives to mouse events it makes out of touches.
        e.button.which = 0;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    auto window = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        // Looked up when the event is posted, during the run, so that it names the window in use
        // then.
        e.window.windowID = SDL_GetWindowID(eng::desktop::GLContext::getInstance().window());
        SDL_PushEvent(&e);
    };
    // What is posted in one frame is heard in the next: the press from frame 2 arrives in frame 3,
    // the release from frame 3 in frame 4.
    RecordingApp::onFrame = [&](uint64_t frame) {
        if (frame == 1)
            eng::Director::getInstance().getView().setDesignResolutionSize(720, 1440,
                                                                           eng::ResolutionPolicy::SHOW_ALL);
        if (frame == 2)
            post(SDL_MOUSEBUTTONDOWN, 90, 540);
        if (frame == 3)
            post(SDL_MOUSEBUTTONUP, 90, 540);
        if (frame == 4)
            window(SDL_WINDOWEVENT_MINIMIZED);
    };
    // The window is never restored, so this also shows that the frame limit ends a run whose scene
    // has stopped.
    ASSERT_EQ(run({"--headless", "--frames", "20"}), 0);
    // The hook is static but refers to locals of this test, so a later run must not find it still
    // set.
    RecordingApp::onFrame = nullptr;
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard[0].what, "down");
    EXPECT_EQ(heard[0].frame, 3u);
    // The 360 x 720 window shows a 720 x 1440 design at a scale of 2, with y counted from the
    // bottom: x is 90 * 2 = 180 and y is (720 - 540) * 2 = 360.
    EXPECT_EQ(heard[0].at, eng::Vec2(180, 360));
    EXPECT_EQ(heard[1].what, "up");
    EXPECT_EQ(heard[1].frame, 4u);
    EXPECT_EQ(heard[2].what, "background");
    // Stopped: no frame of the scene ran after the one that posted the minimise.
    EXPECT_EQ(clock.size(), 4u);
}

TEST_F(RunnerTest, FramesFlagStopsTheRunAndQuitStopsTheScript) {
    ASSERT_EQ(run({"--headless", "--frames", "12"}), 0);
    EXPECT_EQ(clock.size(), 12u);
    clock.clear();
    // 0.1 s is 6 frames; the quit then ends the run before the ten-second wait, which would add
    // 600 more.
    std::string script = write("quit.txt", "wait 0.1\nquit\nwait 10\n");
    ASSERT_EQ(run({"--headless", "--script", script}), 0);
    EXPECT_EQ(clock.size(), 6u);
}

TEST_F(RunnerTest, MalformedScriptStopsTheRunNamingTheLine) {
    // The expected text is only a part of the message, so the rest of the wording may change.
    // Comments and blank lines count towards the line number, as the second case shows.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"wait 1\ndown 10\n", "script line 2"}, {"# c\n\nwait x\n", "script line 3"},
        {"key menu\n", "script line 1"},        {"jump 1 2\n", "unknown command"},
        {"wait -1\n", "script line 1"},         {"screenshot\n", "script line 1"},
        {"up 1 2 3\n", "script line 1"},        {"pause\n", "pause wants"},
        {"pause 10 lose\n", "lose-context"},    {"lose-context now\n", "takes nothing"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(eng::desktop::parseScript(c.text, commands, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    // Four lines give three commands: the indented comment is skipped, and a carriage return
    // before the line end does no harm.
    ASSERT_TRUE(eng::desktop::parseScript("wait 0.008\nwait 0.0084\r\n  # x\nkey back\n", commands, error));
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].frames, 0);  // 0.48 of a frame rounds down
    EXPECT_EQ(commands[1].frames, 1);  // 0.504 rounds up
    // The mistake stands after a valid wait, yet no frame may run: the whole script is parsed
    // before the game starts.
    std::string bad = write("bad.txt", "wait 1\nwiat 2\n");
    EXPECT_EQ(run({"--headless", "--script", bad}), 2);
    EXPECT_TRUE(clock.empty());
}

TEST_F(RunnerTest, APauseStopsTheFramesWhileTheWallClockMovesOn) {
    std::string script =
        write("pause.txt", "wait 0.05\npause 10\nwait 0.05\npause 2 lose-context\nwait 0.05\n");
    ASSERT_EQ(run({"--headless", "--clock", "1000", "--script", script}), 0);
    ASSERT_EQ(clock.size(), 9u);
    // Three frames, the pause's ten seconds, a resumed frame counting no time, two frames...
    const double expected[] = {1000 + 1 / 60.0, 1000 + 2 / 60.0, 1000 + 3 / 60.0,
                               1010 + 3 / 60.0, 1010 + 4 / 60.0, 1010 + 5 / 60.0,
                               1012 + 5 / 60.0, 1012 + 6 / 60.0, 1012 + 7 / 60.0};
    // The fourth entry has the same 3/60 as the third, with ten seconds added: the frame after a
    // pause takes in the pause and no step of its own. Sums of sixtieths are not exact, hence the
    // tolerance.
    for (size_t i = 0; i < clock.size(); ++i)
        EXPECT_NEAR(clock[i], expected[i], 1e-6) << i;
    // Both hooks of a pause carry the same frame number, as no frame is counted between them.
    // Losing the context in the second pause changes neither the hooks nor the times.
    std::vector<std::string> hooks;
    for (const Heard& h : heard)
        hooks.push_back(std::to_string(h.frame) + " " + h.what);
    EXPECT_EQ(hooks,
              (std::vector<std::string>{"3 background", "3 foreground", "6 background", "6 foreground"}));
}

// A device, a huge file or a folder given as --script or --host-config ends the run before it
// starts (a device was read until memory ran out; a folder read as an empty file).
TEST_F(RunnerTest, CommandFilesThatCannotBeReadWholeEndTheRun) {
    std::string folder = (dir / "folder").string();
    fs::create_directories(folder);
    std::string longScript = (dir / "long.txt").string();
    {
        // The inner scope closes the stream, so the whole file is written before a run reads it.
        std::ofstream out(longScript);
        // Each line is 7 bytes, 4,900,000 in all against a limit of 4,194,304. As the lines are
        // valid, only the length can be the reason for refusal.
        for (int i = 0; i < 700000; ++i)
            out << "wait 0\n";  // 4.9 MB of lines that parse
    }
    struct Case {
        const char* flag;
        std::string file;
        const char* why;
    };
    std::vector<std::string> lines;
    eng::logging::setCapture([&lines](const std::string& line) { lines.push_back(line); });
    for (const Case& c : std::vector<Case>{
             {"--script", "/dev/zero", "longer than 4 MiB"},
             {"--script", folder, "is a folder"},
             {"--script", longScript, "longer than 4 MiB"},
             {"--host-config", "/dev/urandom", "longer than 4 MiB"},
             {"--host-config", folder, "is a folder"},
             {"--host-config", (dir / "absent.properties").string(), "cannot read"},
         }) {
        // Emptied for each case, so that the last line logged, checked below, comes from this run.
        lines.clear();
        clock.clear();
        EXPECT_EQ(run({"--headless", "--frames", "3", "--host", "fake", c.flag, c.file}), 2)
            << c.flag << " " << c.file;
        EXPECT_TRUE(clock.empty()) << "no frame runs";
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(c.why), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(c.file), std::string::npos) << lines.back();
    }
    // The capture refers to the local vector, so it has to be removed before that goes away.
    eng::logging::setCapture(nullptr);
}

TEST_F(RunnerTest, BadFlagsAreRefused) {
    // Besides wrong words and missing values, the list has a number too large for a 32-bit int
    // (99999999999 against 2147483647), a zero frame width, an empty key and a negative seed.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--frame", "360"},
             {"--frame", "0x720"},
             {"--set", "k=int:12x"},
             {"--set", "k=int:99999999999"},
             {"--set", "k=bool:yes"},
             {"--set", "k=long:1"},
             {"--set", "=int:1"},
             {"--set", "k"},
             {"--seed", "-1"},
             {"--host", "phone"},
             {"--text", "skia"},
             {"--text"},
             {"--frames"},
             {"--what"},
         }) {
        // Put in front, so that a flag given without its value stays last. Added at the end, it
        // could be taken for that value.
        args.insert(args.begin(), "--headless");
        EXPECT_EQ(run(args), 2) << args[1] << " " << (args.size() > 2 ? args[2] : "");
    }
}

TEST_F(RunnerTest, SettingsFileKeepsPresetsBetweenRuns) {
    std::string store = (dir / "settings.db").string();
    // The test's folder is kept from one execution to the next, and an old store could hide a
    // first run that saved nothing.
    fs::remove(store);
    ASSERT_EQ(run({"--headless", "--frames", "1", "--settings", store, "--set", "bestScoreNum=int:420"}), 0);
    std::string out;
    // No preset is given this time, so the score can only come from the file the first run left.
    ASSERT_EQ(run({"--headless", "--frames", "1", "--settings", store, "--dump-settings"}, &out), 0);
    EXPECT_EQ(out, "{\"bestScoreNum\":420}\n");
}

TEST_F(RunnerTest, SeedFlagWinsOverTheApplicationsOwnSeeding) {
    ASSERT_EQ(run({"--headless", "--frames", "1", "--seed", "7"}), 0);
    std::vector<int> first = RecordingApp::randoms;
    // Moves both generators elsewhere, so the second run cannot match merely by carrying on from
    // the state the first one left.
    eng::random::seedAll(99);
    ASSERT_EQ(run({"--headless", "--frames", "1", "--seed", "7"}), 0);
    EXPECT_EQ(RecordingApp::randoms, first);
    eng::random::seedAll(7);
    // Values in braces are evaluated left to right, so the draws come in the same order as at
    // launch.
    EXPECT_EQ(first, (std::vector<int>{std::rand(), eng::random::uniformInt(0, 1 << 30)}));
}

TEST(Device, LanguageAndCountryFromLocaleNames) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    } cases[] = {
        {"zh_TW.UTF-8", "zh", "TW"}, {"pt_BR@euro", "pt", "BR"}, {"de", "de", ""}, {"C", "en", ""},
        {"POSIX", "en", ""},         {"C.UTF-8", "en", ""},      {"", "en", ""},   {"en-us", "en", "US"},
    };
    // The encoding after a dot and the modifier after an at sign are dropped, a dash separates as
    // well as an underscore, and the country comes out in capitals. C, POSIX and an empty name
    // give English without a country.
    for (const Case& c : cases) {
        std::string language, country;
        eng::Device::parseLocale(c.locale, language, country);
        EXPECT_EQ(language, c.language) << c.locale;
        EXPECT_EQ(country, c.country) << c.locale;
    }
    eng::Device::setLanguageCode("ar");
    EXPECT_EQ(eng::Device::getLanguageCode(), "ar");
    eng::Device::setLanguageCode("");
}

// The real executable: what --set writes, --dump-settings prints with its JSON type, alone on stdout.
TEST(GameExecutable, DumpSettingsRoundTripsSet) {
    // The single quotes keep the shell from splitting the name at its spaces or eating its double
    // quotes, which must then come back through JSON escaping. Log output on stderr is thrown
    // away.
    std::string command = std::string(GAME_BINARY_DIR) +
                          "/bin/game --headless --frames 2 --set music=bool:false --set playTimes=int:-3 "
                          "--set volume=float:0.5 --set ratio=double:0.125 --set 'name=string:a \"b\": c' "
                          "--dump-settings 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    // Called once the pipe has been read to its end. The result is the wait status, which is 0
    // only if the command exited normally with code 0.
    EXPECT_EQ(pclose(pipe), 0);
    // stdout is one JSON object and nothing else; the game may add settings of its own.
    rapidjson::Document doc;
    doc.Parse(out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << out;
    ASSERT_TRUE(doc.IsObject());
    EXPECT_TRUE(doc["music"].IsBool() && !doc["music"].GetBool());
    EXPECT_TRUE(doc["playTimes"].IsInt() && doc["playTimes"].GetInt() == -3);
    // 0.5 and 0.125 are exact in binary, so the float and the double can both be compared with ==.
    EXPECT_TRUE(doc["volume"].IsDouble() && doc["volume"].GetDouble() == 0.5);
    EXPECT_TRUE(doc["ratio"].IsDouble() && doc["ratio"].GetDouble() == 0.125);
    EXPECT_TRUE(doc["name"].IsString() && std::string(doc["name"].GetString()) == "a \"b\": c");
    // The output cannot be empty here, since empty text is a parse error and would have ended the
    // test above.
    EXPECT_EQ(out.back(), '\n');
}

}  // namespace
