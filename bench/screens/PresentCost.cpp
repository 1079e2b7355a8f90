// What a frame that changes a small rectangle costs to show in a window, three ways: drawn into
// the window's back buffer that EGL keeps across swaps and swapped whole ("kept"), the same
// but only the rectangle put into the window ("rect", GLContext's MIT-SHM present), or drawn
// into an off-screen target that is then copied whole to the window ("copied"). Process CPU
// per frame (llvmpipe's threads included), frames paced at about 60 a second. Run under a
// display (bench/screens/present_cost starts Xvfb).
//
// "pixels" draws what the idle over screen draws in its rectangle each frame, with the
// renderer's shader and blending, and reads the rectangle back as the present does (the
// read-back is where llvmpipe rasterises): the background (a 720 x 1280 picture over the whole
// window) under a scissor or cut to the rectangle on the CPU, then the button and its shadow
// ("none" draws nothing: the floor), and with "stencil" the light sweep's stencil level (its bit
// cleared, then written through the alpha test). Into the window's back buffer (a packed depth
// and stencil attached) or a target of colour only (with a stencil of its own for the level).
// "blit" and "drawn" put the background's pixels back from a copy kept in a texture instead
// (see pixels()).
//   usage: present_cost kept|rect|copied [FRAMES]
//          present_cost pixels window|plain scissored|cut|none|blit|blit-bgra|drawn|drawn-bgra
//                       [stencil] [FRAMES]
#include <sys/resource.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/desktop/GLContext.h"
#include "engine/render/GL.h"

namespace {

// The window every mode draws into; null (after one line on stderr) when it cannot be opened.
eng::desktop::GLContext* openWindow() {
    auto& context = eng::desktop::GLContext::getInstance();
    std::string error;
    if (!context.open(eng::desktop::GLContext::Options{}, &error)) {
        std::fprintf(stderr, "present_cost: %s\n", error.c_str());
        return nullptr;
    }
    return &context;
}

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

// The renderer's vertex and shaders (engine/render/Renderer.cpp), positions already in clip
// space.
struct Vertex {
    float x, y;
    unsigned char r, g, b, a;
    float u, v;
};

const char* kPixelsVertex =
    "attribute vec2 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;"
    "varying lowp vec4 v_color; varying mediump vec2 v_texCoord;"
    "void main() { gl_Position = vec4(a_position, 0.0, 1.0); v_color = a_color; v_texCoord = a_texCoord; }";
const char* kPixelsFragment =
    "precision mediump float; varying lowp vec4 v_color; varying mediump vec2 v_texCoord;"
    "uniform sampler2D u_texture; uniform float u_alphaThreshold;"
    "void main() { vec4 color = texture2D(u_texture, v_texCoord) * v_color;\n"
    "#ifdef ALPHA_TEST\n if (color.a <= u_alphaThreshold) discard;\n#endif\n"
    "gl_FragColor = color; }";

GLuint program(const char* defines) {
    GLuint p = glCreateProgram();
    glAttachShader(p, shader(GL_VERTEX_SHADER, kPixelsVertex));
    const std::string fragment = std::string(defines) + kPixelsFragment;
    glAttachShader(p, shader(GL_FRAGMENT_SHADER, fragment.c_str()));
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_color");
    glBindAttribLocation(p, 2, "a_texCoord");
    glLinkProgram(p);
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "u_texture"), 0);
    glUniform1f(glGetUniformLocation(p, "u_alphaThreshold"), 0.05f);
    return p;
}

GLuint linearTexture(int w, int h, unsigned seed) {
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const auto v = static_cast<unsigned char>((i / 4) * seed >> 3);
        pixels[i] = v, pixels[i + 1] = static_cast<unsigned char>(v * 3), pixels[i + 2] = 200;
        pixels[i + 3] = (i / 4) % 7 ? 255 : 0;  // premultiplied: transparent texels are black
        if (pixels[i + 3] == 0)
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
    }
    GLuint t = texture(w, h, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// A quad over window pixels (x0, y0)-(x1, y1) showing texels (u0, v0)-(u1, v1), as two triangles.
void addQuad(std::vector<Vertex>& out, int w, int h, float x0, float y0, float x1, float y1, float u0,
             float v0, float u1, float v1, unsigned char alpha) {
    auto cx = [w](float x) { return x / float(w) * 2 - 1; };
    auto cy = [h](float y) { return y / float(h) * 2 - 1; };
    const Vertex bl{cx(x0), cy(y0), alpha, alpha, alpha, alpha, u0, v1};
    const Vertex br{cx(x1), cy(y0), alpha, alpha, alpha, alpha, u1, v1};
    const Vertex tl{cx(x0), cy(y1), alpha, alpha, alpha, alpha, u0, v0};
    const Vertex tr{cx(x1), cy(y1), alpha, alpha, alpha, alpha, u1, v0};
    out.insert(out.end(), {bl, br, tl, tl, br, tr});
}

// The "pixels" mode: see the top of the file.
int pixels(int argc, char** argv) {
    const std::string target = argc > 2 ? argv[2] : "window";
    const std::string background = argc > 3 ? argv[3] : "scissored";
    int next = 4;
    const bool stencil = argc > next && std::strcmp(argv[next], "stencil") == 0;
    if (stencil)
        ++next;
    const int frames = argc > next ? std::atoi(argv[next]) : 600;
    const bool blit = background == "blit" || background == "blit-bgra";
    const bool restored = blit || background == "drawn" || background == "drawn-bgra";
    if ((target != "window" && target != "plain") ||
        (background != "scissored" && background != "cut" && background != "none" && !restored) ||
        frames <= 0) {
        std::fprintf(stderr,
                     "usage: present_cost pixels window|plain scissored|cut|none|blit|blit-bgra|drawn|"
                     "drawn-bgra [stencil] [FRAMES]\n");
        return 2;
    }
    if (!openWindow())
        return 1;
    const int w = 360, h = 720;
    const GLuint plain = program("");
    const GLuint alphaTest = program("#define ALPHA_TEST 1\n");
    const GLuint backgroundPicture = linearTexture(720, 1280, 5);
    const GLuint atlas = linearTexture(2048, 1728, 11);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    auto offset = [](size_t bytes) {
        return reinterpret_cast<void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
    };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(offsetof(Vertex, r)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, u)));
    GLuint framebuffer = 0;
    if (target == "plain") {
        const GLuint colour = texture(w, h, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        if (stencil) {  // a stencil of its own, without depth
            GLuint bits = 0;
            glGenRenderbuffers(1, &bits);
            glBindRenderbuffer(GL_RENDERBUFFER, bits);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, bits);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            std::fprintf(stderr, "present_cost: no colour-only target\n");
            return 1;
        }
    }
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<Vertex> vertices;
    std::vector<unsigned char> readBack(165 * 78 * 4);
    const eng::PixelRect part{98, 242, 98 + 165, 242 + 78};
    const int partWidth = part.x1 - part.x0, partHeight = part.y1 - part.y0;

    // "blit" and "drawn": the background's pixels in the rectangle, drawn once and copied into a
    // texture of the window's size (RGBA, or BGRA as the window's own pixels), are put back each
    // frame instead of the clear and the background's draw: by glBlitFramebuffer, or by a quad
    // sampling them nearest with blending off.
    GLuint kept = 0, keptFramebuffer = 0;
    using BlitFunction = void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
    BlitFunction blitFramebuffer = nullptr;
    constexpr GLenum kReadFramebuffer = 0x8CA8, kDrawFramebuffer = 0x8CA9, kBgra = 0x80E1;
    if (restored) {
        const bool bgra = background.find("bgra") != std::string::npos;
        vertices.clear();
        addQuad(vertices, w, h, 0, 0, float(w), float(h), 0, 0, 1, 1, 255);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glEnable(GL_SCISSOR_TEST);
        glScissor(part.x0, part.y0, partWidth, partHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(plain);
        glBindTexture(GL_TEXTURE_2D, backgroundPicture);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisable(GL_SCISSOR_TEST);
        glGenTextures(1, &kept);
        glBindTexture(GL_TEXTURE_2D, kept);
        glTexImage2D(GL_TEXTURE_2D, 0, bgra ? kBgra : GL_RGBA, w, h, 0, bgra ? kBgra : GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, part.x0, part.y0, part.x0, part.y0, partWidth, partHeight);
        if (blit) {
            blitFramebuffer = reinterpret_cast<BlitFunction>(SDL_GL_GetProcAddress("glBlitFramebuffer"));
            glGenFramebuffers(1, &keptFramebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, kept, 0);
            if (!blitFramebuffer || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                std::fprintf(stderr, "present_cost: no framebuffer blit\n");
                return 1;
            }
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        }
        if (glGetError() != GL_NO_ERROR) {
            std::fprintf(stderr, "present_cost: the background could not be kept\n");
            return 1;
        }
    }

    // The first frames build llvmpipe's code for the shaders and states: not counted.
    constexpr int kWarmUp = 30;
    double cpu0 = 0;
    auto due = std::chrono::steady_clock::now();
    for (int f = -kWarmUp; f < frames; ++f) {
        if (f == 0)
            cpu0 = processSeconds();
        // The button pulses between 0.95 and 1 of its size.
        const float scale = 0.95f + 0.05f * float((f + kWarmUp) % 30) / 30;
        const float cx = 180, cy = 281, bw = 160 * scale, bh = 75 * scale;
        vertices.clear();
        if (blit) {  // unscissored: Mesa copies memory only for a plain blit
            glBindFramebuffer(kReadFramebuffer, keptFramebuffer);
            glBindFramebuffer(kDrawFramebuffer, framebuffer);
            blitFramebuffer(part.x0, part.y0, part.x1, part.y1, part.x0, part.y0, part.x1, part.y1,
                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(part.x0, part.y0, partWidth, partHeight);
        if (!restored)
            glClear(GL_COLOR_BUFFER_BIT);
        if (background == "drawn" || background == "drawn-bgra")
            addQuad(vertices, w, h, float(part.x0), float(part.y0), float(part.x1), float(part.y1),
                    float(part.x0) / w, float(part.y1) / h, float(part.x1) / w, float(part.y0) / h, 255);
        else if (blit)
            ;
        else if (background == "scissored")
            addQuad(vertices, w, h, 0, 0, float(w), float(h), 0, 0, 1, 1, 255);
        else  // the same texels, only the rectangle's part of the quad
            addQuad(vertices, w, h, float(part.x0), float(part.y0), float(part.x1), float(part.y1),
                    float(part.x0) / w, 1 - float(part.y1) / h, float(part.x1) / w, 1 - float(part.y0) / h,
                    255);
        const size_t backgroundVertices = vertices.size();
        addQuad(vertices, w, h, cx - bw / 2 + 3, cy - bh / 2 - 4, cx + bw / 2 + 3, cy + bh / 2 - 4, 0.1f,
                0.1f, 0.1f + 160.f / 2048, 0.1f + 75.f / 1728, 120);  // the shadow
        addQuad(vertices, w, h, cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2, 0.2f, 0.2f,
                0.2f + 160.f / 2048, 0.2f + 75.f / 1728, 255);  // the button
        const size_t buttonVertices = vertices.size() - backgroundVertices;
        if (stencil)
            addQuad(vertices, w, h, cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2, 0.2f, 0.2f,
                    0.2f + 160.f / 2048, 0.2f + 75.f / 1728, 255);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glUseProgram(plain);
        // "none" is the floor: the rectangle cleared and read back, nothing drawn.
        const bool draws = background != "none";
        if (draws) {
            if (backgroundVertices > 0) {
                if (restored)
                    glDisable(GL_BLEND);
                glBindTexture(GL_TEXTURE_2D, restored ? kept : backgroundPicture);
                glDrawArrays(GL_TRIANGLES, 0, GLsizei(backgroundVertices));
                glEnable(GL_BLEND);
            }
            glBindTexture(GL_TEXTURE_2D, atlas);
            glDrawArrays(GL_TRIANGLES, GLsizei(backgroundVertices), GLsizei(buttonVertices));
        }
        if (stencil && draws) {
            glEnable(GL_STENCIL_TEST);
            glStencilMask(1);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            glStencilFunc(GL_NEVER, 1, 1);
            glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glUseProgram(alphaTest);
            glDrawArrays(GL_TRIANGLES, GLsizei(backgroundVertices + buttonVertices), 6);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDisable(GL_STENCIL_TEST);
        }
        glDisable(GL_SCISSOR_TEST);
        glReadPixels(part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0, GL_RGBA, GL_UNSIGNED_BYTE,
                     readBack.data());
        due += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(due);
    }
    const double cpu = processSeconds() - cpu0;
    unsigned long sum = 0;
    for (unsigned char c : readBack)
        sum += c;
    std::printf("pixels %s %s%s %.3f ms of CPU a frame (picture sum %lu)\n", target.c_str(),
                background.c_str(), stencil ? " stencil" : "", cpu / frames * 1e3, sum);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "kept";
    if (mode == "pixels")
        return pixels(argc, argv);
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    if ((mode != "kept" && mode != "rect" && mode != "copied") || frames <= 0) {
        std::fprintf(stderr,
                     "usage: present_cost kept|rect|copied [FRAMES]\n"
                     "       present_cost pixels window|plain scissored|cut|none [stencil] [FRAMES]\n");
        return 2;
    }
    auto* opened = openWindow();
    if (!opened)
        return 1;
    auto& context = *opened;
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
