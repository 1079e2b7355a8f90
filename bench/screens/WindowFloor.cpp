// The floor under the game's cold start in a window: this process loads the same libraries,
// opens the same window and GL context, clears and shows one frame, writes "shown" on stderr
// and exits. screens_bench times the launch to that line, as it times the game.
#include <cstdio>

#include "engine/desktop/GLContext.h"
#include "engine/render/GL.h"

int main() {
    eng::desktop::GLContext::Options options;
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
