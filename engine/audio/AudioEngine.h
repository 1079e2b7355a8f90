#pragma once

#include <memory>
#include <string>

#include <functional>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundService.h"

namespace eng {

// The sound player: short effects (several at once, each with an id) and one background music.
// File names are asset names resolved through FileUtils.
//
// The player is chosen on first use: the platform's sound service (SDL2_mixer on the desktop)
// when an audio device opens, otherwise (or when useSilentBackend() was called first, as
// headless runs do) the silent player, with one log line saying why. Frame thread only.
class AudioEngine {
public:
    static AudioEngine& getInstance();
    // The platform's sound; drops the current player. Null: every player is the silent one.
    static void setSoundService(std::shared_ptr<SoundService> service);
    // What "silent" plays on (the test kit's recorder in tests and headless runs); an empty
    // function gives the plain SilentAudioBackend.
    using SilentFactory = std::function<std::unique_ptr<AudioBackend>()>;
    static void setSilentBackendFactory(SilentFactory factory);
    // Starts loading the sound library on a worker thread (it is otherwise loaded by the first
    // sound call, on the caller's thread).
    static void loadLibraryAhead();

    // Headless runs and tests: from now on every call is recorded and nothing is heard. Drops
    // the current player (and what it was playing).
    static void useSilentBackend();
    // Back to the default choice at the next call (a device if there is one).
    static void useDefaultBackend();
    // Closes the device and frees every loaded sound (before the platform's sound goes away); the
    // next call starts over.
    static void end();

    // Plays `file` once or looped; pitch 1 is the only pitch SDL_mixer has, pan -1 (left) to 1
    // (right), gain 0 to 1. Returns the effect's id (>= 1), or 0 when it cannot play.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Decodes now so the first play does not wait for the file.
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // 0 to 1, for every effect, playing or to come.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Replaces whatever music was playing.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }
    bool isBackgroundMusicPlaying();

    // "sdl_mixer" or "silent".
    const char* getBackendName();
    // The recorder when the silent player is the test kit's recorder, else null.
    RecordingAudioBackend* getRecorder();

private:
    AudioEngine() = default;
    AudioBackend& backend();
    std::string pathOf(const std::string& file) const;

    std::unique_ptr<AudioBackend> _backend;
    RecordingAudioBackend* _recorder = nullptr;
    bool _silentRequested = false;
    float _effectsVolume = 1;
    float _musicVolume = 1;
};

}  // namespace eng
