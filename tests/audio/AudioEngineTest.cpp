/*
 * Drives the audio engine through three backends: the silent one chosen outright, the silent one
 * it falls back to when no device opens, and SDL's mixer on the dummy driver. A test sets the
 * driver variable first, then selects the backend, then plays. The silent backend is judged by its
 * recorder and the mixer by how many channels are playing, while captured log lines show what was
 * reported. Backend, asset root, log capture and environment are shared by the whole process, so
 * the fixture puts them back between tests.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/desktop/MixerLibrary.h"
#include "testsupport/RecordingAudioBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"

using namespace eng;

namespace {

// Points the engine at the audio test data and gathers log lines in a vector. It selects no
// backend itself; each test does that, after setting the environment it needs.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = FileUtils::getInstance().getAssetRoot();
        FileUtils::getInstance().setAssetRoot(AUDIO_TEST_DATA);
        // The callback holds a pointer to this fixture, so TearDown must take it away before the
        // fixture is destroyed.
        logging::setCapture([this](const std::string& line) { lines.push_back(line); });
    }
    // The capture goes first, so nothing logged while the engine shuts down reaches this fixture.
    // The engine ends before the default backend is selected again, which leaves the next test
    // neither the silent backend nor a forced driver.
    void TearDown() override {
        logging::setCapture({});
        AudioEngine::end();
        AudioEngine::useDefaultBackend();
        unsetenv("SDL_AUDIODRIVER");
        FileUtils::getInstance().setAssetRoot(previousRoot);
    }

    std::string previousRoot;
    std::vector<std::string> lines;
};

TEST_F(AudioEngineTest, TheSilentBackendRecordsEveryCallInOrder) {
    AudioEngine::useSilentBackend();
    AudioEngine& audio = AudioEngine::getInstance();
    ASSERT_STREQ(audio.getBackendName(), "silent");

    audio.preloadEffect("audio/click.mp3");
    unsigned first = audio.playEffect("audio/click.mp3");
    // After the file come loop, pitch, pan and gain, the order in which the expected line below
    // spells them out.
    unsigned second = audio.playEffect("audio/blockplace.mp3", true, 1.0f, -0.5f, 0.25f);
    audio.stopEffect(first);
    audio.stopAllEffects();
    audio.setEffectsVolume(0.5f);
    audio.playBackgroundMusic("audio/background.mp3", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(2.0f);  // clamped
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    // Volumes are recorded after clamping, so the 2.0 passed above appears as 1. The
    // isBackgroundMusicPlaying() queries leave no entry.
    std::vector<std::string> expected = {
        "preloadEffect audio/click.mp3",
        "playEffect audio/click.mp3 loop=0 pitch=1 pan=0 gain=1 -> 1",
        "playEffect audio/blockplace.mp3 loop=1 pitch=1 pan=-0.5 gain=0.25 -> 2",
        "stopEffect 1",
        "stopAllEffects",
        "setEffectsVolume 0.5",
        "playBackgroundMusic audio/background.mp3 loop=0",
        "pauseBackgroundMusic",
        "resumeBackgroundMusic",
        "setBackgroundMusicVolume 1",
        "stopBackgroundMusic",
    };
    EXPECT_EQ(audio.getRecorder()->describedCalls(), expected);
    // Calls count from 0: the preload is 0, the first effect 1 and the panned effect 2.
    EXPECT_EQ(audio.getRecorder()->calls()[2].pan, -0.5f);
    EXPECT_TRUE(lines.empty());
}

TEST_F(AudioEngineTest, WithoutAnAudioDeviceItFallsBackToSilenceWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioEngine::useDefaultBackend();
    AudioEngine& audio = AudioEngine::getInstance();
    // Callers can't tell that there is no device: ids still start at 1 and go up by one. The
    // recorder holds both calls, so the first isn't lost in the switch to silence.
    EXPECT_EQ(audio.playEffect("audio/beep.mp3"), 1u);
    EXPECT_EQ(audio.playEffect("audio/beep.mp3"), 2u);
    EXPECT_STREQ(audio.getBackendName(), "silent");
    // Two plays but one line: the missing device is reported when the fallback happens, not on
    // each sound.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("AudioEngine: no audio device"), std::string::npos);
    ASSERT_NE(audio.getRecorder(), nullptr);
    EXPECT_EQ(audio.getRecorder()->calls().size(), 2u);
}

// A driver that starts but finds no device: the fallback is the same, and SDL's audio
// subsystem stays up until the engine ends (quitting it waits for SDL's device watcher), once
// however many times the device was tried.
TEST_F(AudioEngineTest, ADriverWithNoDeviceIsReleasedWhenTheEngineEnds) {
    // Opening for writing and closing at once leaves an empty file. Used as ALSA's configuration
    // it defines no devices, so the driver can start while opening a device fails.
    const std::string emptyConfig = ::testing::TempDir() + "alsa-empty.conf";
    FILE* file = std::fopen(emptyConfig.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", emptyConfig.c_str(), 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        AudioEngine::useDefaultBackend();
        AudioEngine& audio = AudioEngine::getInstance();
        audio.preloadEffect("audio/beep.mp3");
        EXPECT_STREQ(audio.getBackendName(), "silent");
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    // One line for each of the two attempts, since selecting the default backend again makes the
    // engine try the device anew.
    EXPECT_EQ(lines.size(), 2u);
    AudioEngine::end();
    // SDL counts the inits of a subsystem. Had each attempt added one, a single end() would leave
    // the count at 1 and audio still up.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // TearDown only clears the driver variable, so this one is cleared here.
    unsetenv("ALSA_CONFIG_PATH");
}

// SDL's dummy driver mixes into nothing, but decoding and channels are the real ones.
TEST_F(AudioEngineTest, TheMixerDecodesMp3AndTracksEffectsById) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine::useDefaultBackend();
    AudioEngine& audio = AudioEngine::getInstance();
    ASSERT_STREQ(audio.getBackendName(), "sdl_mixer");
    EXPECT_EQ(audio.getRecorder(), nullptr);

    audio.preloadEffect("beep.mp3");
    unsigned once = audio.playEffect("beep.mp3");
    unsigned looped = audio.playEffect("beep.mp3", true, 1.0f, 0.5f, 0.5f);
    EXPECT_GE(once, 1u);
    EXPECT_EQ(looped, once + 1);
    // Channel -1 asks SDL_mixer for the number of channels playing: the single shot and the loop
    // make 2.
    EXPECT_EQ(MixerLibrary::get()->Playing(-1), 2);
    audio.stopEffect(once);
    EXPECT_EQ(MixerLibrary::get()->Playing(-1), 1);
    audio.stopEffect(once);  // already stopped: nothing else stops
    EXPECT_EQ(MixerLibrary::get()->Playing(-1), 1);
    audio.stopAllEffects();
    EXPECT_EQ(MixerLibrary::get()->Playing(-1), 0);

    audio.playBackgroundMusic("beep.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The message is built only when the expectation fails, and then there is a line, so front()
    // is never called on an empty vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(AudioEngineTest, AMissingSoundPlaysNothingAndIsLoggedOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine::useDefaultBackend();
    AudioEngine& audio = AudioEngine::getInstance();
    ASSERT_STREQ(audio.getBackendName(), "sdl_mixer");
    // Id 0 means that nothing was played; real ids start at 1.
    EXPECT_EQ(audio.playEffect("audio/none.mp3"), 0u);
    audio.preloadEffect("audio/none.mp3");
    EXPECT_EQ(audio.playEffect("audio/none.mp3"), 0u);
    audio.playBackgroundMusic("audio/none.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Two plays, a preload and a music start all ask for the same missing file, yet it is logged a
    // single time.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "AudioEngine: sound file \"audio/none.mp3\" is missing");
}

// The text holds percent signs to show that it is never used as a format string: with no arguments
// behind them, %s and %d must come out unchanged.
TEST(MessageBox, HeadlessItIsALogLineWithTheTextAsItIs) {
    std::vector<std::string> lines;
    logging::setCapture([&lines](const std::string& line) { lines.push_back(line); });
    showMessageBox("setPlayerLevel", "function not exist! %s %d");
    // The capture refers to a local vector, so it must be gone before the test returns.
    logging::setCapture({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "MessageBox: setPlayerLevel: function not exist! %s %d");
}

}  // namespace
