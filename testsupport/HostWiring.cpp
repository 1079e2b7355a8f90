// Plugs the game's side of the hosts into the desktop's host launcher when the program starts:
// the fake host with the app's simulated services, and every start sets the device country.
// Headless runs and tests play sound on the recorder.
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/desktop/Host.h"
#include "platform/DeviceCountry.h"
#include "testsupport/FakeHost.h"
#include "testsupport/FakeHostServices.h"
#include "testsupport/RecordingAudioBackend.h"

namespace {

std::unique_ptr<FakeHostServices>& runningServices() {
    static std::unique_ptr<FakeHostServices> services;
    return services;
}

const bool kWired = [] {
    eng::jni::HostHooks hooks;
    hooks.starting = [](const eng::jni::HostOptions& options) { setCurrentCountryOverride(options.country); };
    hooks.makeFake = [](const eng::jni::HostOptions& options,
                        eng::jni::FakeHost*& made) -> std::shared_ptr<eng::jni::JavaBackend> {
        auto host = std::make_shared<eng::jni::FakeHost>();
        eng::jni::HostConfig config = options.configFile.empty()
                                          ? eng::jni::HostConfig()
                                          : eng::jni::HostConfig::fromFile(options.configFile);
        runningServices() = std::make_unique<FakeHostServices>(*host, std::move(config), options.eventsFile);
        made = host.get();
        return host;
    };
    hooks.stopped = [] { runningServices().reset(); };
    eng::jni::setHostHooks(std::move(hooks));
    eng::AudioEngine::setSilentBackendFactory([] { return std::make_unique<eng::RecordingAudioBackend>(); });
    return true;
}();

}  // namespace

FakeHostServices* getFakeHostServices() {
    return runningServices().get();
}
