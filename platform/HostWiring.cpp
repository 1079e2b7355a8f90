// Plugs the game's side of the hosts into the engine's host launcher when the library loads:
// the fake host gets the app's simulated services, and every start sets the device country.
#include <memory>

#include "engine/jni/Host.h"
#include "platform/DeviceCountry.h"
#include "platform/FakeHostServices.h"

namespace {

std::unique_ptr<FakeHostServices>& runningServices() {
    static std::unique_ptr<FakeHostServices> services;
    return services;
}

const bool kWired = [] {
    eng::jni::HostHooks hooks;
    hooks.starting = [](const eng::jni::HostOptions& options) { setCurrentCountryOverride(options.country); };
    hooks.fakeReady = [](eng::jni::FakeHost& host, const eng::jni::HostOptions& options) {
        eng::jni::HostConfig config = options.configFile.empty()
                                          ? eng::jni::HostConfig()
                                          : eng::jni::HostConfig::fromFile(options.configFile);
        runningServices() = std::make_unique<FakeHostServices>(host, std::move(config), options.eventsFile);
    };
    hooks.stopped = [] { runningServices().reset(); };
    eng::jni::setHostHooks(std::move(hooks));
    return true;
}();

}  // namespace

FakeHostServices* getFakeHostServices() {
    return runningServices().get();
}
