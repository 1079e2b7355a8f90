/*
 * Passes requests for music and effects on to the engine, holding back new sounds while the
 * matching switch is off. The switches are read from the user defaults when the instance is made,
 * and each setter writes its own back at once. A request refused by a switch is dropped, not
 * queued, so turning the switch on later doesn't replay it. Row clears also keep a time and a
 * count, which choose the next sound of a run.
 */
#include "ui/Audio.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/UserDefault.h"

namespace {

constexpr const char* kMusicKey = "music";
constexpr const char* kSoundKey = "sound";
// Clears closer together than this climb through the explode sounds.
constexpr int64_t kExplodeRunSeconds = 10;

Audio*& instance() {
    static Audio* audio = nullptr;
    return audio;
}

std::string explodeFile(int n) {
    return "audio/blockExplode" + std::to_string(n) + ".mp3";
}

// 01:02:03 gives 3600 + 120 + 3 = 3723.
int64_t secondsSinceLocalMidnight() {
    std::tm now = eng::Clock::get().localTime();
    return static_cast<int64_t>(now.tm_hour) * 3600 + now.tm_min * 60 + now.tm_sec;
}

}  // namespace

Audio::Audio() {
    auto& store = eng::UserDefault::getInstance();
    musicCanPlay = store.getBoolForKey(kMusicKey, true);
    soundCanPlay = store.getBoolForKey(kSoundKey, true);
}

Audio* Audio::getInstance() {
    if (!instance())
        instance() = new Audio();
    return instance();
}

void Audio::purgeInstance() {
    delete instance();
    instance() = nullptr;
}

// Switching off pauses instead of stopping, so switching on can resume the same track. While
// musicStarted is still false, switching on starts nothing; that takes a playMusic call.
void Audio::setMusicCanPlay(bool on) {
    musicCanPlay = on;
    auto& engine = eng::AudioEngine::getInstance();
    if (!on) {
        engine.pauseBackgroundMusic();
    } else if (musicStarted) {
        engine.resumeBackgroundMusic();
    } else {
        musicStarted = true;
    }
    eng::UserDefault::getInstance().setBoolForKey(kMusicKey, on);
}

void Audio::setSoundCanPlay(bool on) {
    soundCanPlay = on;
    eng::UserDefault::getInstance().setBoolForKey(kSoundKey, on);
}

// The -1 of a muted call is harmless to hand back to stopEffect, which ignores ids below 1.
unsigned int Audio::playEffect(const std::string& file) {
    if (!soundCanPlay)
        return static_cast<unsigned int>(-1);
    return eng::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void Audio::stopEffect(int id) {
    if (id >= 1 && soundCanPlay)
        eng::AudioEngine::getInstance().stopEffect(static_cast<unsigned>(id));
}

void Audio::stopAllEffects() {
    eng::AudioEngine::getInstance().stopAllEffects();
}

void Audio::preloadEffect(const std::string& file) {
    if (soundCanPlay)
        eng::AudioEngine::getInstance().preloadEffect(file);
}

void Audio::playMusic(const std::string& file, bool loop) {
    if (!musicCanPlay)
        return;
    musicStarted = true;
    auto& engine = eng::AudioEngine::getInstance();
    engine.stopBackgroundMusic();
    engine.playBackgroundMusic(file, loop);
}

void Audio::stopBackMusic() {
    if (!musicCanPlay)
        return;
    musicStarted = true;
    eng::AudioEngine::getInstance().stopBackgroundMusic();
}

void Audio::pauseBackgroundMusic() {
    eng::AudioEngine::getInstance().pauseBackgroundMusic();
}

void Audio::resumeBackgroundMusic() {
    if (musicCanPlay)
        eng::AudioEngine::getInstance().resumeBackgroundMusic();
}

// n goes into the file name unchecked, so the caller must pass a number that has a sound file.
void Audio::playComboEffect(int n) {
    playEffect(explodeFile(n));
}

// The gap is measured from the previous clear, not from the start of the run. After a long pause,
// clears at seconds 100, 105, 112 and 125 play sounds 0, 1, 2 and 0, since 13 seconds end the run.
// From the fifth clear of a run on, sound 4 repeats.
void Audio::playExplodeEffect() {
    int64_t now = secondsSinceLocalMidnight();
    int n = 0;
    if (now - lastExplodeTime < kExplodeRunSeconds) {
        n = std::clamp(explodeCount, 0, 4);
    } else {
        explodeCount = 0;
    }
    lastExplodeTime = now;
    playEffect(explodeFile(n));
    ++explodeCount;
}
