#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng::jni {

// The sound player of the app's Java side: every call goes to a static method of
// org/hostapp/phone/PhoneSound, with the asset name (the Java side reads its own asset source).
// A missing method is a silent player (logged once per method by the call layer).
class JavaAudioBackend : public AudioBackend {
public:
    static constexpr const char* kClass = "org/hostapp/phone/PhoneSound";

    const char* name() const override { return "java"; }
    // The first of the class's methods the Java side lacks ("name descriptor"), or "" when it has
    // them all; asked without logging, so that the caller says it once.
    static std::string firstMissingMethod();

    unsigned playEffect(const std::string& file, const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file, const std::string& path) override;
    void unloadEffect(const std::string& file, const std::string& path) override;
    void setEffectsVolume(float volume) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    void playBackgroundMusic(const std::string& file, const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    bool isBackgroundMusicPlaying() const override;
};

}  // namespace eng::jni
