// What a frame that changes a small rectangle costs to show in a window, three ways: drawn into
// the window's back buffer that EGL keeps across swaps and swapped whole ("kept"), the same
// but only the rectangle put into the window ("rect", GLContext's MIT-SHM present), or drawn
// into an off-screen target that is then copied whole to the window ("copied"). Process CPU
// per frame (llvmpipe's threads included), frames paced at about 60 a second. Run under a
// display (bench/screens/present_cost starts Xvfb).
//   usage: present_cost kept|rect|copied [FRAMES]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/desktop/GLContext.h"
#include "engine/render/GL.h"

namespace {

double processSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

GLuint shader(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

GLuint texture(int w, int h, const unsigned char* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "kept";
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    if ((mode != "kept" && mode != "rect" && mode != "copied") || frames <= 0) {
        std::fprintf(stderr, "usage: present_cost kept|rect|copied [FRAMES]\n");
        return 2;
    }
    auto& context = eng::desktop::GLContext::getInstance();
    std::string error;
    if (!context.open(eng::desktop::GLContext::Options{}, &error)) {
        std::fprintf(stderr, "present_cost: %s\n", error.c_str());
        return 1;
    }
    if (mode != "copied" && !context.preservesPicture()) {
        std::fprintf(stderr, "present_cost: this window does not keep its picture across swaps\n");
        return 1;
    }
    const int w = 360, h = 720;
    GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER,
                                   "attribute vec2 a; varying vec2 t;"
                                   "void main() { t = a * 0.5 + 0.5; gl_Position = vec4(a, 0, 1); }"));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER,
                                   "precision mediump float; varying vec2 t; uniform sampler2D s;"
                                   "void main() { gl_FragColor = texture2D(s, t); }"));
    glBindAttribLocation(program, 0, "a");
    glLinkProgram(program);
    glUseProgram(program);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    std::vector<unsigned char> pattern(64 * 64 * 4);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<unsigned char>(i * 7);
    const GLuint image = texture(64, 64, pattern.data());
    const GLuint picture = texture(w, h, nullptr);
    GLuint target = 0;
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
    glDisable(GL_BLEND);
    glViewport(0, 0, w, h);

    const double cpu0 = processSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    auto next = wall0;
    for (int f = 0; f < frames; ++f) {
        // The over screen's play button: about 165 x 78 pixels change each frame.
        glBindFramebuffer(GL_FRAMEBUFFER, mode == "copied" ? target : 0);
        glEnable(GL_SCISSOR_TEST);
        const eng::PixelRect changed{98 + f % 3, 242, 98 + f % 3 + 165, 242 + 78};
        glScissor(changed.x0, changed.y0, changed.x1 - changed.x0, changed.y1 - changed.y0);
        glBindTexture(GL_TEXTURE_2D, image);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisable(GL_SCISSOR_TEST);
        if (mode == "copied") {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glBindTexture(GL_TEXTURE_2D, picture);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        if (mode == "rect" && f > 0)
            context.swapBuffers(eng::FrameDamage{eng::FrameDamage::Kind::Region, changed});
        else
            context.swapBuffers();
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    const double cpu = processSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("%-6s %.3f ms of CPU a frame, %.1f %% of one core, %ld frames shown by their rectangle\n",
                mode.c_str(), cpu / frames * 1e3, 100 * cpu / wall, context.rectanglesPresented());
    return 0;
}
