// Programs without the desktop (the core's tests): headless sound plays on the recorder.
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "testsupport/RecordingAudioBackend.h"

namespace {
const bool kWired = [] {
    eng::AudioEngine::setSilentBackendFactory([] { return std::make_unique<eng::RecordingAudioBackend>(); });
    return true;
}();
}  // namespace
