#include "engine/desktop/GLWarmUp.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng::desktop {

GLWarmUp::GLWarmUp(Renderer& renderer, const Rect& viewport) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!window || !context || SDL_GL_MakeCurrent(window, nullptr) != 0)
        return;
    _window = window;
    _context = context;
    _worker = std::thread([&renderer, viewport, window, context] {
        if (SDL_GL_MakeCurrent(window, context) != 0) {
            log("GLWarmUp: the GL context cannot be made current on a worker (%s); the first frame warms up",
                SDL_GetError());
            return;
        }
        renderer.warmUp(viewport);
        SDL_GL_MakeCurrent(window, nullptr);
    });
}

GLWarmUp::~GLWarmUp() {
    join();
}

void GLWarmUp::join() {
    if (_worker.joinable())
        _worker.join();
    if (!_context)
        return;
    if (SDL_GL_MakeCurrent(_window, _context) != 0)
        log("GLWarmUp: cannot take the GL context back (%s)", SDL_GetError());
    _context = nullptr;
}

}  // namespace eng::desktop
