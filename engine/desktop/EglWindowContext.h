#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng::desktop {

// A GLES 2 context through EGL on a connection of its own to the X server, with a config fit
// for the window (8-bit RGBA and 8-bit stencil, as SDL picks them) and a small surface to draw
// in before there is a window. EarlyGLContext makes it on a worker while SDL's video starts; the window
// then takes it (attach), with whatever the driver compiled in it. EGL and Xlib are loaded, not
// linked: the same files SDL loads.
class EglWindowContext {
public:
    // Null (with `error`) when there is no X display, no EGL on it or no such config.
    // `visualChosen` hears the window's visual as soon as the config is known (0: none).
    static std::unique_ptr<EglWindowContext> create(std::string* error,
                                                    const std::function<void(unsigned long)>& visualChosen);
    ~EglWindowContext();
    EglWindowContext(const EglWindowContext&) = delete;
    EglWindowContext& operator=(const EglWindowContext&) = delete;

    // The X visual a window needs for this context's config.
    unsigned long visualId() const { return _visual; }
    // Current on the calling thread, drawing into the small surface / on nothing.
    bool makeCurrentOnScratch();
    void releaseCurrent();
    // A GL or EGL function of this context's driver (eglGetProcAddress), or null.
    void* procAddress(const char* name) const;
    // A window surface on the X window `window` (made with visualId()), current on this thread;
    // any surface attached before, and the small one, go.
    bool attach(unsigned long window, std::string* error);
    // Drops the context and makes a new, empty one current on the same surface.
    bool replaceContext(std::string* error);
    bool setSwapInterval(int interval);
    // Asks EGL to keep the window's back buffer across swaps; whether it does.
    bool preserveBackBuffer();
    void swapBuffers();

private:
    EglWindowContext() = default;
    std::string lastError(const char* what) const;
    void dropScratch();

    void* _x = nullptr;  // the X connection (Display*)
    void* _display = nullptr;
    void* _config = nullptr;
    void* _context = nullptr;
    void* _scratch = nullptr;          // the surface drawn in before the window's
    unsigned long _scratchWindow = 0;  // its X window, when it is one
    void* _surface = nullptr;
    unsigned long _visual = 0;
};

}  // namespace eng::desktop
