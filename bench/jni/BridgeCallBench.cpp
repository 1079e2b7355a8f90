// One analytics event through the facade: into a real JVM (the desktop host) and into the fake
// host; and the start of the desktop host's JVM, which the game pays once at launch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/base/Log.h"
#include "engine/desktop/Host.h"
#include "engine/jni/JavaCalls.h"
#include "platform/CPlatformDelegate.h"
#include "platform/JavaClassPaths.h"
#include "testsupport/FakeHost.h"

namespace {

eng::jni::HostOptions desktopOptions() {
    eng::jni::HostOptions options;
    options.kind = eng::jni::HostKind::Desktop;
    options.hostJar = std::string(GAME_BINARY_DIR) + "/host/host.jar";
    return options;
}

// HotSpot starts once per process, so this runs one iteration: the time from nothing to a host
// that answers calls.
void BM_DesktopHostStart(benchmark::State& state) {
    eng::logging::setStderrEnabled(false);
    for (auto _ : state) {
        const bool started = eng::jni::startHost(desktopOptions());
        if (!started)
            state.SkipWithError("the desktop host did not start");
        benchmark::DoNotOptimize(started);
    }
}
BENCHMARK(BM_DesktopHostStart)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DoEventByName_RealJni(benchmark::State& state) {
    eng::logging::setStderrEnabled(false);
    if (!eng::jni::startHost(desktopOptions())) {
        state.SkipWithError("the desktop host did not start");
        return;
    }
    CPlatformDelegate* facade = CPlatformDelegate::getInstance();
    for (auto _ : state)
        facade->doEventByName("game_start");
    eng::jni::stopHost();
}
BENCHMARK(BM_DoEventByName_RealJni);

void BM_DoEventByName_FakeHost(benchmark::State& state) {
    eng::logging::setStderrEnabled(false);
    auto host = std::make_shared<eng::jni::FakeHost>();
    host->answer(javaclass::kFunctionLibrary, "doEventByName", javasig::kVoidString, {});
    eng::jni::setBackend(host);
    CPlatformDelegate* facade = CPlatformDelegate::getInstance();
    size_t sent = 0;
    for (auto _ : state) {
        facade->doEventByName("game_start");
        if (++sent % 100000 == 0) {
            state.PauseTiming();
            host->clearCalls();  // the record would otherwise grow without bound
            state.ResumeTiming();
        }
    }
    eng::jni::setBackend(nullptr);
}
BENCHMARK(BM_DoEventByName_FakeHost);

}  // namespace
