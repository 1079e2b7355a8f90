#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture2D;

// Records one frame's drawing (geometry with the state it is drawn in, clipping), compares it
// with the frame recorded before, and replays it into a renderer.
//
// A pixel outside the damage shows exactly what it showed: the frames' commands are aligned in
// order, equal commands (same vertices, texture and its contents, blend, clip state) paired, and
// every unpaired command damages the pixels it can touch (its vertices' bounds, widened by a
// pixel and cut by its scissor). A stencil level's begin clears the whole frame's bit, so an
// unpaired stencil command damages everything. Textures of the recorded frames are retained, so
// a texture freed and another made at its address cannot pass for it.
//
// Content drawn inside a stencil level that clips and is not inverted shows only where that
// level's stencil geometry wrote its bit, so it can touch no pixel outside the bounds of that
// geometry (a light sweeping across a button damages the button, not the sweep's whole sprite).
// A content pixel passes only where every open level's bit is set, so the bounds of all such
// open levels cut it. An inverted level, or one nested too deep to clip, cuts nothing. Where the
// stencil itself changes, its unpaired geometry damages the pixels it covered and covers.
//
// A stencil level that shows nothing where the frame is drawn (no content inside it reaches the
// drawn pixels, or nothing of its stencil does and it is not inverted) is not replayed at all:
// no stencil clear, no stencil write, no batch. Its content would have left every pixel as it
// was, and every level clears its own bit when it begins, so no later level depends on it.
// (Levels begun inside another level's stencil, and the level around them, are replayed as
// recorded.)
class DamageTracker {
public:
    DamageTracker() = default;
    ~DamageTracker();
    DamageTracker(const DamageTracker&) = delete;
    DamageTracker& operator=(const DamageTracker&) = delete;

    // A frame into `viewport` (pixels) showing (0, 0)-(design), cleared to `clearColor`.
    void begin(const Rect& viewport, const Size& design, const Color4B& clearColor);
    void addQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend,
                  ShaderKind shader);
    void addTriangles(Texture2D* texture, const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                      size_t indexCount, const BlendFunc& blend, ShaderKind shader);
    void pushScissor(const Rect& worldRect);
    void popScissor();
    void beginStencil(float alphaThreshold, bool inverted);
    void beginStencilContent();
    void endStencil();
    bool isRecording() const { return _recording; }

    // Compares the recorded frame with the one before; the recorded frame becomes the one the
    // next frame is compared with. Damage above `wholeShare` of the viewport counts as Whole.
    FrameDamage finish(double wholeShare = 0.5);
    // Submits the frame just finished to `renderer` (between its beginFrame and endFrame),
    // leaving out geometry outside what `damage` draws: its commands from `from` up to `to`.
    void replay(Renderer& renderer, const FrameDamage& damage, size_t from = 0, size_t to = SIZE_MAX);
    // How many of the first commands of the frame just finished are the same as the frame
    // before's first ones, ending where no scissor or stencil level is open (0 when the frames
    // could not be compared). While every frame keeps such a prefix of at least N commands,
    // the picture the clear and its first N commands leave is the same frame after frame.
    size_t stablePrefix() const { return _stablePrefix; }
    // Submits what was recorded of this frame so far, which is then drawn another way to its end
    // (a render target inside the frame): the next frame is Whole.
    void abandon(Renderer& renderer);
    // The picture on screen is no longer what was recorded (first frame, lost context, resize,
    // expose, a frame drawn some other way): the next frame is Whole.
    void forget();

private:
    enum class Op : uint8_t {
        Quads,
        Triangles,
        PushScissor,
        PopScissor,
        BeginStencil,
        StencilContent,
        EndStencil
    };
    struct Command {
        explicit Command(Op o) : op(o) {}
        Op op;
        Texture2D* texture = nullptr;
        uint32_t textureVersion = 0;
        BlendFunc blend;
        ShaderKind shader = ShaderKind::TextureColor;
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstIndex = 0, indexCount = 0;
        Rect worldRect;         // PushScissor
        float threshold = 1;    // BeginStencil
        bool inverted = false;  // BeginStencil
        PixelRect scissor;      // the scissor in force (the viewport when none)
        uint32_t stencilState = 0;
        PixelRect bounds;  // the pixels it can touch
        uint64_t hash = 0;
    };
    struct Frame {
        bool valid = false;
        Rect viewport;
        Size design;
        Color4B clearColor;
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };

    void add(Command c);
    void replayFrame(const Frame& frame, Renderer& renderer, const PixelRect* clip, size_t from = 0,
                     size_t to = SIZE_MAX);
    // The longest prefix of `frame`'s first `paired` commands after which no level is open.
    static size_t closedPrefix(const Frame& frame, size_t paired);
    // Fills _skipTo for `frame` drawn inside `clip` (everywhere when null).
    void findLevelsShowingNothing(const Frame& frame, const PixelRect* clip);
    PixelRect boundsOf(const Vertex* vertices, size_t count) const;
    bool same(const Command& a, const Frame& fa, const Command& b, const Frame& fb) const;
    static void releaseTextures(Frame& frame);

    bool _recording = false;
    size_t _stablePrefix = 0;
    Frame _previous;
    Frame _current;
    PixelRect _viewportPixels;
    std::vector<Rect> _scissors;  // pixels, as the renderer intersects them
    // Depth, whether the top level is being written, its threshold and inversion.
    struct StencilLevel {
        float threshold;
        bool inverted;
        PixelRect written;  // the bounds of the geometry written into its stencil so far
    };
    // The pixels content drawn now can show in: the viewport cut by every open level that clips.
    PixelRect contentArea() const;
    std::vector<StencilLevel> _stencils;
    bool _writingStencil = false;
    std::vector<bool> _previousPaired;
    std::vector<bool> _currentPaired;
    // For a BeginStencil command whose level shows nothing, the index of its EndStencil; 0 for
    // every other command. It and the open levels are kept, so a frame allocates nothing.
    std::vector<uint32_t> _skipTo;
    struct OpenLevel {
        uint32_t begin;
        uint32_t scissorDepth;
        bool inContent = false;
        bool stencilReaches = false;  // some stencil geometry reaches the drawn pixels
        bool contentReaches = false;  // some content does
        bool keep = false;            // a level begins inside its stencil: drawn as recorded
    };
    std::vector<OpenLevel> _openLevels;
};

}  // namespace eng
