#pragma once

#include <SDL_mixer.h>

#include <string>

namespace eng {

// SDL2_mixer, loaded when sound first opens instead of with the game: the library and the
// dozen libraries of its codecs cost several milliseconds of every start-up otherwise, and
// without it the game still runs, silent.
struct MixerLibrary {
    int (*Init)(int flags);
    void (*Quit)();
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void (*CloseAudio)();
    int (*AllocateChannels)(int count);
    Mix_Chunk* (*LoadWAV)(const char* file);
    void (*FreeChunk)(Mix_Chunk* chunk);
    Mix_Music* (*LoadMUS)(const char* file);
    void (*FreeMusic)(Mix_Music* music);
    int (*PlayChannel)(int channel, Mix_Chunk* chunk, int loops);
    int (*HaltChannel)(int channel);
    int (*Playing)(int channel);
    Mix_Chunk* (*GetChunk)(int channel);
    int (*Volume)(int channel, int volume);
    int (*SetPanning)(int channel, Uint8 left, Uint8 right);
    int (*PlayMusic)(Mix_Music* music, int loops);
    int (*HaltMusic)();
    void (*PauseMusic)();
    void (*ResumeMusic)();
    int (*PausedMusic)();
    int (*PlayingMusic)();
    int (*VolumeMusic)(int volume);

    // The library's functions, loaded on the first call (a call while a load is under way
    // waits for it); null with `error` set when the library or one of the functions is
    // missing (the outcome is kept).
    static const MixerLibrary* get(std::string* error = nullptr);
    // Starts the load on a worker thread, so the first sound does not pay for it.
    static void loadAhead();
};

}  // namespace eng
