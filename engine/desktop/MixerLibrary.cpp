/*
 * Loads SDL2_mixer at run time and hands out its functions as a table of pointers. The load
 * happens once, in a static inside get; loadAhead merely makes a worker the likely first caller.
 * The table is given out only when complete, so callers need not test single pointers.
 */
#include "engine/desktop/MixerLibrary.h"

#include <dlfcn.h>

#include <future>

namespace eng {
namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary functions{};
    std::string error;
    bool ok = false;
};

// The cast takes its type from the slot, so nothing checks that name and slot belong together.
// Only the first missing name is kept in error.
template <typename Function>
bool bind(void* library, const char* name, Function& slot, std::string& error) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    if (!slot && error.empty())
        error = std::string(kLibrary) + " has no " + name;
    return slot != nullptr;
}

Loaded load() {
    Loaded loaded;
    // Kept for the life of the process: SDL's audio thread runs its code.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // Read once into a variable, because dlerror clears its message when asked.
        const char* why = dlerror();
        loaded.error = why ? why : std::string("cannot load ") + kLibrary;
        return loaded;
    }
    MixerLibrary& f = loaded.functions;
    std::string& e = loaded.error;
    bool ok = bind(library, "Mix_Init", f.Init, e);
    // &= does not short-circuit as && would, so each function is looked up even after one is
    // missing.
    ok &= bind(library, "Mix_Quit", f.Quit, e);
    ok &= bind(library, "Mix_OpenAudio", f.OpenAudio, e);
    ok &= bind(library, "Mix_CloseAudio", f.CloseAudio, e);
    ok &= bind(library, "Mix_AllocateChannels", f.AllocateChannels, e);
    ok &= bind(library, "Mix_LoadWAV", f.LoadWAV, e);
    ok &= bind(library, "Mix_FreeChunk", f.FreeChunk, e);
    ok &= bind(library, "Mix_LoadMUS", f.LoadMUS, e);
    ok &= bind(library, "Mix_FreeMusic", f.FreeMusic, e);
    ok &= bind(library, "Mix_PlayChannel", f.PlayChannel, e);
    ok &= bind(library, "Mix_HaltChannel", f.HaltChannel, e);
    ok &= bind(library, "Mix_Playing", f.Playing, e);
    ok &= bind(library, "Mix_GetChunk", f.GetChunk, e);
    ok &= bind(library, "Mix_Volume", f.Volume, e);
    ok &= bind(library, "Mix_SetPanning", f.SetPanning, e);
    ok &= bind(library, "Mix_PlayMusic", f.PlayMusic, e);
    ok &= bind(library, "Mix_HaltMusic", f.HaltMusic, e);
    ok &= bind(library, "Mix_PauseMusic", f.PauseMusic, e);
    ok &= bind(library, "Mix_ResumeMusic", f.ResumeMusic, e);
    ok &= bind(library, "Mix_PausedMusic", f.PausedMusic, e);
    ok &= bind(library, "Mix_PlayingMusic", f.PlayingMusic, e);
    ok &= bind(library, "Mix_VolumeMusic", f.VolumeMusic, e);
    loaded.ok = ok;
    return loaded;
}

}  // namespace

// Later calls do nothing, as the static is initialised once.
void MixerLibrary::loadAhead() {
    // A static future: the process waits for the worker before it unloads anything.
    static std::future<void> worker = std::async(std::launch::async, [] { get(); });
}

const MixerLibrary* MixerLibrary::get(std::string* error) {
    // The language lets one thread run load while others wait here. A failure is kept too, so
    // installing the library later has no effect until a restart.
    static const Loaded loaded = load();
    // On success error is left untouched, so callers should go by the returned pointer.
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace eng
