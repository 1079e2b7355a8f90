#pragma once

#include "engine/audio/AudioBackend.h"

namespace eng {

// Plays nothing and keeps the state a real player would report: ids count up from 1, music
// playing or paused. The player of a platform without sound.
class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }

    unsigned playEffect(const std::string&, const std::string&, bool, float, float, float) override {
        return _nextId++;
    }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void preloadEffect(const std::string&, const std::string&) override {}
    void unloadEffect(const std::string&, const std::string&) override {}
    void setEffectsVolume(float) override {}

    void playBackgroundMusic(const std::string&, const std::string&, bool) override {
        _musicPlaying = true;
        _musicPaused = false;
    }
    void stopBackgroundMusic() override { _musicPlaying = _musicPaused = false; }
    void pauseBackgroundMusic() override { _musicPaused = _musicPlaying; }
    void resumeBackgroundMusic() override { _musicPaused = false; }
    void setBackgroundMusicVolume(float) override {}
    bool isBackgroundMusicPlaying() const override { return _musicPlaying && !_musicPaused; }

private:
    unsigned _nextId = 1;
    bool _musicPlaying = false;
    bool _musicPaused = false;
};

}  // namespace eng
