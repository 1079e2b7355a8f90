#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/GLObjects.h"

namespace eng {

class DamageTracker;
class Texture2D;

// GL blend factors (GL enum values: 0 ZERO, 1 ONE, 0x0302 SRC_ALPHA, 0x0303 ONE_MINUS_SRC_ALPHA).
struct BlendFunc {
    uint32_t src = 1;
    uint32_t dst = 0x0303;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA (the default)
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
    static const BlendFunc DISABLE;                  // ONE, ZERO
};

inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x0303};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302, 0x0303};
inline constexpr BlendFunc BlendFunc::ADDITIVE{0x0302, 1};
inline constexpr BlendFunc BlendFunc::DISABLE{1, 0};

// One vertex: position in world (design) units, y up; colour RGBA8; texture coordinates with
// (0, 0) at the top-left of the texture image.
struct Vertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

// Four vertices: bottom-left, bottom-right, top-left, top-right (drawn as two triangles).
struct Quad {
    Vertex bl, br, tl, tr;
};

// What the fragment stage does with the texture.
enum class ShaderKind : uint8_t {
    TextureColor,  // texture * vertex colour
};

// Per-frame counters.
struct RenderStats {
    unsigned drawCalls = 0;  // batches drawn: submissions of one texture, shader, blend drawn together
    unsigned glDraws = 0;    // glDrawElements calls for them (a batch across the target's edge takes a few)
    unsigned quads = 0;      // quads submitted through submitQuad(s)
    unsigned triangles = 0;  // every triangle submitted
    unsigned stencilLevels = 0;  // stencil clipping levels drawn (each clears its bit and writes it)
    // A frame drawn in part: its first commands not drawn again, their pixels put back from a copy
    // (by one draw, counted in drawCalls).
    unsigned restoredCommands = 0;
};

// Draws everything of a frame. Nodes submit geometry from draw(); the renderer batches it:
// consecutive submissions with the same texture, shader and blend function are one draw call
// (a batch with primitives across the target's edge goes to GL as a few glDrawElements, in order).
// A batch ended by another state is set aside rather than drawn, and a later submission of its
// state joins it when nothing submitted since comes near that submission: every pixel drawn
// twice is drawn in the order submitted, so the picture is the same with fewer draws.
// Anything that changes GL state (stencil clipping, render targets, custom GL) flushes them all
// first; rectangle clipping does not (see pushScissor).
//
// Colours are premultiplied for premultiplied textures (use quadColor), straight otherwise.
// A null texture means a plain white one: untextured shapes (LayerColor) batch with it.
class Renderer : public GLObject {
public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer drawing right now (set between beginFrame and endFrame); null otherwise.
    static Renderer* current();
    // Links the renderer's plain program in the current context (from its saved binary where
    // ProgramBinaryCache has a usable one) and draws one quad with it in the common state
    // (premultiplied blending, a linearly filtered RGBA texture), then deletes what else it made.
    // A driver that builds its code on first use (Mesa's GLSL compiler, llvmpipe's LLVM) builds
    // it here, on the calling thread, for this context and the format of its surface: the
    // desktop does it on a worker before its window exists. The program is kept, since llvmpipe
    // keeps the code it built with the program object: give it to adoptWarmedProgram. 0 when the
    // program did not link or GL reported an error (nothing kept).
    static unsigned warmUpDriver();
    // The program warmUpDriver returned, now in the context current on this thread: the next
    // renderer to set up its GL objects uses it as its plain program instead of linking one.
    // 0 forgets one not yet used (its context is going); it is not deleted.
    static void adoptWarmedProgram(unsigned program);

    // Starts a frame into the bound framebuffer: `viewport` in framebuffer pixels, bottom-left
    // origin, showing the world rectangle (0, 0)-(designSize). Clears to `clearColor` unless
    // `clear` is false (drawing on top of what is there). `framebuffer` is the bound framebuffer's
    // size in pixels where the caller knows it: a viewport that covers all of it lets a software
    // rasteriser leave the cutting at its edges to the rasteriser (see Renderer.cpp).
    void beginFrame(const Rect& viewport, const Size& designSize,
                    const Color4B& clearColor = Color4B(0, 0, 0, 255), bool clear = true,
                    const Size& framebuffer = Size());
    // Flushes and closes the frame; the counters of this frame become getLastFrameStats().
    void endFrame();

    void submitQuads(Texture2D* texture, const Quad* quads, size_t count,
                     const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED,
                     ShaderKind shader = ShaderKind::TextureColor);
    void submitQuad(Texture2D* texture, const Quad& quad,
                    const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED,
                    ShaderKind shader = ShaderKind::TextureColor) {
        submitQuads(texture, &quad, 1, blend, shader);
    }
    // Indexed triangles (indices into `vertices`, three per triangle).
    void submitTriangles(Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                         const uint16_t* indices, size_t indexCount,
                         const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED,
                         ShaderKind shader = ShaderKind::TextureColor);
    // Issues every pending batch.
    void flush();

    // Rectangle clipping: `worldRect` in world units, axis-aligned; nested rectangles intersect.
    // Quads that are rectangles along the axes are cut to it on the CPU and stay in the batch;
    // what cannot be cut is drawn under the GL scissor, which then ends the batch around it.
    void pushScissor(const Rect& worldRect);
    void popScissor();

    // Stencil clipping. Between beginStencil and beginStencilContent submissions write the
    // stencil only (fragments with alpha <= alphaThreshold are dropped when it is below 1);
    // until endStencil submissions are drawn only inside the stencil (outside when inverted).
    // Nests up to 8 levels.
    void beginStencil(float alphaThreshold, bool inverted);
    void beginStencilContent();
    void endStencil();

    // Render targets: draws go to `framebuffer` (GL name) of `pixels` size showing the world
    // rectangle (0, 0)-(worldSize) until popTarget restores the previous one.
    void pushTarget(unsigned framebuffer, const Size& pixels, const Size& worldSize);
    void popTarget();

    // Partial redraw, for a target that keeps its picture from frame to frame (a window surface
    // whose back buffer is preserved across swaps). Each frame that clears is then recorded
    // first, compared with the frame before (DamageTracker), and drawn only inside the rectangle
    // that differs, the rest of the picture kept; or not at all when nothing differs; or whole
    // (the first frame, after forgetKeptPicture or a lost context, when most of it changed, or
    // when a render target is drawn inside the frame).
    // When the rectangle stays in place (a pulsing button) and the frame's first commands stay
    // the same (the screen's background under it), what the clear and those commands leave in
    // the rectangle is copied once into a texture and put back by one unblended, unfiltered draw
    // in the frames after, instead of being drawn again.
    void setPartialRedraw(bool on);
    bool isPartialRedraw() const { return _damage != nullptr; }
    // The target's picture is not what this renderer drew last (resized, exposed, drawn by
    // something else): the next frame is drawn whole.
    void forgetKeptPicture();
    // What the last frame drew, with partial redraw (Whole otherwise).
    const FrameDamage& getLastFrameDamage() const { return _lastDamage; }

    // Counters of the frame being drawn and of the last finished one.
    const RenderStats& getFrameStats() const { return _stats; }
    const RenderStats& getLastFrameStats() const { return _lastStats; }

    // The premultiplied vertex colour of a node's displayed colour and opacity.
    static Color4B quadColor(const Color3B& color, uint8_t opacity, bool premultiplied = true);
    // Fills a quad's positions from a node rectangle (0, 0)-(size) under `transform`.
    static void setQuadPositions(Quad& quad, const AffineTransform& transform, const Rect& rect);

private:
    // Shaders and buffers are made again from their sources in a new context.
    void forgetGLObjects() override;
    bool rebuildGLObjects() override;

    // The GL side of beginFrame; with `clip`, everything (the clear too) stays inside it.
    void startFrame(const PixelRect* clip, bool clear = true);
    // The recorded frame drawn inside its damage rectangle; `prefix` is its stable prefix.
    void drawInPart(size_t prefix);
    // A render target inside a recorded frame: what was recorded is drawn now, the rest of the
    // frame straight.
    void stopRecording();

    // What a submission needs of the GL scissor: nothing (no clip, or inside the clip, or cut
    // to it), or the clip's scissor (it reaches outside the clip and could not be cut).
    enum class Clipped : uint8_t { Inside, NeedsScissor };
    // A batch set aside, still to be drawn.
    struct Batch;
    // Where a submission of `vertices` goes: the batch being filled (null), or a batch set aside
    // that it may join. When it can join neither, the batch being filled is set aside (the
    // oldest one set aside is drawn when there is no room) and a new one begins.
    Batch* prepareBatch(Texture2D*& texture, const BlendFunc& blend, const Vertex* vertices,
                        size_t vertexCount, size_t indexCount, Clipped clipped);
    // The rest of prepareBatch, for a submission that is not simply more of the batch being filled.
    Batch* changeBatch(Texture2D* texture, const BlendFunc& blend, bool alphaTest, const Vertex* vertices,
                       size_t vertexCount, size_t indexCount, Clipped clipped);
    void submitClippedQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend);
    void appendQuad(const Quad& quad, Batch* earlier);
    void appendQuadToEarlier(const Quad& quad, Batch& earlier);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    RenderStats _stats;
    RenderStats _lastStats;
    std::unique_ptr<DamageTracker> _damage;
    FrameDamage _lastDamage;
    struct FrameArgs {
        Rect viewport;
        Size designSize;
        Color4B clearColor;
        bool clear = true;
        Size framebuffer;
    } _frame;
};

}  // namespace eng
