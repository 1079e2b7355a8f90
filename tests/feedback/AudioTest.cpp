/*
 * Checks how Audio puts effects and music behind two stored switches and how it picks files for
 * combo and explosion sounds. The fixture swaps in a store kept in memory, a silent backend that
 * records calls and a clock set by hand, so a test drives Audio and then compares the recorded
 * calls with exact strings. Audio is a shared instance, so it is purged around each test; a purge
 * in mid-test makes the next getInstance() start again from the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/UserDefault.h"
#include "testsupport/RecordingAudioBackend.h"
#include "ui/Audio.h"

using namespace eng;

namespace {

class AudioGate : public ::testing::Test {
protected:
    // Store and backend are replaced before Audio is purged, so the Audio built next meets the new
    // ones. The recorder is cleared after that, to keep set-up calls out of a test's expectations.
    void SetUp() override {
        UserDefault::destroyInstance();
        UserDefault::setStorePath("");  // in memory
        AudioEngine::useSilentBackend();
        Audio::purgeInstance();
        recorder()->clear();
        // 08:00:00 local time on some day.
        std::tm day{};
        day.tm_year = 126;
        day.tm_mon = 5;
        day.tm_mday = 1;
        day.tm_hour = 8;
        // With -1, mktime() works out itself whether daylight saving applies, so the hour stays 8
        // in local time.
        day.tm_isdst = -1;
        start = static_cast<double>(std::mktime(&day));
        Clock::set(std::make_unique<ManualClock>(start));
    }
    // Store path and clock are process-wide: left as they are, they would leak into tests outside
    // this fixture.
    void TearDown() override {
        Audio::purgeInstance();
        UserDefault::destroyInstance();
        UserDefault::setStorePath(UserDefault::defaultStorePath());
        Clock::set(std::make_unique<SystemClock>());
    }
    static RecordingAudioBackend* recorder() { return AudioEngine::getInstance().getRecorder(); }
    std::vector<std::string> calls() const { return recorder()->describedCalls(); }
    // Counts from `start`, not from the previous call. The cast relies on the ManualClock
    // installed by SetUp().
    void at(double secondsAfterStart) {
        static_cast<ManualClock&>(Clock::get()).setNow(start + secondsAfterStart);
    }

    double start = 0;
};

TEST_F(AudioGate, SoundOffSilencesEffectsAndIsStored) {
    Audio* audio = Audio::getInstance();
    EXPECT_TRUE(audio->getSoundCanPlay());
    audio->setSoundCanPlay(false);
    // A muted effect returns -1 as unsigned, the largest value, so it can't be mistaken for a real
    // id.
    EXPECT_EQ(audio->playEffect("audio/click.mp3"), static_cast<unsigned>(-1));
    audio->stopEffect(-1);
    audio->preloadEffect("audio/click.mp3");
    EXPECT_TRUE(calls().empty());
    // The default passed is the opposite of the expected value, so only a stored false can satisfy
    // this.
    EXPECT_FALSE(UserDefault::getInstance().getBoolForKey("sound", true));

    Audio::purgeInstance();
    EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay()) << "read back from the store";
    Audio::getInstance()->setSoundCanPlay(true);
    unsigned id = Audio::getInstance()->playEffect("audio/click.mp3");
    EXPECT_GE(id, 1u);
    Audio::getInstance()->stopEffect(static_cast<int>(id));
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "playEffect audio/click.mp3 loop=0 pitch=1 pan=0 gain=1 -> 1", "stopEffect 1"}));
}

TEST_F(AudioGate, MusicSwitchResumesOnlyMusicThatWasStarted) {
    Audio* audio = Audio::getInstance();
    audio->setMusicCanPlay(false);
    audio->setMusicCanPlay(true);  // nothing was started: nothing resumes
    // The pause goes out even with no music started; only the resume depends on an earlier
    // playMusic().
    EXPECT_EQ(calls(), std::vector<std::string>{"pauseBackgroundMusic"});
    recorder()->clear();

    Audio::purgeInstance();
    audio = Audio::getInstance();
    audio->playMusic("audio/background.mp3", true);
    audio->setMusicCanPlay(false);
    audio->setMusicCanPlay(true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"stopBackgroundMusic",
                                                 "playBackgroundMusic audio/background.mp3 loop=1",
                                                 "pauseBackgroundMusic", "resumeBackgroundMusic"}));
    EXPECT_TRUE(UserDefault::getInstance().getBoolForKey("music", false));
}

TEST_F(AudioGate, ComboAndExplodeSoundsPickTheirFiles) {
    Audio* audio = Audio::getInstance();
    audio->playComboEffect(5);
    std::vector<std::string> expected{"playEffect audio/blockExplode5.mp3 loop=0 pitch=1 pan=0 gain=1 -> 1"};
    EXPECT_EQ(calls(), expected);
    recorder()->clear();

    // Clears 3 s apart climb, a 12 s pause starts over, and a long run stays on the last sound.
    const double times[] = {0, 3, 15, 16, 17, 18, 19, 20};
    std::vector<std::string> files;
    // The sound index runs 0, 1, back to 0 after the 12 s gap, then 1, 2, 3, 4 and stays at 4. The
    // clock has to move before the call, as the gap decides the index.
    for (double t : times) {
        at(t);
        audio->playExplodeEffect();
        files.push_back(recorder()->calls().back().file);
    }
    EXPECT_EQ(files, (std::vector<std::string>{"audio/blockExplode0.mp3", "audio/blockExplode1.mp3",
                                               "audio/blockExplode0.mp3", "audio/blockExplode1.mp3",
                                               "audio/blockExplode2.mp3", "audio/blockExplode3.mp3",
                                               "audio/blockExplode4.mp3", "audio/blockExplode4.mp3"}));
}

}  // namespace
