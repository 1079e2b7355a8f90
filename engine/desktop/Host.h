#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng::jni {

class FakeHost;
class JavaBackend;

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

// What the program adds to a host: the fake host with the game's simulated services, the
// device country from the options. The test kit's wiring registers them when the program
// starts; the engine knows nothing of them.
struct HostHooks {
    std::function<void(const HostOptions&)> starting;  // before every start
    // The fake host's backend (and the FakeHost itself in `host`); null when there is none.
    std::function<std::shared_ptr<JavaBackend>(const HostOptions&, FakeHost*& host)> makeFake;
    std::function<void()> stopped;  // after every stop
};
void setHostHooks(HostHooks hooks);

// The process's JVM with the host jar ("" = next to the executable) on its class path, started if
// none runs yet, whatever the host (the Java text backend needs one even with --host none); false
// with one log line when there is no JDK runtime or no jar.
bool startJvm(const std::string& hostJar = "");

// Where libjvm is looked for: $JAVA_HOME/lib/server, then the system JDK 17.
std::string findLibJvm();
// The file of the loaded game library (the desktop host loads it again from Java).
std::string gameLibraryPath();

}  // namespace eng::jni
