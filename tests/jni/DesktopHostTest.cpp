// The desktop host as the game starts it: a JVM from libjvm found at run time, host.jar, and the
// game library loaded again from Java so the native methods bind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/desktop/Host.h"
#include "engine/jni/JavaAudioBackend.h"
#include "engine/jni/JavaCalls.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Lifecycle.h"
#include "platform/AdManager.h"
#include "platform/CPlatformDelegate.h"
#include "platform/FireBaseSdk.h"
#include "platform/GDPRSdk.h"

namespace {
namespace fs = std::filesystem;

// One host serves the whole suite, while each test gets a new running scene. The result of the
// start is kept in `started` and asserted in SetUp(), so a host that failed to start fails each
// test instead of letting it call into nothing.
class DesktopHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running side by side out of each other's directory.
        dir = fs::temp_directory_path() / ("desktop-host-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the host starts. The tests below expect these values, and the delays of 0.05 s
        // keep their waits short.
        std::ofstream(dir / "host.properties") << "remote.classic_adi_cfg=4\n"
                                                  "country=fr\n"
                                                  "ads.reward.loadDelay=0.05\n"
                                                  "ads.reward.showDelay=0.05\n"
                                                  "gdpr.country=true\n"
                                                  "gdpr.answer=false\n"
                                                  "gdpr.delay=0.05\n";
        eng::jni::HostOptions options;
        options.kind = eng::jni::HostKind::Desktop;
        options.configFile = (dir / "host.properties").string();
        options.eventsFile = (dir / "events.jsonl").string();
        options.hostJar = std::string(GAME_BINARY_DIR) + "/host/host.jar";
        // As the runner does: the JVM comes up on a worker thread, the host on this one.
        eng::jni::prepareHost(options);
        started = eng::jni::startHost(options);
    }
    static void TearDownTestSuite() {
        // The host goes first, so it no longer uses the directory when that is removed.
        eng::jni::stopHost();
        fs::remove_all(dir);
    }
    void SetUp() override {
        ASSERT_TRUE(started);
        eng::Director::getInstance().reset();
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        eng::Director::getInstance().mainLoop(1.0f / 60);
    }
    void TearDown() override { eng::Director::getInstance().reset(); }

    // Frames until `done` holds; the host reports from its own thread after real seconds.
    static bool runFramesUntil(const std::function<bool()>& done) {
        // The limit turns a callback that never comes into a failed check instead of a hang. It
        // runs on the steady clock, which changes to the system time don't move.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            eng::Director::getInstance().mainLoop(1.0f / 60);
            // The frames pass a fixed 1/60 s, but the host waits in real time. A delay of 0.05 s
            // takes about ten of these sleeps.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, so a result that arrived in the last frame before the deadline still
        // counts.
        return done();
    }

    static inline fs::path dir;
    static inline bool started = false;
};

TEST_F(DesktopHost, AnswersFromItsConfig) {
    EXPECT_EQ(CPlatformDelegate::getInstance()->getRemoteIntValue("classic_adi_cfg", 0), 4);
    // The key is not in the properties file, so the caller's default of 9 comes back.
    EXPECT_EQ(CPlatformDelegate::getInstance()->getRemoteIntValue("unknown", 9), 9);
    EXPECT_TRUE(CPlatformDelegate::getInstance()->isNetworkConnected());
    EXPECT_TRUE(GDPRChecker::getInstance()->isGDPRCountry());
}

TEST_F(DesktopHost, RewardedVideoLoadsAndIsViewedThroughTheFrameThread) {
    bool loaded = false, viewed = false;
    const auto frameThread = std::this_thread::get_id();
    // The callbacks write to locals through references, so the test keeps running frames until
    // they have fired. The thread check shows that the answer is handed to the thread running
    // mainLoop(), not delivered on the host's own.
    AdManager::getInstance()->loadRewardAd(
        [&] {
            loaded = true;
            EXPECT_EQ(std::this_thread::get_id(), frameThread);
        },
        nullptr);
    ASSERT_TRUE(runFramesUntil([&] { return loaded; }));
    EXPECT_TRUE(AdManager::getInstance()->isRewardAdLoaded());
    AdManager::getInstance()->showRewardAdVideo([&] { viewed = true; }, nullptr);
    EXPECT_TRUE(runFramesUntil([&] { return viewed; }));
    // Like the phone's ad SDK, the host loads the next video by itself after a show.
    EXPECT_TRUE(runFramesUntil([] { return AdManager::getInstance()->isRewardAdLoaded(); }));
}

TEST_F(DesktopHost, ConsentAnswerComesBack) {
    std::vector<bool> answers;
    GDPRSdk::getInstance()->startGDPR([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(runFramesUntil([&] { return !answers.empty(); }));
    // Comparing the whole vector checks the value and also that just one answer had come by then.
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}

// The file is read while the host still runs, so each event must be written out by the time its
// call returns. The suite shares this file, and the exact match needs it to hold no events from
// tests run earlier in the process.
TEST_F(DesktopHost, EventsAreWrittenAsJsonLines) {
    CPlatformDelegate::getInstance()->doEventByName("game_first_open");
    FireBaseSdk::getInstance()->logFBEvent("point", "score", 184);
    std::ifstream file(dir / "events.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"name":"game_first_open","params":{}})",
                                               R"({"name":"point","params":{"score":184}})"}));
}

// The engine's sound through the Java side's player, as the phone plays it.
TEST_F(DesktopHost, SoundGoesThroughTheJavaPlayer) {
    const char* sound = eng::jni::JavaAudioBackend::kClass;
    eng::jni::callVoid(sound, "reset", "()V");
    // The signature has to match the Java method exactly: one String in, a boolean (Z) out, which
    // is why callBool() is used. The sounds come from this package, so it is set before the first
    // play.
    ASSERT_TRUE(eng::jni::callBool(sound, "useAssetPackage", "(Ljava/lang/String;)Z",
                                   {std::string(GAME_BINARY_DIR) + "/host/assets.zip"}));
    eng::AudioEngine::useBackend(std::make_unique<eng::jni::JavaAudioBackend>());
    auto& audio = eng::AudioEngine::getInstance();
    EXPECT_STREQ(audio.getBackendName(), "java");
    // The reset above makes the first id 1. A file missing from the package gives 0, so 0 is no
    // valid id here.
    EXPECT_EQ(audio.playEffect("audio/click.mp3"), 1u);
    EXPECT_EQ(audio.playEffect("audio/none.mp3"), 0u);
    audio.playBackgroundMusic("audio/background.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Pausing silences the music without forgetting it: resume() brings it back with no second
    // playBackgroundMusic().
    eng::lifecycle::pause();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    eng::lifecycle::resume();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The backend is process-wide, so the Java one is replaced before the suite stops the host it
    // depends on.
    eng::AudioEngine::useSilentBackend();
}

}  // namespace
