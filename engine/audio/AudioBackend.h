#pragma once

#include <string>

namespace eng {

class RecordingAudioBackend;

// Where sounds go. AudioEngine resolves asset names and hands over both the asset name (for
// records and logs) and the full path (for decoding; empty when the file is missing).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;

    // Returns an effect id >= 1, or 0 when nothing could be played.
    virtual unsigned playEffect(const std::string& file, const std::string& path, bool loop, float pitch,
                                float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& file, const std::string& path) = 0;
    virtual void unloadEffect(const std::string& file, const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual void playBackgroundMusic(const std::string& file, const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    // The engine has set a new player's volumes; what it called so far was no call of the game.
    virtual void setUpDone() {}
    // The test kit's recorder answers itself; every other player null.
    virtual RecordingAudioBackend* asRecorder() { return nullptr; }
};

}  // namespace eng
