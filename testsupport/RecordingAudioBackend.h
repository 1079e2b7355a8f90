#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

// One call that reached the sound player.
struct AudioCall {
    std::string op;    // "playEffect", "stopEffect", "stopAllEffects", "preloadEffect", "unloadEffect",
                       // "setEffectsVolume", "playBackgroundMusic", "stopBackgroundMusic",
                       // "pauseBackgroundMusic", "resumeBackgroundMusic", "setBackgroundMusicVolume"
    std::string file;  // asset name, where the call has one
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
    float volume = 0;  // the volume setters
    unsigned id = 0;   // the id returned (playEffect) or passed (stopEffect)

    // "playEffect audio/click.mp3 loop=0 pitch=1 pan=0 gain=1 -> 1", "stopEffect 3", ...
    std::string describe() const;
};

// The silent player of headless runs and tests: plays nothing, records every call, and keeps
// the state a real player would report (ids count up from 1; music playing or paused).
class RecordingAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }

    unsigned playEffect(const std::string& file, const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file, const std::string& path) override;
    void unloadEffect(const std::string& file, const std::string& path) override;
    void setEffectsVolume(float volume) override;

    void playBackgroundMusic(const std::string& file, const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    bool isBackgroundMusicPlaying() const override { return _musicPlaying && !_musicPaused; }

    const std::vector<AudioCall>& calls() const { return _calls; }
    // describe() of every call, in order.
    std::vector<std::string> describedCalls() const;
    void clear() { _calls.clear(); }
    RecordingAudioBackend* asRecorder() override { return this; }
    void setUpDone() override { clear(); }

private:
    AudioCall& record(const char* op, const std::string& file = "");

    std::vector<AudioCall> _calls;
    unsigned _nextId = 1;
    bool _musicPlaying = false;
    bool _musicPaused = false;
};

}  // namespace eng
