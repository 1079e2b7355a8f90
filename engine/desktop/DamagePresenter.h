#pragma once

#include <memory>
#include <string>

#include "engine/render/FrameDamage.h"

struct SDL_Window;

namespace eng::desktop {

// Shows a rectangle of the window's back buffer without a swap: the pixels are read back
// (small) and put into the X11 window through a MIT-SHM image. Mesa's software EGL swap sends
// the whole window over the X socket every frame; a frame that changed a small rectangle
// then costs as much to show as a whole one.
class DamagePresenter {
public:
    // Null, with why in `why`, when the window is not an X11 one on the local machine or the
    // server offers no MIT-SHM (or refuses the segment).
    static std::unique_ptr<DamagePresenter> create(SDL_Window* window, std::string* why);
    ~DamagePresenter();
    DamagePresenter(const DamagePresenter&) = delete;
    DamagePresenter& operator=(const DamagePresenter&) = delete;

    // Puts `rect` (pixels, bottom-left origin) of the current context's back buffer into the
    // window. False when it could not (the drawable is not the image's size, or the image
    // cannot be made at the new size): the caller then swaps the whole picture.
    bool present(const PixelRect& rect, int drawableWidth, int drawableHeight);

    // Whether a display name (DISPLAY) reaches a server on this machine: shared memory only
    // works there (":0", "unix:0", a socket path; not "host:0" or ssh's "localhost:10").
    static bool isLocalDisplay(const std::string& name);

    struct Impl;

private:
    explicit DamagePresenter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace eng::desktop
