/*
 * Plays effects and music through SDL_mixer, whose functions are called through the MixerLibrary
 * that open fetches first. Effects are decoded once into _chunks and started on mixer channels.
 * For each channel, _channels records the id, gain and chunk last started there, and stopping,
 * unloading and volume changes work from that record. Music is a single stream held in _music. A
 * file that is missing or cannot be decoded is logged and skipped, so the caller gets silence or
 * id 0.
 */
#include "engine/desktop/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/desktop/MixerLibrary.h"

namespace eng {

namespace {

constexpr int kChannels = 32;

// ALSA prints its own lines to stderr while SDL probes for a device; the outcome is reported
// once by AudioEngine instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

bool s_failedSubsystemUp = false;

// Maps 0..1 to SDL_mixer's 0..128, so 0.5 gives 64. The clamp also keeps out negative values,
// which SDL_mixer takes as a query and not as a new volume.
int mixerVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string* error) {
    // The handler is process-wide, so every way out of this function puts ALSA's default back.
    snd_lib_error_set_handler(quietAlsa);
    const MixerLibrary* mix = MixerLibrary::get(error);
    if (!mix) {
        snd_lib_error_set_handler(nullptr);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        snd_lib_error_set_handler(nullptr);
        if (error) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    mix->Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        snd_lib_error_set_handler(nullptr);
        if (error) {
            *error = SDL_GetError();
        }
        mix->Quit();
        // The audio subsystem started above is still up; the flag tells releaseFailedSubsystem
        // that there is one to quit.
        s_failedSubsystemUp = true;
        return nullptr;
    }
    snd_lib_error_set_handler(nullptr);
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend(*mix));
    // Sized by the count the mixer granted, which may differ from kChannels, so its channel
    // numbers can index _channels.
    backend->_channels.resize(size_t(mix->AllocateChannels(kChannels)));
    return backend;
}

void SdlMixerAudioBackend::releaseFailedSubsystem() {
    if (s_failedSubsystemUp) {
        s_failedSubsystemUp = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops before anything is freed, because the mixer reads chunks and music while they
    // play. The last three calls undo the steps of open in reverse order.
    _mix.HaltChannel(-1);
    _mix.HaltMusic();
    if (_music) {
        _mix.FreeMusic(_music);
    }
    for (auto& [path, chunk] : _chunks) {
        _mix.FreeChunk(chunk);
    }
    _mix.CloseAudio();
    _mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::logOnce(const std::string& key, const std::string& line) {
    if (_logged.insert(key).second) {
        logText(line);
    }
}

// Null means failure. A failure is not cached, so a later call tries the file again, while logOnce
// keeps the log to one line. The key prefixes let one file report both a missing and a decode
// problem.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& file, const std::string& path) {
    if (path.empty()) {
        logOnce("missing:" + file, "AudioEngine: sound file \"" + file + "\" is missing");
        return nullptr;
    }
    auto found = _chunks.find(path);
    if (found != _chunks.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = _mix.LoadWAV(path.c_str());
    if (!chunk) {
        logOnce("decode:" + file, "AudioEngine: cannot decode \"" + file + "\": " + SDL_GetError());
        return nullptr;
    }
    _chunks[path] = chunk;
    return chunk;
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& file, const std::string& path, bool loop,
                                          float pitch, float pan, float gain) {
    if (pitch != 1.0f) {
        logOnce("pitch", "AudioEngine: SDL_mixer cannot change pitch; effects play at pitch 1");
    }
    Mix_Chunk* chunk = chunkFor(file, path);
    if (!chunk) {
        return 0;
    }
    // Channel -1 asks for the first free one; a loop count of -1 repeats without end and 0 plays
    // once.
    int channel = _mix.PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || size_t(channel) >= _channels.size()) {
        logOnce("channels", std::string("AudioEngine: no free channel for an effect: ") + SDL_GetError());
        return 0;
    }
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, and pan 0 leaves
    // both at 255.
    auto left = uint8_t(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    auto right = uint8_t(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    _mix.SetPanning(channel, left, right);
    _mix.Volume(channel, mixerVolume(gain * _effectsVolume));
    Channel& slot = _channels[size_t(channel)];
    // Ids start at 1, which leaves 0 to mean that nothing was started.
    slot.id = _nextId++;
    slot.gain = gain;
    slot.chunk = chunk;
    return slot.id;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    for (size_t channel = 0; channel < _channels.size(); ++channel) {
        if (_channels[channel].id == id) {
            // The channel may have been reused since; only halt what this id started.
            if (_mix.Playing(int(channel)) && _mix.GetChunk(int(channel)) == _channels[channel].chunk) {
                _mix.HaltChannel(int(channel));
            }
            _channels[channel].id = 0;
        }
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    _mix.HaltChannel(-1);
    for (Channel& channel : _channels) {
        channel.id = 0;
    }
}

void SdlMixerAudioBackend::preloadEffect(const std::string& file, const std::string& path) {
    chunkFor(file, path);
}

void SdlMixerAudioBackend::unloadEffect(const std::string&, const std::string& path) {
    auto found = _chunks.find(path);
    if (found == _chunks.end()) {
        return;
    }
    // A slot keeps its chunk pointer after the sound ends, so each match is reset before the chunk
    // is freed and no slot points at released memory.
    for (size_t channel = 0; channel < _channels.size(); ++channel) {
        if (_channels[channel].chunk == found->second) {
            _mix.HaltChannel(int(channel));
            _channels[channel] = Channel{};
        }
    }
    _mix.FreeChunk(found->second);
    _chunks.erase(found);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (size_t channel = 0; channel < _channels.size(); ++channel) {
        // Computed from the stored gain, so repeated changes do not add up. The clamp comes after
        // the product: gain 2 at volume 0.5 plays at 128.
        _mix.Volume(int(channel), mixerVolume(_channels[channel].gain * _effectsVolume));
    }
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& file, const std::string& path, bool loop) {
    // The old track stops first, even when the new file turns out to be missing or undecodable.
    stopBackgroundMusic();
    if (path.empty()) {
        logOnce("missing:" + file, "AudioEngine: music file \"" + file + "\" is missing");
        return;
    }
    _music = _mix.LoadMUS(path.c_str());
    if (!_music) {
        logOnce("decode:" + file, "AudioEngine: cannot decode \"" + file + "\": " + SDL_GetError());
        return;
    }
    if (_mix.PlayMusic(_music, loop ? -1 : 0) != 0) {
        logOnce("play:" + file, "AudioEngine: cannot play \"" + file + "\": " + SDL_GetError());
    }
}

void SdlMixerAudioBackend::stopBackgroundMusic() {
    _mix.HaltMusic();
    if (_music) {
        _mix.FreeMusic(_music);
        _music = nullptr;
    }
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    _mix.PauseMusic();
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    _mix.ResumeMusic();
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    _mix.VolumeMusic(mixerVolume(volume));
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const {
    // SDL_mixer still counts paused music as playing, hence the second test.
    return _mix.PlayingMusic() && !_mix.PausedMusic();
}

}  // namespace eng
