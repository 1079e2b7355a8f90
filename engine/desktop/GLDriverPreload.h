#pragma once

#include <string>
#include <thread>

namespace eng::desktop {

// Loads Mesa's GL driver (and LLVM with it) on a worker thread: tens of milliseconds of
// relocations that then overlap SDL's connection to the display. When the window later loads
// the driver, the loader finds the file already in memory. Does nothing when the file is not
// where Mesa keeps it.
class GLDriverPreload {
public:
    GLDriverPreload();
    // Waits for the worker and drops this extra reference to the driver.
    ~GLDriverPreload();
    GLDriverPreload(const GLDriverPreload&) = delete;
    GLDriverPreload& operator=(const GLDriverPreload&) = delete;

    // The driver file that would be preloaded, empty when there is none.
    static std::string driverPath();

private:
    std::thread _worker;
    void* _handle = nullptr;
};

}  // namespace eng::desktop
