/*
 * Passes the game's sound calls to a backend that is opened on first use. The sound service is
 * asked first, and a silent backend takes over when it is missing, fails or silence was requested.
 * Volumes are kept in the engine, so they carry over when the backend is dropped and a new one is
 * opened. Dropping it destroys the backend before the service is told through released().
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
// A static inside a function is built on first use, so it is ready even if called while other
// globals are being set up.
std::shared_ptr<SoundService>& soundService() {
    static std::shared_ptr<SoundService> service;
    return service;
}

AudioEngine::SilentFactory& silentFactory() {
    static AudioEngine::SilentFactory factory;
    return factory;
}

void releaseDevice() {
    if (soundService())
        soundService()->released();
}
}  // namespace

// end() has to run first, so that the old service gets released() for the backend it opened. A
// silent choice made earlier stays in force until useDefaultBackend().
void AudioEngine::setSoundService(std::shared_ptr<SoundService> service) {
    end();
    soundService() = std::move(service);
}

// Takes effect when the next silent backend is made; one already in use stays.
void AudioEngine::setSilentBackendFactory(SilentFactory factory) {
    silentFactory() = std::move(factory);
}

AudioEngine& AudioEngine::getInstance() {
    // Never destroyed: the device is closed by end(), before SDL goes away, not at exit.
    static AudioEngine* instance = new AudioEngine();
    return *instance;
}

void AudioEngine::useSilentBackend() {
    AudioEngine& engine = getInstance();
    engine._silentRequested = true;
    engine._backend.reset();
    engine._recorder = nullptr;
    releaseDevice();
}

void AudioEngine::useDefaultBackend() {
    AudioEngine& engine = getInstance();
    engine._silentRequested = false;
    engine._backend.reset();
    engine._recorder = nullptr;
    releaseDevice();
}

void AudioEngine::loadLibraryAhead() {
    if (soundService())
        soundService()->loadAhead();
}

// Not final: the next call that needs a backend opens a new one.
void AudioEngine::end() {
    AudioEngine& engine = getInstance();
    engine._backend.reset();
    engine._recorder = nullptr;
    releaseDevice();
}

AudioBackend& AudioEngine::backend() {
    if (_backend) {
        return *_backend;
    }
    if (!_silentRequested) {
        std::string error = "the platform has no sound";
        if (soundService())
            _backend = soundService()->open(&error);
        if (!_backend) {
            // SDL tries ALSA and gives up rather than falling back by itself; so do we, once.
            log("AudioEngine: no audio device (%s); sounds are silent", error.c_str());
            // Remembered so that later calls do not try the device and log again;
            // useDefaultBackend() clears it.
            _silentRequested = true;
        }
    }
    if (!_backend) {
        // The factory may be unset or return null; SilentAudioBackend then makes sure there is a
        // backend to return.
        _backend = silentFactory() ? silentFactory()() : nullptr;
        if (!_backend)
            _backend = std::make_unique<SilentAudioBackend>();
    }
    _recorder = _backend->asRecorder();
    _backend->setEffectsVolume(_effectsVolume);
    _backend->setBackgroundMusicVolume(_musicVolume);
    _backend->setUpDone();  // the volume set-up above is not a call of the game
    return *_backend;
}

std::string AudioEngine::pathOf(const std::string& file) const {
    return FileUtils::getInstance().fullPathForFilename(file);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    return backend().playEffect(file, pathOf(file), loop, pitch, pan, gain);
}

void AudioEngine::stopEffect(unsigned id) {
    backend().stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    backend().stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& file) {
    backend().preloadEffect(file, pathOf(file));
}

void AudioEngine::unloadEffect(const std::string& file) {
    backend().unloadEffect(file, pathOf(file));
}

void AudioEngine::setEffectsVolume(float volume) {
    // Stored before backend() is called, so a backend opened by this very call already starts with
    // the new value; 1.5 is stored as 1.
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    backend().setEffectsVolume(_effectsVolume);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    backend().playBackgroundMusic(file, pathOf(file), loop);
}

void AudioEngine::stopBackgroundMusic() {
    backend().stopBackgroundMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    backend().pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    backend().resumeBackgroundMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    backend().setBackgroundMusicVolume(_musicVolume);
}

// Even this query opens a backend if there is none.
bool AudioEngine::isBackgroundMusicPlaying() {
    return backend().isBackgroundMusicPlaying();
}

const char* AudioEngine::getBackendName() {
    return backend().name();
}

RecordingAudioBackend* AudioEngine::getRecorder() {
    // Called for its side effect: _recorder is only set once a backend exists, and stays null
    // unless that backend is a recorder.
    backend();
    return _recorder;
}

}  // namespace eng
