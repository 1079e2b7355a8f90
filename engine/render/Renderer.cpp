#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/GL.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/QuadClip.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

Renderer* s_current = nullptr;

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
#ifdef ALPHA_TEST
    if (color.a <= u_alphaThreshold)
        discard;
#endif
    gl_FragColor = color;
}
)";

struct Program {
    GLuint id = 0;
    // The projection last given to this program (uniforms stay with the program object).
    float appliedProjection[4] = {0, 0, 0, 0};
    GLint projection = -1;
    GLint texture = -1;
    GLint alphaThreshold = -1;
};

GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[1024] = {};
        glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
        log("Renderer: shader compile error: %s", buffer);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

Program usingProgram(GLuint id);

// The attributes' places, the same in every program (the renderer sets the arrays once a frame).
const char* const kAttributes[] = {"a_position", "a_color", "a_texCoord"};

// `name` names its saved binary (ProgramBinaryCache), which is loaded instead of compiling when
// there is a usable one.
Program link(const std::string& name, const std::string& defines) {
    Program p;
    // GLSL ES 1.00 on GLES; desktop GL contexts take the 1.20 dialect with empty precisions.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    bool es = version && std::string(version).find("OpenGL ES") != std::string::npos;
    std::string header =
        es ? "#version 100\n" : "#version 120\n#define lowp\n#define mediump\n#define highp\n";
    const std::string vertexSource = header + kVertexShader;
    const std::string fragmentSource = header + defines + kFragmentShader;
    std::string sources = vertexSource + '\0' + fragmentSource;
    for (const char* attribute : kAttributes)
        sources += std::string(1, '\0') + attribute;
    if (GLuint saved = ProgramBinaryCache::load(name, sources))
        return usingProgram(saved);
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs)
        return p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    for (size_t i = 0; i < std::size(kAttributes); ++i)
        glBindAttribLocation(p.id, GLuint(i), kAttributes[i]);
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[1024] = {};
        glGetProgramInfoLog(p.id, sizeof buffer, nullptr, buffer);
        log("Renderer: shader link error: %s", buffer);
        glDeleteProgram(p.id);
        p.id = 0;
        return p;
    }
    ProgramBinaryCache::save(name, sources, p.id);
    return usingProgram(p.id);
}

// A linked program of the renderer's shaders, its uniforms found and its sampler on unit 0.
Program usingProgram(GLuint id) {
    Program p;
    p.id = id;
    p.projection = glGetUniformLocation(p.id, "u_projection");
    p.texture = glGetUniformLocation(p.id, "u_texture");
    p.alphaThreshold = glGetUniformLocation(p.id, "u_alphaThreshold");
    glUseProgram(p.id);
    glUniform1i(p.texture, 0);
    return p;
}

// The program warmUpDriver linked, for the next renderer set up in its context.
GLuint s_warmedProgram = 0;

// A clip rectangle: the GL scissor box (pixels of the target) and the same box in world units.
struct Clip {
    GLint x = 0, y = 0, width = 0, height = 0;
    ClipBox world;

    bool sameBox(const Clip& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool containsBox(const Clip& o) const {
        return o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height;
    }
};

struct Target {
    GLuint framebuffer = 0;
    Rect viewport;  // pixels
    Size world;
    // Whether the viewport reaches every pixel of the framebuffer, so that nothing of the
    // framebuffer lies outside it for a wider GL viewport to draw into (see applyTarget).
    bool coversFramebuffer = false;
    // Whether GL's viewport is twice this target's, centred on it (see applyTarget).
    bool guarded = false;
};

// A batch holds at most this many vertices (16-bit indices).
constexpr size_t kMaxVertices = 65535;
constexpr size_t kMaxQuads = kMaxVertices / 4;
constexpr size_t kMaxIndices = kMaxVertices * 3;
constexpr uint16_t kQuadPattern[6] = {0, 1, 2, 2, 1, 3};
static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "a quad is four vertices in a row");

// At most this many batches are set aside: a submission that changes the state looks at each.
constexpr size_t kMaxAside = 4;

// Whether two boxes come within `margin` of each other. Rasterising snaps vertices to a grid
// finer than a pixel, so boxes that only touch may still shade one pixel both.
bool withinMargin(const ClipBox& a, const ClipBox& b, float margin) {
    return a.x0 < b.x1 + margin && b.x0 < a.x1 + margin && a.y0 < b.y1 + margin && b.y0 < a.y1 + margin;
}

ClipBox unite(const ClipBox& a, const ClipBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

// What a batch is made of, moved out of the way (Impl::exchange) while another one fills.
struct Renderer::Batch {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    size_t indexCount = 0;
    bool quadsOnly = true;
    Texture2D* texture = nullptr;  // retained
    BlendFunc blend;
    bool alphaTest = false;
    bool scissored = false;
    Clip clip;
    ClipBox bounds;  // around every vertex
};

struct Renderer::Impl {
    // Submissions of pictures on a shared page, their texture coordinates moved to the page's.
    std::vector<Quad> pageQuads;
    std::vector<Vertex> pageVertices;
    bool glReady = false;
    bool glFailed = false;
    // The GL renderer, looked at once per context (softwareRasterizer).
    bool rasterizerKnown = false;
    bool software = false;
    GLint maxViewport[2] = {0, 0};
    bool rebuildWanted = false;
    Program plain;
    Program alphaTest;
    // Both buffers are sized once and written with glBufferSubData, so Mesa keeps the same
    // storage and vertex bindings from batch to batch.
    GLuint vbo = 0;
    GLuint ibo = 0;
    // 0,1,2, 2,1,3 for every quad, uploaded once: batches made only of quads upload no indices.
    GLuint quadIbo = 0;
    Texture2D* white = nullptr;

    std::vector<Vertex> vertices;
    // Indices of a batch with triangles in it; a batch of quads only leaves this empty.
    std::vector<uint16_t> indices;
    size_t batchIndexCount = 0;
    bool batchQuadsOnly = true;
    Texture2D* batchTexture = nullptr;
    BlendFunc batchBlend;
    bool batchAlphaTest = false;

    // What GL has now, as far as this renderer set it during the frame. Reset by beginFrame
    // and by target changes (other GL code runs around those).
    BlendFunc appliedBlend{0xffff, 0xffff};
    const Program* appliedProgram = nullptr;
    unsigned appliedTexture = 0;
    GLuint appliedIndexBuffer = 0;
    bool attribsReady = false;
    // One pixel of the current target in world units: boxes nearer than this count as overlapping.
    float pixelInWorld = 1;

    // Runs of primitives of one batch drawn apart (see findRuns).
    struct Run {
        size_t first;  // primitive (quad or triangle)
        size_t count;
        bool slow;  // across the target's edge
    };
    static constexpr size_t kShortRun = 16;
    static constexpr size_t kMaxRuns = 16;
    std::vector<Run> runs;

    // Batches set aside, oldest first, in a ring; each is drawn before those set aside after it
    // and before the batch being filled. The batch being filled has its box found only when a
    // submission of another state asks (pendingBounds).
    std::array<Batch, kMaxAside> aside;
    size_t asideFirst = 0;
    size_t asideCount = 0;
    ClipBox openBounds;
    size_t boundedVertices = 0;

    std::vector<Target> targets;
    std::vector<Rect> scissors;  // pixels of the current target
    std::vector<std::vector<Rect>> savedScissors;
    // The innermost clip rectangle while there is one. Quads are cut to it on the CPU where they
    // can be (see clipQuad), so a clip breaks no batch; only what cannot be cut needs the GL
    // scissor, which the batch then carries (batchScissored) and draw applies.
    Clip clip;
    Clip batchClip;
    Clip appliedClip;
    bool clipping = false;
    bool batchScissored = false;
    bool appliedScissored = false;

    struct StencilLevel {
        float threshold;
        bool inverted;
    };
    std::vector<StencilLevel> stencils;
    bool writingStencil = false;
    // A frame drawn in part: every scissor, clear and stencil clear stays inside `part`.
    bool partial = false;
    bool keepingFailed = false;  // GL refused the kept copy once: not tried again in this context
    float alphaThreshold = 1;
    PixelRect part;
    // The rectangle of the last frame drawn in part (empty after any other frame).
    PixelRect lastPart;

    // What the clear and the first `commands` commands of the recorded frames leave in `rect` of
    // `framebuffer`, copied into `texture` (rect's size, bottom row first). Good while every
    // frame keeps those commands (commands 0: nothing kept).
    struct KeptCopy {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        PixelRect rect;
        size_t commands = 0;
    } kept;

    bool setUpGL() {
        if (glReady || glFailed)
            return glReady;
        // The program the driver was warmed up with has its code built already.
        plain = s_warmedProgram ? usingProgram(std::exchange(s_warmedProgram, 0)) : link("plain", "");
        alphaTest = link("alpha-test", "#define ALPHA_TEST 1\n");
        if (!plain.id || !alphaTest.id) {
            glFailed = true;
            log("Renderer: no usable shaders; nothing will be drawn");
            return false;
        }
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glGenBuffers(1, &quadIbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kMaxVertices * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(kMaxVertices * 3 * sizeof(uint16_t)), nullptr,
                     GL_STREAM_DRAW);
        std::vector<uint16_t> quadIndices(kMaxQuads * 6);
        for (size_t q = 0; q < kMaxQuads; ++q) {
            for (size_t k = 0; k < 6; ++k)
                quadIndices[q * 6 + k] = uint16_t(q * 4 + kQuadPattern[k]);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quadIndices.size() * sizeof(uint16_t)),
                     quadIndices.data(), GL_STATIC_DRAW);
        if (!white) {  // a texture of its own: it keeps its pixel across a lost context
            const uint8_t pixel[4] = {255, 255, 255, 255};
            white = Texture2D::createWithRGBA(pixel, 1, 1, true);
            white->retain();
        }
        glReady = true;
        return true;
    }

    // Swaps the batch being filled with `b`.
    void exchange(Batch& b) {
        std::swap(vertices, b.vertices);
        std::swap(indices, b.indices);
        std::swap(batchIndexCount, b.indexCount);
        std::swap(batchQuadsOnly, b.quadsOnly);
        std::swap(batchTexture, b.texture);
        std::swap(batchBlend, b.blend);
        std::swap(batchAlphaTest, b.alphaTest);
        std::swap(batchScissored, b.scissored);
        std::swap(batchClip, b.clip);
    }

    // Draws the batch being filled (where there is GL to draw with) and empties it.
    void issue(RenderStats& stats) {
        if (batchIndexCount == 0)
            return;
        if (glReady && !targets.empty() && batchTexture) {
            ++stats.drawCalls;
            stats.glDraws += draw();
        }
        vertices.clear();
        indices.clear();
        batchIndexCount = 0;
        batchQuadsOnly = true;
        batchScissored = false;
    }

    void issueOldestAside(RenderStats& stats) {
        Batch& b = aside[asideFirst];
        exchange(b);
        issue(stats);
        exchange(b);
        safeRelease(b.texture);
        asideFirst = (asideFirst + 1) % kMaxAside;
        --asideCount;
    }

    // Draws everything pending, in order.
    void issueAll(RenderStats& stats) {
        while (asideCount > 0)
            issueOldestAside(stats);
        issue(stats);
        boundedVertices = 0;
    }

    const ClipBox& pendingBounds() {
        if (boundedVertices == 0 && !vertices.empty())
            openBounds = {vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
        for (; boundedVertices < vertices.size(); ++boundedVertices) {
            const Vertex& v = vertices[boundedVertices];
            openBounds = unite(openBounds, {v.x, v.y, v.x, v.y});
        }
        return openBounds;
    }

    // The batch being filled goes aside, for later submissions of its state to join.
    void setAside(RenderStats& stats) {
        if (batchIndexCount == 0)
            return;
        if (asideCount == kMaxAside)
            issueOldestAside(stats);
        Batch& b = aside[(asideFirst + asideCount) % kMaxAside];
        ++asideCount;
        b.bounds = pendingBounds();
        exchange(b);  // b was empty, and so is the batch being filled now
        boundedVertices = 0;
    }

    // A batch set aside of this state that a submission within `box` may join: nothing after it,
    // the batch being filled included, comes near the box, so the submission may be drawn
    // before all of that.
    Batch* joinable(const Texture2D* texture, const BlendFunc& blend, bool testsAlpha, const ClipBox& box,
                    size_t vertexCount, size_t indexCount) {
        if (asideCount == 0 || (!vertices.empty() && withinMargin(pendingBounds(), box, pixelInWorld)))
            return nullptr;
        for (size_t i = asideCount; i-- > 0;) {
            Batch& b = aside[(asideFirst + i) % kMaxAside];
            if (b.texture == texture && b.blend == blend && b.alphaTest == testsAlpha && !b.scissored &&
                b.vertices.size() + vertexCount <= kMaxVertices && b.indexCount + indexCount <= kMaxIndices) {
                b.bounds = unite(b.bounds, box);
                return &b;
            }
            if (withinMargin(b.bounds, box, pixelInWorld))
                return nullptr;
        }
        return nullptr;
    }

    void appendQuadIndices(uint16_t base) {
        for (uint16_t k : kQuadPattern)
            indices.push_back(uint16_t(base + k));
    }

    void applyProjection(Program& p) {
        const Target& t = targets.back();
        // Halved exactly where the viewport is doubled: the same pixels to the last bit.
        const float k = t.guarded ? 0.5f : 1.0f;
        const float projection[4] = {2.0f / t.world.width * k, 2.0f / t.world.height * k, -k, -k};
        if (std::equal(projection, projection + 4, p.appliedProjection))
            return;
        glUniform4fv(p.projection, 1, projection);
        std::copy(projection, projection + 4, p.appliedProjection);
    }

    // Copies `rect` of the bound framebuffer (which shows what the frame's first `commands`
    // commands drew there) into the kept texture.
    bool keep(const PixelRect& rect, GLuint framebuffer, size_t commands) {
        kept.commands = 0;
        if (keepingFailed)
            return false;
        while (glGetError() != GL_NO_ERROR) {
        }
        if (!kept.texture)
            glGenTextures(1, &kept.texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, kept.texture);
        appliedTexture = kept.texture;
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0,
                         0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
            log("Renderer: cannot copy the frame's unchanged pixels (GL error 0x%x); drawn every frame",
                error);
            keepingFailed = true;
            return false;
        }
        kept.framebuffer = framebuffer;
        kept.rect = rect;
        kept.commands = commands;
        return true;
    }

    // Puts the kept pixels back into `part` (inside the kept rectangle) of the current target:
    // one quad on pixel edges sampling texel centres, nearest, unblended, so every pixel is the
    // texel copied from it.
    void putBack(const PixelRect& rect) {
        readyAttribs();
        if (appliedProgram != &plain) {
            glUseProgram(plain.id);
            appliedProgram = &plain;
        }
        applyProjection(plain);
        glBindTexture(GL_TEXTURE_2D, kept.texture);
        appliedTexture = kept.texture;
        const Target& t = targets.back();
        const float sx = t.world.width / t.viewport.size.width, sy = t.world.height / t.viewport.size.height;
        auto worldX = [&](int x) { return (float(x) - t.viewport.origin.x) * sx; };
        auto worldY = [&](int y) { return (float(y) - t.viewport.origin.y) * sy; };
        const PixelRect& k = kept.rect;
        const float w = float(k.x1 - k.x0), h = float(k.y1 - k.y0);
        const float u0 = float(rect.x0 - k.x0) / w, u1 = float(rect.x1 - k.x0) / w;
        const float v0 = float(rect.y0 - k.y0) / h, v1 = float(rect.y1 - k.y0) / h;
        const Color4B opaque(255, 255, 255, 255);
        const Vertex quad[4] = {{worldX(rect.x0), worldY(rect.y0), opaque, u0, v0},
                                {worldX(rect.x1), worldY(rect.y0), opaque, u1, v0},
                                {worldX(rect.x0), worldY(rect.y1), opaque, u0, v1},
                                {worldX(rect.x1), worldY(rect.y1), opaque, u1, v1}};
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
        if (appliedIndexBuffer != quadIbo) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
            appliedIndexBuffer = quadIbo;
        }
        glDisable(GL_BLEND);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        glEnable(GL_BLEND);
    }

    void readyAttribs() {
        if (!attribsReady) {  // once a frame: nothing else sets these
            glActiveTexture(GL_TEXTURE0);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            glEnableVertexAttribArray(2);
            // With a bound buffer GL takes attribute offsets as pointers.
            auto offset = [](size_t bytes) {
                return reinterpret_cast<void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
            };
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, x)));
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  offset(offsetof(Vertex, color)));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, u)));
            attribsReady = true;
        }
    }

    // Issues the batch; the number of glDrawElements calls made.
    unsigned draw() {
        readyAttribs();
        Program& program = batchAlphaTest ? alphaTest : plain;
        if (appliedProgram != &program) {
            glUseProgram(program.id);
            appliedProgram = &program;
        }
        applyProjection(program);
        if (batchAlphaTest)
            glUniform1f(program.alphaThreshold, alphaThreshold);
        // An upload inside getName binds this same texture, which leaves the cache right.
        const unsigned name = batchTexture->getName();
        if (name != appliedTexture) {
            glBindTexture(GL_TEXTURE_2D, name);
            appliedTexture = name;
        }
        if (appliedBlend != batchBlend) {
            glBlendFunc(batchBlend.src, batchBlend.dst);
            appliedBlend = batchBlend;
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data());
        const GLuint indexBuffer = batchQuadsOnly ? quadIbo : ibo;
        if (indexBuffer != appliedIndexBuffer) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            appliedIndexBuffer = indexBuffer;
        }
        if (!batchQuadsOnly)
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indices.size() * sizeof(uint16_t)),
                            indices.data());
        applyBatchScissor();
        const size_t perPrimitive = batchQuadsOnly ? 6 : 3;
        if (!findRuns(perPrimitive)) {
            glDrawElements(GL_TRIANGLES, GLsizei(batchIndexCount), GL_UNSIGNED_SHORT, nullptr);
            return 1;
        }
        for (const Run& run : runs) {
            const size_t bytes = run.first * perPrimitive * sizeof(uint16_t);
            glDrawElements(GL_TRIANGLES, GLsizei(run.count * perPrimitive), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(bytes));  // NOLINT(performance-no-int-to-ptr)
        }
        return unsigned(runs.size());
    }

    // The bounds of a quad's four vertices and of an indexed triangle's three, for findRuns.
    static ClipBox quadBounds(const Vertex* v) {
        return {std::min(std::min(v[0].x, v[1].x), std::min(v[2].x, v[3].x)),
                std::min(std::min(v[0].y, v[1].y), std::min(v[2].y, v[3].y)),
                std::max(std::max(v[0].x, v[1].x), std::max(v[2].x, v[3].x)),
                std::max(std::max(v[0].y, v[1].y), std::max(v[2].y, v[3].y))};
    }
    ClipBox triangleBounds(const uint16_t* corner) const {
        const Vertex &a = vertices[corner[0]], &b = vertices[corner[1]], &c = vertices[corner[2]];
        return {std::min(std::min(a.x, b.x), c.x), std::min(std::min(a.y, b.y), c.y),
                std::max(std::max(a.x, b.x), c.x), std::max(std::max(a.y, b.y), c.y)};
    }

    // With a stencil buffer attached Mesa's llvmpipe has no guard band: one vertex outside the
    // viewport sends every triangle of the draw through its clipper, several times slower than
    // its straight path. So a batch with a few primitives across the edge (particles) is drawn
    // as runs: the primitives inside the target in draws of their own, those across the edge in
    // others, those wholly outside not at all. The order stays as submitted, and a triangle
    // comes out the same from either path. False when one draw of everything is as good.
    bool findRuns(size_t perPrimitive) {
        const Target& target = targets.back();
        const Size& world = target.world;
        // Well inside by far more than the projection's rounding, so a vertex counted inside is
        // never clipped; vertices near the edge count as across it, which is only slower.
        constexpr float kMargin = 1.0f / 64;
        // A guarded target clips only at the guard's edge, half the target beyond each side.
        const float gx = target.guarded ? world.width / 2 : 0, gy = target.guarded ? world.height / 2 : 0;
        const ClipBox inside{kMargin - gx, kMargin - gy, world.width + gx - kMargin,
                             world.height + gy - kMargin};
        const ClipBox reach{-kMargin, -kMargin, world.width + kMargin, world.height + kMargin};

        // One pass over the primitives, each judged by its bounds: inside, across the edge, or
        // wholly beyond one edge.
        runs.clear();
        const size_t primitives = batchIndexCount / perPrimitive;
        bool contiguous = false;  // whether the last run ends at the previous primitive
        bool allInside = true;
        for (size_t p = 0; p < primitives; ++p) {
            const ClipBox box =
                batchQuadsOnly ? quadBounds(&vertices[p * 4]) : triangleBounds(&indices[p * 3]);
            if (box.x1 < reach.x0 || box.x0 > reach.x1 || box.y1 < reach.y0 || box.y0 > reach.y1) {
                contiguous = false;  // beyond one edge with every vertex: nothing to draw
                allInside = false;
                continue;
            }
            const bool slow = !inside.contains(box);
            allInside = allInside && !slow;
            if (contiguous) {
                Run& last = runs.back();
                if (last.slow == slow) {
                    ++last.count;
                    continue;
                }
                // A short straight run costs more as a draw of its own than on the slow path.
                if (slow && last.count < kShortRun) {
                    last.slow = true;
                    ++last.count;
                    mergeWithPrevious();
                    continue;
                }
            }
            runs.push_back({p, 1, slow});
            contiguous = true;
        }
        if (allInside) {
            runs.clear();
            return false;
        }
        if (runs.size() >= 2 && !runs.back().slow && runs.back().count < kShortRun) {
            const Run& previous = runs[runs.size() - 2];
            if (previous.slow && previous.first + previous.count == runs.back().first) {
                runs.back().slow = true;
                mergeWithPrevious();
            }
        }
        if (runs.size() > kMaxRuns) {
            runs.clear();
            return false;
        }
        return true;
    }

    void mergeWithPrevious() {
        if (runs.size() < 2)
            return;
        Run& previous = runs[runs.size() - 2];
        const Run& last = runs.back();
        if (previous.slow && last.slow && previous.first + previous.count == last.first) {
            previous.count += last.count;
            runs.pop_back();
        }
    }

    // Mesa's software rasterisers have no guard band while a depth or stencil buffer is attached
    // (the window has a stencil): every triangle across the viewport's edge goes through the
    // clipper, the dearest part of a sprite's draw. A viewport twice the target's, centred on it,
    // with the projection halved, puts the pixels exactly where they were (a halving and a
    // doubling are exact in floating point) and leaves the clipping to the rasteriser, which
    // draws only inside the framebuffer anyway. GPUs clip with a guard band of their own.
    bool softwareRasterizer() {
        if (!rasterizerKnown) {
            const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            const std::string gl = name ? name : "";
            GLint dims[2] = {0, 0};
            glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
            maxViewport[0] = dims[0];
            maxViewport[1] = dims[1];
            software = gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos;
            rasterizerKnown = true;
        }
        return software;
    }

    void applyTarget() {
        Target& t = targets.back();
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        const auto x = GLint(std::lround(t.viewport.origin.x)), y = GLint(std::lround(t.viewport.origin.y));
        const auto w = GLsizei(std::lround(t.viewport.size.width)),
                   h = GLsizei(std::lround(t.viewport.size.height));
        // Even sizes only: the doubled viewport's centre must stay on the same pixel boundary.
        // A viewport with framebuffer pixels outside it (a letterboxed window) keeps GL's own
        // clipping at its edges.
        t.guarded = t.coversFramebuffer && softwareRasterizer() && w > 0 && h > 0 && w % 2 == 0 &&
                    h % 2 == 0 && 2 * w <= maxViewport[0] && 2 * h <= maxViewport[1];
        if (t.guarded)
            glViewport(x - w / 2, y - h / 2, 2 * w, 2 * h);
        else
            glViewport(x, y, w, h);
        pixelInWorld = std::max(t.world.width / std::max(1.0f, t.viewport.size.width),
                                t.world.height / std::max(1.0f, t.viewport.size.height));
        // Code that switches targets (RenderTexture) may run GL of its own around the switch.
        appliedProgram = nullptr;
        appliedTexture = 0;
    }

    // The clip rectangle from the top of the scissor stack: whole pixels, as the GL scissor takes
    // them, and those pixels' edges in world units for cutting quads.
    void updateClip() {
        clipping = !scissors.empty();
        if (!clipping)
            return;
        const Rect& r = scissors.back();
        const GLint x0 = GLint(std::lround(r.getMinX())), y0 = GLint(std::lround(r.getMinY()));
        const GLint x1 = GLint(std::lround(r.getMaxX())), y1 = GLint(std::lround(r.getMaxY()));
        clip.x = x0;
        clip.y = y0;
        clip.width = std::max(0, x1 - x0);
        clip.height = std::max(0, y1 - y0);
        const Target& t = targets.back();
        const float sx = t.world.width / t.viewport.size.width, sy = t.world.height / t.viewport.size.height;
        clip.world.x0 = (float(clip.x) - t.viewport.origin.x) * sx;
        clip.world.y0 = (float(clip.y) - t.viewport.origin.y) * sy;
        clip.world.x1 = (float(clip.x + clip.width) - t.viewport.origin.x) * sx;
        clip.world.y1 = (float(clip.y + clip.height) - t.viewport.origin.y) * sy;
    }

    // GL's scissor as the batch being drawn needs it: the batch's clip, kept inside the part of
    // a frame drawn in part.
    void applyBatchScissor() {
        if (!batchScissored && !partial) {
            disableScissor();
            return;
        }
        Clip box = partClip();
        if (batchScissored) {
            box = batchClip;
            if (partial) {
                const GLint x0 = std::max(box.x, part.x0), y0 = std::max(box.y, part.y0);
                const GLint x1 = std::min(box.x + box.width, part.x1),
                            y1 = std::min(box.y + box.height, part.y1);
                box.x = x0, box.y = y0, box.width = std::max(0, x1 - x0), box.height = std::max(0, y1 - y0);
            }
        }
        applyScissorBox(box);
    }

    void applyScissorBox(const Clip& box) {
        if (!appliedScissored) {
            glEnable(GL_SCISSOR_TEST);
            appliedScissored = true;
        } else if (appliedClip.sameBox(box)) {
            return;
        }
        glScissor(box.x, box.y, box.width, box.height);
        appliedClip = box;
    }

    Clip partClip() const {
        Clip box;
        box.x = part.x0, box.y = part.y0;
        box.width = std::max(0, part.x1 - part.x0), box.height = std::max(0, part.y1 - part.y0);
        return box;
    }

    void disableScissor() {
        if (appliedScissored)
            glDisable(GL_SCISSOR_TEST);
        appliedScissored = false;
    }

    // Whether everything of the pending batch lies inside `c` (then the batch may take c's
    // scissor without losing any of it).
    bool batchInside(const Clip& c) const {
        return vertices.empty() || c.world.contains(boundsOf(vertices.data(), vertices.size()));
    }

    Rect worldToPixels(const Rect& world) const {
        const Target& t = targets.back();
        float sx = t.viewport.size.width / t.world.width, sy = t.viewport.size.height / t.world.height;
        return Rect(t.viewport.origin.x + world.origin.x * sx, t.viewport.origin.y + world.origin.y * sy,
                    world.size.width * sx, world.size.height * sy);
    }

    void applyStencilContent() {
        if (stencils.empty()) {
            glDisable(GL_STENCIL_TEST);
            return;
        }
        GLuint mask = (1u << stencils.size()) - 1u;
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0);
        glStencilFunc(GL_EQUAL, GLint(mask), mask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {
    _impl->vertices.reserve(4096);
    _impl->indices.reserve(6144);
}

Renderer::~Renderer() {
    if (s_current == this)
        s_current = nullptr;
    if (_impl->glReady && _impl->kept.texture)
        glDeleteTextures(1, &_impl->kept.texture);
    _damage.reset();
    safeRelease(_impl->batchTexture);
    for (Batch& b : _impl->aside)
        safeRelease(b.texture);
    safeRelease(_impl->white);
}

void Renderer::forgetGLObjects() {
    Impl& d = *_impl;
    forgetKeptPicture();  // a new context starts with an undefined picture
    const bool wasReady = d.glReady;
    d.plain = Program();
    d.alphaTest = Program();
    d.vbo = d.ibo = d.quadIbo = 0;
    d.kept = Impl::KeptCopy();  // its texture went with the context
    d.keepingFailed = false;
    d.appliedProgram = nullptr;
    d.appliedTexture = 0;
    d.appliedIndexBuffer = 0;
    d.attribsReady = false;
    d.rasterizerKnown = false;
    d.glFailed = false;
    d.glReady = false;
    d.rebuildWanted = d.rebuildWanted || wasReady;
}

bool Renderer::rebuildGLObjects() {
    // A renderer that had drawn makes its shaders now (the rebuild's cost, not the next frame's);
    // one that never drew waits for its first frame as before.
    if (_impl->rebuildWanted)
        _impl->setUpGL();
    _impl->rebuildWanted = false;
    return true;
}

Renderer* Renderer::current() {
    return s_current;
}

void Renderer::adoptWarmedProgram(unsigned program) {
    s_warmedProgram = program;
}

unsigned Renderer::warmUpDriver() {
    Program program = link("plain", "");
    // A texture of odd size (as most pictures are), filtered as pictures are.
    const uint8_t pixels[3 * 3 * 4] = {255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // One quad inside the target, laid out as the renderer's batches are.
    const Vertex vertices[4] = {{-0.5f, -0.5f, Color4B(255, 255, 255, 255), 0, 0},
                                {0.5f, -0.5f, Color4B(255, 255, 255, 255), 1, 0},
                                {-0.5f, 0.5f, Color4B(255, 255, 255, 255), 0, 1},
                                {0.5f, 0.5f, Color4B(255, 255, 255, 255), 1, 1}};
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kQuadPattern, kQuadPattern, GL_STATIC_DRAW);
    for (GLuint a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    auto offset = [](size_t bytes) {
        return reinterpret_cast<void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
    };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(offsetof(Vertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, u)));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The state of nearly every draw: the plain program, premultiplied blending. What else a
    // frame needs is built when first used, as before.
    const float projection[4] = {1, 1, 0, 0};
    glUseProgram(program.id);
    glUniform4fv(program.projection, 1, projection);
    glBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED.src, BlendFunc::ALPHA_PREMULTIPLIED.dst);
    if (program.id) {
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        // llvmpipe's sampling code also depends on whether each side of the texture is a power
        // of two; the splash's first frame draws pictures of both kinds (720 × 1280, 300 × 64).
        const uint8_t taller[3 * 4 * 4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 3, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, taller);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    // The draw runs now, on this thread, rather than at some later flush.
    glFinish();
    const bool ok = program.id && glGetError() == GL_NO_ERROR;
    glUseProgram(0);
    if (!ok && program.id)
        glDeleteProgram(program.id);
    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &texture);
    return ok ? program.id : 0;
}

void Renderer::setPartialRedraw(bool on) {
    if (on && !_damage)
        _damage = std::make_unique<DamageTracker>();
    else if (!on)
        _damage.reset();
    _lastDamage = FrameDamage();
}

void Renderer::forgetKeptPicture() {
    if (_damage)
        _damage->forget();
    _impl->kept.commands = 0;
}

void Renderer::beginFrame(const Rect& viewport, const Size& designSize, const Color4B& clearColor, bool clear,
                          const Size& framebuffer) {
    s_current = this;
    _stats = RenderStats();
    _frame = FrameArgs{viewport, designSize, clearColor, clear, framebuffer};
    _lastDamage = FrameDamage();
    if (_damage && clear) {
        _damage->begin(viewport, designSize, clearColor);  // drawn at endFrame
        return;
    }
    if (_damage)
        _damage->forget();  // drawn on top of whatever was there: nothing to build on
    startFrame(nullptr);
}

void Renderer::startFrame(const PixelRect* clip, bool clear) {
    const Rect& viewport = _frame.viewport;
    const Size& designSize = _frame.designSize;
    const Color4B& clearColor = _frame.clearColor;
    clear = clear && _frame.clear;
    _impl->partial = clip != nullptr;
    if (clip)
        _impl->part = *clip;
    _impl->setUpGL();
    _impl->targets.clear();
    _impl->scissors.clear();
    _impl->savedScissors.clear();
    _impl->stencils.clear();
    _impl->writingStencil = false;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const Size& framebuffer = _frame.framebuffer;
    const bool covers = framebuffer.width > 0 && framebuffer.height > 0 && viewport.origin.x <= 0 &&
                        viewport.origin.y <= 0 &&
                        viewport.origin.x + viewport.size.width >= framebuffer.width &&
                        viewport.origin.y + viewport.size.height >= framebuffer.height;
    _impl->targets.push_back({GLuint(bound), viewport, designSize, covers});
    _impl->applyTarget();
    _impl->clipping = false;
    _impl->batchScissored = false;
    _impl->appliedScissored = false;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(clearColor.r / 255.f, clearColor.g / 255.f, clearColor.b / 255.f, clearColor.a / 255.f);
    // The stencil is not cleared here: each clipping level clears its own bit when it begins,
    // so a frame without stencil clipping never touches the stencil buffer.
    if (_impl->partial)
        _impl->applyScissorBox(_impl->partClip());
    if (clear)
        glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    _impl->appliedBlend = BlendFunc{0xffff, 0xffff};
    _impl->appliedProgram = nullptr;
    _impl->appliedTexture = 0;
    _impl->appliedIndexBuffer = 0;
    _impl->attribsReady = false;
}

void Renderer::endFrame() {
    if (_damage && _damage->isRecording()) {
        _lastDamage = _damage->finish();
        const size_t prefix = _damage->stablePrefix();
        if (prefix < _impl->kept.commands)
            _impl->kept.commands = 0;  // what was kept is drawn differently now
        if (_lastDamage.kind == FrameDamage::Kind::Nothing) {
            _lastStats = RenderStats();
            if (s_current == this)
                s_current = nullptr;
            return;
        }
        if (_lastDamage.kind == FrameDamage::Kind::Region) {
            drawInPart(prefix);
        } else {
            _impl->lastPart = PixelRect();
            startFrame(nullptr);
            _damage->replay(*this, _lastDamage);
        }
    }
    flush();
    _impl->disableScissor();
    _impl->partial = false;
    _lastStats = _stats;
    if (s_current == this)
        s_current = nullptr;
}

Renderer::Batch* Renderer::prepareBatch(Texture2D*& texture, const BlendFunc& blend, const Vertex* vertices,
                                        size_t vertexCount, size_t indexCount, Clipped clipped) {
    Impl& d = *_impl;
    if (!texture)
        texture = d.white;
    const bool alphaTest = d.writingStencil && d.alphaThreshold < 1;
    // Most submissions are more of the batch being filled.
    if (texture == d.batchTexture && blend == d.batchBlend && alphaTest == d.batchAlphaTest &&
        clipped == Clipped::Inside && !d.batchScissored && d.vertices.size() + vertexCount <= kMaxVertices &&
        d.batchIndexCount + indexCount <= kMaxIndices)
        return nullptr;
    return changeBatch(texture, blend, alphaTest, vertices, vertexCount, indexCount, clipped);
}

Renderer::Batch* Renderer::changeBatch(Texture2D* texture, const BlendFunc& blend, bool alphaTest,
                                       const Vertex* vertices, size_t vertexCount, size_t indexCount,
                                       Clipped clipped) {
    Impl& d = *_impl;
    // Whether the pending batch's scissor (if any) lets this submission through as it must be.
    bool scissorFits = true;
    if (clipped == Clipped::NeedsScissor)
        scissorFits = d.batchScissored ? d.batchClip.sameBox(d.clip) : d.batchInside(d.clip);
    else if (d.batchScissored)
        scissorFits = d.clipping && d.batchClip.containsBox(d.clip);
    const bool sameState =
        texture == d.batchTexture && blend == d.batchBlend && alphaTest == d.batchAlphaTest;
    if (!sameState || !scissorFits || d.vertices.size() + vertexCount > kMaxVertices ||
        d.batchIndexCount + indexCount > kMaxIndices) {
        if (clipped == Clipped::Inside && d.asideCount > 0) {
            if (Batch* earlier = d.joinable(texture, blend, alphaTest, boundsOf(vertices, vertexCount),
                                            vertexCount, indexCount))
                return earlier;
        }
        d.setAside(_stats);
        if (texture)
            texture->retain();
        safeRelease(d.batchTexture);
        d.batchTexture = texture;
        d.batchBlend = blend;
        d.batchAlphaTest = alphaTest;
    }
    if (clipped == Clipped::NeedsScissor && !d.batchScissored) {
        d.batchScissored = true;
        d.batchClip = d.clip;
    }
    return nullptr;
}

namespace {

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

}  // namespace

void Renderer::drawInPart(size_t prefix) {
    Impl& d = *_impl;
    const PixelRect part = _lastDamage.rect;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    Impl::KeptCopy& kept = d.kept;
    if (kept.commands > 0 && kept.framebuffer != GLuint(bound))
        kept.commands = 0;
    const PixelRect last = std::exchange(d.lastPart, part);
    if (kept.commands > 0 && contains(kept.rect, part)) {
        startFrame(&part, false);
        d.putBack(part);
        ++_stats.drawCalls;
        ++_stats.glDraws;
        _stats.restoredCommands = unsigned(kept.commands);
        _damage->replay(*this, _lastDamage, kept.commands);
        return;
    }
    startFrame(&part);
    // Worth a copy when the rectangle is the last frame's again: a button pulsing in place
    // turns there at its largest. Not while it grows frame by frame (a bar filling, a light
    // passing) or travels with something moving: a copy then would be taken every frame, each
    // costing the rasteriser a flush of its own, and seldom used.
    const bool staysInPlace = part == last;
    if (prefix == 0 || !staysInPlace || d.keepingFailed) {
        _damage->replay(*this, _lastDamage);
        return;
    }
    _damage->replay(*this, _lastDamage, 0, prefix);
    flush();
    d.keep(part, GLuint(bound), prefix);
    _damage->replay(*this, _lastDamage, prefix);
}

void Renderer::stopRecording() {
    startFrame(nullptr);
    _damage->abandon(*this);
    _lastDamage = FrameDamage();
}

namespace {
// A picture kept on a shared page is drawn from the page, at its place there.
void toPage(const Texture2D& picture, Vertex& v) {
    v.u = v.u * picture.pageScaleU() + picture.pageOffsetU();
    v.v = v.v * picture.pageScaleV() + picture.pageOffsetV();
}
}  // namespace

void Renderer::submitQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend,
                           ShaderKind shader) {
    if (texture && texture->getPage()) {
        std::vector<Quad>& moved = _impl->pageQuads;
        moved.assign(quads, quads + count);
        for (Quad& q : moved)
            for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr})
                toPage(*texture, *v);
        submitQuads(texture->getPage(), moved.data(), moved.size(), blend, shader);
        return;
    }
    if (_damage && _damage->isRecording()) {
        _damage->addQuads(texture, quads, count, blend, shader);
        return;
    }
    Impl& d = *_impl;
    _stats.quads += unsigned(count);
    _stats.triangles += unsigned(count * 2);
    if (d.clipping) {
        submitClippedQuads(texture, quads, count, blend);
        return;
    }
    for (size_t i = 0; i < count; ++i)
        appendQuad(quads[i], prepareBatch(texture, blend, &quads[i].bl, 4, 6, Clipped::Inside));
}

void Renderer::submitClippedQuads(Texture2D* texture, const Quad* quads, size_t count,
                                  const BlendFunc& blend) {
    Impl& d = *_impl;
    for (size_t i = 0; i < count; ++i) {
        Quad quad = quads[i];
        const QuadClip cut = clipQuad(quad, d.clip.world);
        if (cut == QuadClip::Outside)
            continue;
        appendQuad(quad, prepareBatch(texture, blend, &quad.bl, 4, 6,
                                      cut == QuadClip::Uncut ? Clipped::NeedsScissor : Clipped::Inside));
    }
}

void Renderer::appendQuad(const Quad& quad, Batch* earlier) {
    if (earlier) {
        appendQuadToEarlier(quad, *earlier);
        return;
    }
    Impl& d = *_impl;
    const auto base = uint16_t(d.vertices.size());
    d.vertices.insert(d.vertices.end(), &quad.bl, &quad.bl + 4);
    if (!d.batchQuadsOnly)
        d.appendQuadIndices(base);
    d.batchIndexCount += 6;
}

void Renderer::appendQuadToEarlier(const Quad& quad, Batch& earlier) {
    _impl->exchange(earlier);
    appendQuad(quad, nullptr);
    _impl->exchange(earlier);
}

void Renderer::submitTriangles(Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                               const uint16_t* indices, size_t indexCount, const BlendFunc& blend,
                               ShaderKind shader) {
    Impl& d = *_impl;
    if (texture && texture->getPage()) {
        d.pageVertices.assign(vertices, vertices + vertexCount);
        for (Vertex& v : d.pageVertices)
            toPage(*texture, v);
        submitTriangles(texture->getPage(), d.pageVertices.data(), vertexCount, indices, indexCount, blend,
                        shader);
        return;
    }
    indexCount -= indexCount % 3;  // a partial triangle would shift every later one of the batch
    if (vertexCount == 0 || indexCount == 0)
        return;
    if (vertexCount > kMaxVertices || indexCount > kMaxIndices) {
        log("Renderer::submitTriangles: %zu vertices, %zu indices is more than one batch holds; skipped",
            vertexCount, indexCount);
        return;
    }
    if (_damage && _damage->isRecording()) {
        _damage->addTriangles(texture, vertices, vertexCount, indices, indexCount, blend, shader);
        return;
    }
    Clipped clipped = Clipped::Inside;
    if (d.clipping) {
        const ClipBox bounds = boundsOf(vertices, vertexCount);
        const ClipBox& box = d.clip.world;
        if (bounds.x1 <= box.x0 || bounds.x0 >= box.x1 || bounds.y1 <= box.y0 || bounds.y0 >= box.y1)
            return;
        if (!box.contains(bounds))
            clipped = Clipped::NeedsScissor;
    }
    Batch* earlier = prepareBatch(texture, blend, vertices, vertexCount, indexCount, clipped);
    if (earlier)
        d.exchange(*earlier);
    if (d.batchQuadsOnly) {
        // The quads so far get their indices written out, since this batch uploads its own.
        for (size_t base = 0; base < d.vertices.size(); base += 4)
            d.appendQuadIndices(uint16_t(base));
        d.batchQuadsOnly = false;
    }
    const auto base = uint16_t(d.vertices.size());
    d.vertices.insert(d.vertices.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i)
        d.indices.push_back(uint16_t(base + std::min<size_t>(indices[i], vertexCount - 1)));
    d.batchIndexCount += indexCount;
    if (earlier)
        d.exchange(*earlier);
    _stats.triangles += unsigned(indexCount / 3);
}

void Renderer::flush() {
    if (_damage && _damage->isRecording())
        return;
    _impl->issueAll(_stats);
}

void Renderer::pushScissor(const Rect& worldRect) {
    if (_damage && _damage->isRecording()) {
        _damage->pushScissor(worldRect);
        return;
    }
    Impl& d = *_impl;
    if (d.targets.empty())
        return;
    Rect r = d.worldToPixels(worldRect);
    if (!d.scissors.empty()) {
        const Rect& outer = d.scissors.back();
        float x0 = std::max(r.getMinX(), outer.getMinX()), y0 = std::max(r.getMinY(), outer.getMinY());
        float x1 = std::min(r.getMaxX(), outer.getMaxX()), y1 = std::min(r.getMaxY(), outer.getMaxY());
        r = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    d.scissors.push_back(r);
    d.updateClip();
}

void Renderer::popScissor() {
    if (_damage && _damage->isRecording()) {
        _damage->popScissor();
        return;
    }
    Impl& d = *_impl;
    if (d.scissors.empty())
        return;
    d.scissors.pop_back();
    d.updateClip();
}

void Renderer::beginStencil(float alphaThreshold, bool inverted) {
    if (_damage && _damage->isRecording()) {
        _damage->beginStencil(alphaThreshold, inverted);
        return;
    }
    Impl& d = *_impl;
    if (d.targets.empty())
        return;
    flush();
    if (d.stencils.size() >= 8) {
        log("Renderer::beginStencil: more than 8 nested stencils; clipping ignored");
        d.stencils.push_back({alphaThreshold, inverted});  // keeps push/pop balanced
        d.writingStencil = true;
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        return;
    }
    GLuint bit = 1u << d.stencils.size();
    d.stencils.push_back({alphaThreshold, inverted});
    ++_stats.stencilLevels;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    // Inside the stencil the bit ends up 1 either way: normal stencils write 1 over 0, inverted
    // ones write 0 over 1. The content test then checks every level's bit for 1.
    glClearStencil(inverted ? 0xFF : 0);
    // The whole bit, not only inside a scissor: what is outside was left by an earlier frame.
    // (A frame drawn in part clears its bit inside the part: nothing is drawn outside it.)
    if (d.partial)
        d.applyScissorBox(d.partClip());
    else
        d.disableScissor();
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_NEVER, inverted ? 0 : GLint(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    d.writingStencil = true;
    d.alphaThreshold = alphaThreshold;
}

void Renderer::beginStencilContent() {
    if (_damage && _damage->isRecording()) {
        _damage->beginStencilContent();
        return;
    }
    Impl& d = *_impl;
    if (d.stencils.empty())
        return;
    flush();
    d.writingStencil = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (d.stencils.size() > 8)
        return;
    d.applyStencilContent();
}

void Renderer::endStencil() {
    if (_damage && _damage->isRecording()) {
        _damage->endStencil();
        return;
    }
    Impl& d = *_impl;
    if (d.stencils.empty())
        return;
    flush();
    d.stencils.pop_back();
    d.writingStencil = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (d.stencils.size() <= 8)
        d.applyStencilContent();
}

void Renderer::pushTarget(unsigned framebuffer, const Size& pixels, const Size& worldSize) {
    if (_damage && _damage->isRecording())
        stopRecording();  // the target's own GL runs now, in order with the frame's
    Impl& d = *_impl;
    flush();
    d.targets.push_back({framebuffer, Rect(0, 0, pixels.width, pixels.height), worldSize, true});
    d.savedScissors.push_back(std::move(d.scissors));
    d.scissors.clear();
    d.applyTarget();
    d.updateClip();
    d.disableScissor();  // the target's own GL (a clear) sees no scissor
}

void Renderer::popTarget() {
    Impl& d = *_impl;
    if (d.targets.size() <= 1)
        return;
    flush();
    d.targets.pop_back();
    d.scissors = std::move(d.savedScissors.back());
    d.savedScissors.pop_back();
    d.applyTarget();
    d.updateClip();
    d.disableScissor();
}

Color4B Renderer::quadColor(const Color3B& color, uint8_t opacity, bool premultiplied) {
    if (!premultiplied)
        return Color4B(color, opacity);
    auto mul = [opacity](uint8_t c) { return uint8_t((unsigned(c) * opacity + 127) / 255); };
    return Color4B(mul(color.r), mul(color.g), mul(color.b), opacity);
}

void Renderer::setQuadPositions(Quad& quad, const AffineTransform& t, const Rect& rect) {
    Vec2 bl = t.apply(Vec2(rect.getMinX(), rect.getMinY()));
    Vec2 br = t.apply(Vec2(rect.getMaxX(), rect.getMinY()));
    Vec2 tl = t.apply(Vec2(rect.getMinX(), rect.getMaxY()));
    Vec2 tr = t.apply(Vec2(rect.getMaxX(), rect.getMaxY()));
    quad.bl.x = bl.x, quad.bl.y = bl.y;
    quad.br.x = br.x, quad.br.y = br.y;
    quad.tl.x = tl.x, quad.tl.y = tl.y;
    quad.tr.x = tr.x, quad.tr.y = tr.y;
}

}  // namespace eng
