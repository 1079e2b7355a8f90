// The app's pause and resume: no game time passes in the background, whatever the platform's
// frame driver measured, and the sounds hold and go on.
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Lifecycle.h"
#include "tests/engine/FrameFixture.h"
#include "testsupport/RecordingAudioBackend.h"

namespace {

// Notes each hook in the order it is called. The background hook reaches the engine's own handling
// only while stopsFrames is set, so a test can play a game that doesn't pass the call on; the
// foreground hook passes it on regardless.
class PausingApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        heard.push_back("background");
        if (stopsFrames)
            eng::Application::applicationDidEnterBackground();
    }
    void applicationWillEnterForeground() override {
        heard.push_back("foreground");
        eng::Application::applicationWillEnterForeground();
    }
    std::vector<std::string> heard;
    bool stopsFrames = true;
};

class Lifecycle : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // Time stands at 1000 s until something moves it, so the clock checks below can't pick up
        // the real time a test takes.
        eng::Clock::set(std::make_unique<eng::ManualClock>(1000.0));
        eng::AudioEngine::useSilentBackend();
        eng::logging::setCapture([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // The lifecycle state, the log capture and the clock outlive a test, so each is put back
        // here. The capture holds this fixture's address and must go before the fixture does.
        eng::lifecycle::reset();
        eng::logging::setCapture(nullptr);
        eng::Clock::set(std::make_unique<eng::SystemClock>());
        FrameFixture::TearDown();
    }
    // A frame driver that measures wall time, as a phone's does: the frame after a pause is
    // handed the whole pause.
    void pauseFor(double seconds) {
        eng::lifecycle::pause();
        step(3);  // the platform draws nothing, but a stray call must do nothing either
        eng::lifecycle::resume();
        // For a 10 s pause this frame is handed about 10.017 s. The tests expect it to count as a
        // frame but to move game time by nothing.
        step(1, float(seconds + kFrame));
    }
    std::vector<std::string> recorded() {
        return eng::AudioEngine::getInstance().getRecorder()->describedCalls();
    }

    PausingApp app;
    std::vector<std::string> logs;
};

TEST_F(Lifecycle, APauseMovesNoTimerNoActionAndNoClock) {
    for (double pause : {0.5, 10.0, 3600.0}) {
        director().reset();
        director().runWithScene(eng::Scene::create());
        step();
        const double clockStart = eng::Clock::get().nowSeconds();
        const uint64_t start = frame();
        int timerFrame = -1, actionFrame = -1;
        scene()->scheduleOnce([&](float) { timerFrame = int(frame() - start); }, 5.0f, "hint");
        scene()->runAction(eng::Sequence::create(eng::DelayTime::create(3.5f), eng::CallFunc::create([&] {
                                                     actionFrame = int(frame() - start);
                                                 })));
        step(120);  // 2 s
        pauseFor(pause);
        // The 120 frames before the pause make up the whole 2 s; neither the pause nor the resumed
        // frame adds to the clock.
        EXPECT_NEAR(eng::Clock::get().nowSeconds() - clockStart, 2.0, 1e-4) << pause;
        // Counted frames are now 120 + 1 + 89 = 210, of which 209 carried time: 209 / 60 = 3.483
        // s, short of the action's 3.5 s. The next frame reaches it.
        step(89);
        EXPECT_EQ(actionFrame, -1) << "3.5 s minus one frame of game time, pause " << pause;
        step(1);
        EXPECT_EQ(actionFrame, 211) << pause;  // 210 frames of time and the resumed one of none
        // 300 frames counted, 299 with time: 4.983 s. Frame 301 brings the timer to its 5 s.
        step(89);
        EXPECT_EQ(timerFrame, -1) << pause;
        step(1);
        EXPECT_EQ(timerFrame, 301) << pause;
    }
}

TEST_F(Lifecycle, HooksRunAroundAStopAndTheFramesStopWhateverTheHookDoes) {
    // The app's hook now skips the engine's background handling, so the frozen frame count below
    // must come from the lifecycle code itself.
    app.stopsFrames = false;
    const uint64_t before = frame();
    eng::lifecycle::pause();
    EXPECT_TRUE(eng::lifecycle::isPaused());
    step(5);
    EXPECT_EQ(frame(), before);
    eng::lifecycle::pause();  // twice: logged, nothing more
    eng::lifecycle::resume();
    step();
    EXPECT_EQ(frame(), before + 1);
    eng::lifecycle::resume();  // without a pause
    // The second pause and the unmatched resume reached no hook; each left one log line instead.
    EXPECT_EQ(app.heard, (std::vector<std::string>{"background", "foreground"}));
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("pause while already paused"), std::string::npos);
    EXPECT_NE(logs[1].find("resume without a pause"), std::string::npos);
}

TEST_F(Lifecycle, SoundsHoldAndGoOnButMusicTheGameHadPausedStaysPaused) {
    auto& audio = eng::AudioEngine::getInstance();
    audio.playBackgroundMusic("audio/background.mp3");
    // Drops the start of the music from the record, leaving just what the pause and the resume do.
    audio.getRecorder()->clear();
    eng::lifecycle::pause();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    eng::lifecycle::resume();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(recorded(), (std::vector<std::string>{"pauseAllEffects", "pauseBackgroundMusic",
                                                    "resumeAllEffects", "resumeBackgroundMusic"}));

    // Music the game paused itself isn't paused again, and so isn't resumed either; the effects
    // still go through both steps.
    audio.pauseBackgroundMusic();
    audio.getRecorder()->clear();
    eng::lifecycle::pause();
    eng::lifecycle::resume();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(recorded(), (std::vector<std::string>{"pauseAllEffects", "resumeAllEffects"}));
}

}  // namespace
