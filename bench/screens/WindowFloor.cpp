// The floor under the game's cold start in a window: this process loads the same libraries,
// opens the window and GL context the way the game does (the context made ahead on a worker
// while SDL's video starts, but with no warm-up drawn in it: that is the game's work), clears and
// shows one frame, writes "shown" on stderr and exits. screens_bench times the launch to that
// line, as it times the game.
#include <cstdio>

#include "engine/desktop/EarlyGLContext.h"
#include "engine/desktop/GLContext.h"
#include "engine/render/GL.h"

int main() {
    eng::desktop::EarlyGLContext early(false);
    eng::desktop::GLContext::Options options;
    options.early = &early;
    auto& context = eng::desktop::GLContext::getInstance();
    if (!context.open(options, nullptr))
        return 1;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    context.swapBuffers();
    glFinish();
    std::fputs("shown\n", stderr);
    return 0;
}
