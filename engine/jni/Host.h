#pragma once

#include <functional>
#include <string>

namespace eng::jni {

class FakeHost;

enum class HostKind { None, Fake, Desktop };

struct HostOptions {
    HostKind kind = HostKind::None;
    std::string configFile;  // --host-config: answers of the fake or desktop host
    std::string eventsFile;  // --events: every analytics event as one JSON line
    std::string country;     // --country ("" = ask the host / default)
    std::string hostJar;     // the desktop host's jar ("" = next to the executable: ../host/host.jar)
};

// Starts the host; false (with one log line) when it cannot, and then every Java call behaves as a
// missing method.
bool startHost(const HostOptions& options);
// For the desktop host: starts the JVM on a worker thread, so that it comes up while the caller
// does other work (opening the window); the next startHost takes it, waiting if it must.
// Nothing for the other kinds.
void prepareHost(const HostOptions& options);
void stopHost();
// True when a JDK runtime (libjvm) can be loaded on this machine: the window default is Desktop then.
bool isDesktopHostAvailable();

// The running fake host (null unless the fake host runs).
FakeHost* getFakeHost();

// What the game adds to a host: its simulated services on the fake host, the device country
// from the options. The game library registers them when it loads; the engine knows nothing of them.
struct HostHooks {
    std::function<void(const HostOptions&)> starting;              // before every start
    std::function<void(FakeHost&, const HostOptions&)> fakeReady;  // the fake host is in place
    std::function<void()> stopped;                                 // after every stop
};
void setHostHooks(HostHooks hooks);

// Where libjvm is looked for: $JAVA_HOME/lib/server, then the system JDK 17.
std::string findLibJvm();
// The file of the loaded game library (the desktop host loads it again from Java).
std::string gameLibraryPath();

}  // namespace eng::jni
