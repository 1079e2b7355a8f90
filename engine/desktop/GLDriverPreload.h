#pragma once

#include <string>
#include <thread>

namespace eng::desktop {

// Loads Mesa's GL driver (and LLVM with it): tens of milliseconds of relocations, either on a
// worker thread, where they overlap SDL's connection to the display, or on the calling thread
// just before it initialises EGL. When Mesa later loads the driver, the loader finds the file
// already in memory. Does nothing when the file is not where Mesa keeps it.
class GLDriverPreload {
public:
    enum class Where { OnAWorker, Here };

    explicit GLDriverPreload(Where where = Where::OnAWorker);
    // Waits for the worker and drops this extra reference to the driver.
    ~GLDriverPreload();
    GLDriverPreload(const GLDriverPreload&) = delete;
    GLDriverPreload& operator=(const GLDriverPreload&) = delete;

    // The driver file that would be preloaded, empty when there is none.
    static std::string driverPath();
    // Whether the driver's own libraries are searched before the program's (RTLD_DEEPBIND):
    // its tens of thousands of symbol lookups then skip the eighty-odd libraries the game
    // links, a third of the load. Not where something is meant to come first: an LD_PRELOAD or
    // LD_AUDIT library, or a sanitizer's interceptors (which refuse such a load).
    static bool bindsDriverFirst();

private:
    void load(const std::string& path);

    std::thread _worker;
    void* _handle = nullptr;
};

}  // namespace eng::desktop
