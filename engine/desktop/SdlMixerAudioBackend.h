#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct MixerLibrary;

// Real sound through SDL2_mixer: effects on mixer channels (WAV, OGG, MP3 decoded into memory
// once and kept), music streamed from its file.
class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null with `error` set when there is none. After a failure SDL's
    // audio subsystem stays up until releaseFailedSubsystem(): quitting it joins SDL's device
    // watcher thread, which sleeps in 100 ms steps, and that wait must not stall a frame.
    static std::unique_ptr<SdlMixerAudioBackend> open(std::string* error);
    static void releaseFailedSubsystem();
    ~SdlMixerAudioBackend() override;

    const char* name() const override { return "sdl_mixer"; }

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
    bool isBackgroundMusicPlaying() const override;

private:
    explicit SdlMixerAudioBackend(const MixerLibrary& mix) : _mix(mix) {}
    Mix_Chunk* chunkFor(const std::string& file, const std::string& path);
    // A line per problem and file, not per call.
    void logOnce(const std::string& key, const std::string& line);

    struct Channel {
        unsigned id = 0;
        float gain = 1;
        const Mix_Chunk* chunk = nullptr;
    };

    const MixerLibrary& _mix;
    std::map<std::string, Mix_Chunk*> _chunks;  // by full path
    std::vector<Channel> _channels;
    Mix_Music* _music = nullptr;
    unsigned _nextId = 1;
    float _effectsVolume = 1;
    std::set<std::string> _logged;
};

}  // namespace eng
