/*
 * Plays effects and music through SDL_mixer. open() brings up SDL's audio subsystem and then the
 * mixer, and the destructor takes both down again. Each effect file is decoded once into a cache
 * keyed by its resolved path and played on whichever channel is free. A table parallel to the
 * mixer's channels remembers the id, gain and chunk last started on each, which is how stopping,
 * volume changes and unloading find the right channel. Music has a single slot and is loaded anew
 * for every play.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

namespace {

constexpr int kChannels = 32;

// ALSA prints its own lines to stderr while SDL probes for a device; the outcome is reported
// once by AudioEngine instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// True while SDL's audio subsystem is still up after the mixer failed to open a device;
// releaseFailedSubsystem() then owes one SDL_QuitSubSystem().
bool s_failedSubsystemUp = false;

// Maps 0 to 1 onto 0 to MIX_MAX_VOLUME (128), so 0.5 gives 64. The clamp matters below zero too:
// the mixer takes a negative volume as a query and changes nothing.
int mixerVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string* error) {
    // The handler is global to the ALSA library, so every way out of this function puts the
    // default one back.
    snd_lib_error_set_handler(quietAlsa);
    // SDL counts subsystem starts, so the one left by a failed attempt is given back before
    // starting again; otherwise each retry would add one.
    releaseFailedSubsystem();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        snd_lib_error_set_handler(nullptr);
        if (error) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        snd_lib_error_set_handler(nullptr);
        if (error) {
            *error = Mix_GetError();
        }
        Mix_Quit();
        s_failedSubsystemUp = true;
        return nullptr;
    }
    snd_lib_error_set_handler(nullptr);
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    // Mix_AllocateChannels() returns how many channels exist, so the table gets one slot for each
    // and a channel number is also its index.
    backend->_channels.resize(size_t(Mix_AllocateChannels(kChannels)));
    return backend;
}

void SdlMixerAudioBackend::releaseFailedSubsystem() {
    if (s_failedSubsystemUp) {
        s_failedSubsystemUp = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Playback halts before the sounds are freed, and they are freed while the mixer is still open.
// The last call balances SDL_InitSubSystem() in open().
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) {
        Mix_FreeMusic(_music);
    }
    for (auto& [path, chunk] : _chunks) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::logOnce(const std::string& key, const std::string& line) {
    if (_logged.insert(key).second) {
        logText(line);
    }
}

// The cache keeps ownership of the returned chunk. A failed load is not cached, so the next call
// tries the file again, though its log line appears once.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& file, const std::string& path) {
    if (path.empty()) {
        logOnce("missing:" + file, "AudioEngine: sound file \"" + file + "\" is missing");
        return nullptr;
    }
    auto found = _chunks.find(path);
    if (found != _chunks.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logOnce("decode:" + file, "AudioEngine: cannot decode \"" + file + "\": " + Mix_GetError());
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
    // Channel -1 asks for the first free one; a loop count of -1 repeats endlessly and 0 plays
    // once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || size_t(channel) >= _channels.size()) {
        logOnce("channels", std::string("AudioEngine: no free channel for an effect: ") + Mix_GetError());
        return 0;
    }
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan 0 gives 255 and 255, pan 0.5 gives left 128 and right
    // 255.
    auto left = uint8_t(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    auto right = uint8_t(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
    Mix_Volume(channel, mixerVolume(gain * _effectsVolume));
    Channel& slot = _channels[size_t(channel)];
    slot.id = _nextId++;
    // The effect's own gain is kept without the master volume, so setEffectsVolume() can recompute
    // the product without losing the original.
    slot.gain = gain;
    slot.chunk = chunk;
    return slot.id;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    for (size_t channel = 0; channel < _channels.size(); ++channel) {
        if (_channels[channel].id == id) {
            // The channel may have been reused since; only halt what this id started.
            if (Mix_Playing(int(channel)) && Mix_GetChunk(int(channel)) == _channels[channel].chunk) {
                Mix_HaltChannel(int(channel));
            }
            _channels[channel].id = 0;
        }
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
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
    // Channels must let go before the chunk is freed, and clearing the slots keeps a later chunk
    // at the same address from matching an old entry.
    for (size_t channel = 0; channel < _channels.size(); ++channel) {
        if (_channels[channel].chunk == found->second) {
            Mix_HaltChannel(int(channel));
            _channels[channel] = Channel{};
        }
    }
    Mix_FreeChunk(found->second);
    _chunks.erase(found);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (size_t channel = 0; channel < _channels.size(); ++channel) {
        Mix_Volume(int(channel), mixerVolume(_channels[channel].gain * _effectsVolume));
    }
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& file, const std::string& path, bool loop) {
    // The old track ends even when the new file turns out missing or undecodable, so a failed call
    // leaves silence.
    stopBackgroundMusic();
    if (path.empty()) {
        logOnce("missing:" + file, "AudioEngine: music file \"" + file + "\" is missing");
        return;
    }
    _music = Mix_LoadMUS(path.c_str());
    if (!_music) {
        logOnce("decode:" + file, "AudioEngine: cannot decode \"" + file + "\": " + Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(_music, loop ? -1 : 0) != 0) {
        logOnce("play:" + file, "AudioEngine: cannot play \"" + file + "\": " + Mix_GetError());
    }
}

void SdlMixerAudioBackend::stopBackgroundMusic() {
    Mix_HaltMusic();
    if (_music) {
        Mix_FreeMusic(_music);
        _music = nullptr;
    }
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const {
    // SDL_mixer counts paused music as playing, hence the second test.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

}  // namespace eng
