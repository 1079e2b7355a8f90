/*
 * Connects the engine's text, sound, message box and locale hooks to their desktop
 * implementations. A constant at namespace scope triggers the installation during static
 * initialization, so an explicit call made later finds the work already done.
 */
#include "engine/desktop/DesktopServices.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundService.h"
#include "engine/desktop/MixerLibrary.h"
#include "engine/desktop/PangoTextRasterizer.h"
#include "engine/desktop/SdlMessageBox.h"
#include "engine/desktop/SdlMixerAudioBackend.h"
#include "engine/platform/Device.h"
#include "engine/platform/MessageBox.h"

namespace eng::desktop {

namespace {

class SdlMixerSoundService : public SoundService {
public:
    std::unique_ptr<AudioBackend> open(std::string* error) override {
        return SdlMixerAudioBackend::open(error);
    }
    void loadAhead() override { MixerLibrary::loadAhead(); }
    void released() override { SdlMixerAudioBackend::releaseFailedSubsystem(); }
};

// Takes the first variable that is set and not empty, in this order: with LC_ALL empty,
// LC_MESSAGES unset and LANG=pt_BR.UTF-8 it returns "pt_BR.UTF-8".
std::string processLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value)
            return value;
    }
    return "C";
}

}  // namespace

void installServices() {
    // The initializer of a local static runs once, even when threads race to it, so a repeated
    // call does not replace services already installed.
    static const bool installed = [] {
        text::setTextRasterizer(std::make_shared<text::PangoTextRasterizer>());
        AudioEngine::setSoundService(std::make_shared<SdlMixerSoundService>());
        setMessagePresenter(showSdlMessageBox);
        Device::setLocaleSource(processLocale);
        return true;
    }();
    (void)installed;
}

namespace {
// In the desktop wiring, linked into every desktop program as an object of its own.
const bool kInstalledAtStart = (installServices(), true);
}  // namespace

}  // namespace eng::desktop
