#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

// The platform's sound: SDL2_mixer on the desktop; the phone's comes with its Java side.
class SoundService {
public:
    virtual ~SoundService() = default;
    // The player on the device; null with `error` set when there is none (the engine then plays
    // silently).
    virtual std::unique_ptr<AudioBackend> open(std::string* error) = 0;
    // Starts loading what open() needs on a worker thread.
    virtual void loadAhead() {}
    // The engine dropped its player (or never got one): a platform may let go of the device.
    virtual void released() {}
};

}  // namespace eng
