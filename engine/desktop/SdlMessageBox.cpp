#include "engine/desktop/SdlMessageBox.h"

#include <SDL.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/desktop/GLContext.h"

namespace eng::desktop {

namespace {

// A window the player can see: SDL's video is up on a real display driver and the game's
// window is open.
SDL_Window* visibleWindow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        return nullptr;
    }
    return GLContext::getInstance().window();
}

}  // namespace

void showSdlMessageBox(const std::string& title, const std::string& text) {
    SDL_Window* window = visibleWindow();
    if (!window) {
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window) != 0) {
        log("MessageBox: cannot show it: %s", SDL_GetError());
    }
}

}  // namespace eng::desktop
