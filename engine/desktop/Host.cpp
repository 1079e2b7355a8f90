/*
 * Brings up and takes down what answers the engine's Java calls: nothing, a fake backend made by a
 * hook, or a JVM running the host jar. startHost waits for a JVM begun by prepareHost and stops
 * the previous host before it starts another. JVMs come from obtainJvm, which reuses a running
 * one, and stopHost leaves the JVM in place. The state is plain globals without a lock, so
 * starting, preparing and stopping belong on one thread.
 */
#include "engine/desktop/Host.h"

#include <dlfcn.h>
#include <jni.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/jni/JavaCalls.h"
#include "engine/jni/JniBackend.h"
#include "engine/jni/JniRuntime.h"

namespace eng::jni {

namespace {
// Set by startFake and dropped by stopHost. gFakeHost is a bare pointer, so it is nulled whenever
// the backend goes.
std::shared_ptr<JavaBackend> gFakeBackend;
FakeHost* gFakeHost = nullptr;
// True only once the Java side's start returned true, so stopHost calls its stop just for a host
// that started.
bool gDesktopRunning = false;

// A function-local static is built on first use, so hooks can be registered from another file's
// static initializer.
HostHooks& hooks() {
    static HostHooks registered;
    return registered;
}

constexpr const char* kDesktopHostClass = "org/hostapp/desktop/DesktopHost";
constexpr const char* kSystemJdk = "/usr/lib/jvm/java-17-openjdk-amd64";

// "/opt/game/bin/game" gives "/opt/game/bin". If the link cannot be read, "." makes the paths
// built from it relative to the working directory.
std::string executableDir() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVms = jint (*)(JavaVM**, jsize, jsize*);

// The handle is never closed; loading the same library again only raises its reference count.
void* openLibJvm() {
    const std::string path = findLibJvm();
    return path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

// The process's JVM: the one already running (a test made it), else a new one with the host jar.
JavaVM* obtainJvm(void* libjvm, const std::string& jar) {
    auto getCreated = reinterpret_cast<GetCreatedJavaVms>(dlsym(libjvm, "JNI_GetCreatedJavaVMs"));
    JavaVM* vm = nullptr;
    jsize count = 0;
    // A JVM found here keeps the class path and options it was created with; jar is not applied to
    // it.
    if (getCreated && getCreated(&vm, 1, &count) == JNI_OK && count > 0)
        return vm;

    auto create = reinterpret_cast<CreateJavaVm>(dlsym(libjvm, "JNI_CreateJavaVM"));
    if (!create)
        return nullptr;
    std::vector<std::string> optionText = {"-Djava.class.path=" + jar, "-Xss2m", "-XX:+UseSerialGC",
                                           "-XX:TieredStopAtLevel=1", "-Xshare:auto"};
    if (const char* check = std::getenv("GAME_JNI_CHECK"); check && *check == '1')
        optionText.push_back("-Xcheck:jni");
    // The options point into optionText's strings, so text is added only before this line: a
    // growing vector moves its strings, and short ones hold their characters inside themselves.
    std::vector<JavaVMOption> options(optionText.size());
    for (size_t i = 0; i < optionText.size(); ++i)
        options[i].optionString = optionText[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // Lets a JVM skip a -X option it does not know instead of refusing to start.
    args.ignoreUnrecognized = JNI_TRUE;
    JNIEnv* env = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
        return nullptr;
    return vm;
}

std::string hostJarOf(const HostOptions& options) {
    return options.hostJar.empty() ? executableDir() + "/../host/host.jar" : options.hostJar;
}

// The JVM being started ahead by prepareHost; a later obtainJvm finds it running.
std::future<void> gPreparedJvm;

// get() leaves the future invalid, so later calls return at once and prepareHost may start a new
// worker.
void waitForPreparedJvm() {
    if (gPreparedJvm.valid())
        gPreparedJvm.get();
}

// The hook fills gFakeHost by reference. Without a backend it is nulled again, so getFakeHost
// never reports a host that answers no calls.
bool startFake(const HostOptions& options) {
    if (hooks().makeFake)
        gFakeBackend = hooks().makeFake(options, gFakeHost);
    if (!gFakeBackend) {
        gFakeHost = nullptr;
        eng::log("Host: this program has no fake host; Java calls behave as missing methods");
        return false;
    }
    setBackend(gFakeBackend);
    return true;
}

bool startDesktop(const HostOptions& options) {
    const std::string jar = hostJarOf(options);
    if (!std::filesystem::exists(jar)) {
        eng::log("Host: the desktop host %s is missing; Java calls behave as missing methods", jar.c_str());
        return false;
    }
    void* libjvm = openLibJvm();
    if (!libjvm) {
        eng::log("Host: no JDK runtime (libjvm) found; Java calls behave as missing methods");
        return false;
    }
    JavaVM* vm = obtainJvm(libjvm, jar);
    if (!vm) {
        eng::log("Host: the JVM did not start; Java calls behave as missing methods");
        return false;
    }
    setJavaVM(vm);
    // The backend must be installed before callBool, which needs it to reach Java. If start then
    // fails it is removed again, while the JVM stays.
    setBackend(std::make_shared<JniBackend>());
    // The host loads this library from Java, so its native methods bind by name.
    const bool started =
        callBool(kDesktopHostClass, "start", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z",
                 {gameLibraryPath(), options.configFile, options.eventsFile});
    if (!started) {
        eng::log("Host: the desktop host did not start; Java calls behave as missing methods");
        setBackend(nullptr);
        return false;
    }
    gDesktopRunning = true;
    return true;
}
}  // namespace

// An empty JAVA_HOME counts as unset, and one without the library falls through to the system JDK.
// Empty when neither has it.
std::string findLibJvm() {
    std::vector<std::string> homes;
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
        homes.emplace_back(home);
    homes.emplace_back(kSystemJdk);
    for (const std::string& home : homes) {
        std::string path = home + "/lib/server/libjvm.so";
        if (std::filesystem::exists(path))
            return path;
    }
    return {};
}

std::string gameLibraryPath() {
    // A program with the game linked in binds its native methods as a built-in library
    // "game": System.load of any path named libgame.so finds them in the program itself.
    if (dlsym(RTLD_DEFAULT, "JNI_OnLoad_game"))
        return executableDir() + "/libgame.so";
    // Asks the loader which file holds startHost's code. That name may be relative, hence
    // canonical; if it cannot be resolved, the loader's name is returned as it is.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&startHost), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    const auto path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : path.string();
}

bool startJvm(const std::string& hostJar) {
    // Without the wait, the worker and this thread could both try to create the JVM.
    waitForPreparedJvm();
    HostOptions options;
    options.hostJar = hostJar;
    const std::string jar = hostJarOf(options);
    if (!std::filesystem::exists(jar)) {
        eng::log("Host: the Java side %s is missing; no JVM", jar.c_str());
        return false;
    }
    void* libjvm = openLibJvm();
    JavaVM* vm = libjvm ? obtainJvm(libjvm, jar) : nullptr;
    if (!vm) {
        eng::log("Host: no JVM could start (libjvm %s)", libjvm ? "found" : "not found");
        return false;
    }
    setJavaVM(vm);
    return true;
}

void prepareHost(const HostOptions& options) {
    if (options.kind != HostKind::Desktop || gPreparedJvm.valid())
        return;
    const std::string jar = hostJarOf(options);
    if (!std::filesystem::exists(jar))
        return;  // startHost says so
    // jar is copied because the worker may outlive the caller's options. The JVM pointer is not
    // passed on: the next obtainJvm asks libjvm for it.
    gPreparedJvm = std::async(std::launch::async, [jar] {
        void* libjvm = openLibJvm();
        JavaVM* vm = libjvm ? obtainJvm(libjvm, jar) : nullptr;
        // The thread that creates the JVM is attached to it; it ends here, so it leaves first.
        if (vm)
            vm->DetachCurrentThread();
    });
}

bool startHost(const HostOptions& options) {
    waitForPreparedJvm();
    // This also runs the stopped hook, even if no host was running, so a start calls stopped and
    // then starting.
    stopHost();
    if (hooks().starting)
        hooks().starting(options);
    switch (options.kind) {
        case HostKind::None:
            setBackend(nullptr);
            return true;
        case HostKind::Fake:
            return startFake(options);
        case HostKind::Desktop:
            return startDesktop(options);
    }
    return false;
}

void stopHost() {
    // A worker still creating the JVM is waited for, so none comes up behind a finished stop.
    waitForPreparedJvm();
    if (gDesktopRunning) {
        // Needs the backend, so it comes before setBackend(nullptr).
        callVoid(kDesktopHostClass, "stop", "()V");
        gDesktopRunning = false;
    }
    // The JVM stays: HotSpot cannot be created twice in one process.
    setBackend(nullptr);
    // Runs before the fake host is dropped, so the hook can still reach it through getFakeHost.
    if (hooks().stopped)
        hooks().stopped();
    gFakeBackend.reset();
    gFakeHost = nullptr;
}

void setHostHooks(HostHooks registered) {
    hooks() = std::move(registered);
}

bool isDesktopHostAvailable() {
    // Tried once and remembered, so a later change of JAVA_HOME is not noticed. It loads libjvm
    // but starts no JVM.
    static const bool available = [] {
        void* libjvm = openLibJvm();
        return libjvm && dlsym(libjvm, "JNI_CreateJavaVM");
    }();
    return available;
}

FakeHost* getFakeHost() {
    return gFakeHost;
}

}  // namespace eng::jni
