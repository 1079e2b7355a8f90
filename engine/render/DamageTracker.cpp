/*
 * Records a frame's draw commands with copies of their geometry, compares them with the frame
 * before, and reports what part of the viewport must be drawn again. begin opens the recording,
 * the drawing calls append commands through add, and finish pairs equal commands, unites the
 * bounds of the rest and makes the recording the previous frame. replay sends that frame on to a
 * renderer, so it follows finish; abandon sends an unfinished one. Every stored command holds a
 * reference to its texture, if it has one, until its frame is released.
 */
#include "engine/render/DamageTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture2D.h"

namespace eng {
namespace {

// How far the alignment looks ahead for the next pair after commands that differ.
constexpr size_t kLookAhead = 16;

// The renderer's deepest stencil level that clips; deeper ones are drawn unclipped.
constexpr size_t kStencilLevels = 8;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Takes four bytes at a time, then the rest singly: 10 bytes make two words and two single steps.
// memcpy reads the words without asking for alignment.
uint64_t hashBytes(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 4 <= bytes; i += 4) {
        uint32_t word;
        std::memcpy(&word, p + i, 4);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < bytes; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// Equal positions, colour and texture coordinates draw the same (vertices with NaNs never
// compare equal and count as changed).
bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.color == b.color && a.u == b.u && a.v == b.v;
}

PixelRect roundRect(const Rect& r) {
    return {int(std::lround(r.getMinX())), int(std::lround(r.getMinY())), int(std::lround(r.getMaxX())),
            int(std::lround(r.getMaxY()))};
}

}  // namespace

void PixelRect::unite(const PixelRect& o) {
    // An empty rectangle covers nothing, but its coordinates would still stretch the union.
    if (o.empty())
        return;
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

PixelRect PixelRect::intersection(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.empty())
        return {};
    return r;
}

DamageTracker::~DamageTracker() {
    releaseTextures(_previous);
    releaseTextures(_current);
}

// Gives back the one reference add took for each textured command and empties the lists. The valid
// flag is left to the callers.
void DamageTracker::releaseTextures(Frame& frame) {
    for (const Command& c : frame.commands) {
        if (c.texture)
            c.texture->release();
    }
    frame.commands.clear();
    frame.vertices.clear();
    frame.indices.clear();
}

void DamageTracker::begin(const Rect& viewport, const Size& design, const Color4B& clearColor) {
    releaseTextures(_current);
    _current.valid = true;
    _current.viewport = viewport;
    _current.design = design;
    _current.clearColor = clearColor;
    _viewportPixels = {int(std::floor(viewport.getMinX())), int(std::floor(viewport.getMinY())),
                       int(std::ceil(viewport.getMaxX())), int(std::ceil(viewport.getMaxY()))};
    _scissors.clear();
    _stencils.clear();
    _writingStencil = false;
    _recording = true;
}

// Maps design coordinates to viewport pixels: with 100 design units on 200 pixels starting at 10,
// x from 20 to 30 becomes 50 to 70, and 49 to 71 with the margin.
PixelRect DamageTracker::boundsOf(const Vertex* vertices, size_t count) const {
    if (count == 0)
        return {};
    float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].x), maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y), maxY = std::max(maxY, vertices[i].y);
    }
    const Rect& vp = _current.viewport;
    const float sx = vp.size.width / _current.design.width, sy = vp.size.height / _current.design.height;
    const double x0 = vp.origin.x + double(minX) * sx, x1 = vp.origin.x + double(maxX) * sx;
    const double y0 = vp.origin.y + double(minY) * sy, y1 = vp.origin.y + double(maxY) * sy;
    // A result that isn't finite, as from a design width of 0, counts as the whole viewport: too
    // much is redrawn, not too little.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return _viewportPixels;
    // A pixel more on every side than the vertices reach: rasterising and filtering stay inside.
    auto clamp = [](double v) { return int(std::clamp(v, -1e6, 1e6)); };
    return PixelRect{clamp(std::floor(x0)) - 1, clamp(std::floor(y0)) - 1, clamp(std::ceil(x1)) + 1,
                     clamp(std::ceil(y1)) + 1}
        .intersection(_viewportPixels);
}

// Completes a command with the current scissor, stencil state, bounds and hash, then stores it.
// Its vertices and indices must already be in _current, since bounds and hash are read from there.
void DamageTracker::add(Command c) {
    c.scissor =
        _scissors.empty() ? _viewportPixels : roundRect(_scissors.back()).intersection(_viewportPixels);
    // Depth in the low bits, plus a flag while the mask is written: 0x102 means writing the mask
    // at depth 2.
    c.stencilState = uint32_t(_stencils.size()) | (_writingStencil ? 0x100u : 0u);
    if (c.op == Op::Quads || c.op == Op::Triangles) {
        c.bounds = boundsOf(_current.vertices.data() + c.firstVertex, c.vertexCount).intersection(c.scissor);
        // Mask draws widen the area their level lets through; content draws are cut to that area.
        // A mask over 10..50 cuts content over 0..100 to 10..50.
        if (_writingStencil && !_stencils.empty())
            _stencils.back().written.unite(c.bounds);
        else if (!_stencils.empty())
            c.bounds = c.bounds.intersection(contentArea());
    }
    // Buffer offsets stay out of the hash, so a command still matches after others were added
    // before it. A scissor push's own rectangle stays out too; a change of its pixels shows in the
    // scissor of the commands inside.
    uint64_t h = mix(uint64_t(c.op), reinterpret_cast<uintptr_t>(c.texture));
    h = mix(h, c.textureVersion);
    h = mix(h, uint64_t(c.blend.src) << 32 | c.blend.dst);
    h = mix(h, uint64_t(c.shader));
    h = mix(h, uint64_t(uint32_t(c.scissor.x0)) << 32 | uint32_t(c.scissor.y0));
    h = mix(h, uint64_t(uint32_t(c.scissor.x1)) << 32 | uint32_t(c.scissor.y1));
    h = mix(h, c.stencilState);
    h = mix(h, uint64_t(floatBits(c.threshold)) << 1 | uint64_t(c.inverted));
    h = mix(h, uint64_t(c.vertexCount) << 32 | c.indexCount);
    h = hashBytes(h, _current.vertices.data() + c.firstVertex, c.vertexCount * sizeof(Vertex));
    h = hashBytes(h, _current.indices.data() + c.firstIndex, c.indexCount * sizeof(uint16_t));
    c.hash = h;
    // The reference keeps the texture alive for replay, and keeps its address from going to a new
    // texture while commands are compared by pointer.
    if (c.texture)
        c.texture->retain();
    _current.commands.push_back(c);
}

PixelRect DamageTracker::contentArea() const {
    PixelRect area = _viewportPixels;
    // Only the first levels have a bit of their own (Renderer::beginStencil).
    const size_t clipping = std::min(_stencils.size(), kStencilLevels);
    // An inverted level shows what lies outside its mask, so the mask's bounds can't limit it.
    for (size_t i = 0; i < clipping; ++i) {
        if (!_stencils[i].inverted)
            area = area.intersection(_stencils[i].written);
    }
    return area;
}

void DamageTracker::addQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend,
                             ShaderKind shader) {
    // One command per quad: a sprite that moves damages its own bounds, not its batch's.
    for (size_t i = 0; i < count; ++i) {
        Command c(Op::Quads);
        c.texture = texture;
        // The version tells apart two contents of one texture, whose pointer stays the same.
        c.textureVersion = texture ? texture->getContentVersion() : 0;
        c.blend = blend;
        c.shader = shader;
        c.firstVertex = uint32_t(_current.vertices.size());
        c.vertexCount = 4;
        c.firstIndex = uint32_t(_current.indices.size());
        // Copies four consecutive vertices from bl on; replay casts them back to a Quad, so the
        // two layouts must agree.
        _current.vertices.insert(_current.vertices.end(), &quads[i].bl, &quads[i].bl + 4);
        add(c);
    }
}

void DamageTracker::addTriangles(Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                                 const uint16_t* indices, size_t indexCount, const BlendFunc& blend,
                                 ShaderKind shader) {
    Command c(Op::Triangles);
    c.texture = texture;
    c.textureVersion = texture ? texture->getContentVersion() : 0;
    c.blend = blend;
    c.shader = shader;
    c.firstVertex = uint32_t(_current.vertices.size());
    c.vertexCount = uint32_t(vertexCount);
    c.firstIndex = uint32_t(_current.indices.size());
    c.indexCount = uint32_t(indexCount);
    _current.vertices.insert(_current.vertices.end(), vertices, vertices + vertexCount);
    _current.indices.insert(_current.indices.end(), indices, indices + indexCount);
    add(c);
}

void DamageTracker::pushScissor(const Rect& worldRect) {
    Command c(Op::PushScissor);
    c.worldRect = worldRect;
    // Recorded before the stack grows, and the pop after it shrinks, so both carry the outer
    // scissor.
    add(c);
    // The renderer's arithmetic: world to pixels, then the intersection with the outer one.
    const Rect& vp = _current.viewport;
    const float sx = vp.size.width / _current.design.width, sy = vp.size.height / _current.design.height;
    Rect r(vp.origin.x + worldRect.origin.x * sx, vp.origin.y + worldRect.origin.y * sy,
           worldRect.size.width * sx, worldRect.size.height * sy);
    // The stack keeps unrounded floats; rounding happens in add. Without an overlap the size is
    // held at 0 instead of going negative.
    if (!_scissors.empty()) {
        const Rect& outer = _scissors.back();
        float x0 = std::max(r.getMinX(), outer.getMinX()), y0 = std::max(r.getMinY(), outer.getMinY());
        float x1 = std::min(r.getMaxX(), outer.getMaxX()), y1 = std::min(r.getMaxY(), outer.getMaxY());
        r = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    _scissors.push_back(r);
}

void DamageTracker::popScissor() {
    if (_scissors.empty())
        return;
    _scissors.pop_back();
    add(Command(Op::PopScissor));
}

void DamageTracker::beginStencil(float alphaThreshold, bool inverted) {
    Command c(Op::BeginStencil);
    c.threshold = alphaThreshold;
    c.inverted = inverted;
    add(c);
    // A level begun inside another's stencil: what reaches the outer bit then (the renderer
    // writes it from the inner level's content when that level is too deep to clip) is not
    // followed, so the outer level cuts nothing.
    if (_writingStencil && !_stencils.empty())
        _stencils.back().written = _viewportPixels;
    // The mask area starts empty and grows with the mask's draws, so content of a clipping,
    // non-inverted level whose mask drew nothing gets empty bounds.
    _stencils.push_back({alphaThreshold, inverted, PixelRect()});
    _writingStencil = true;
}

void DamageTracker::beginStencilContent() {
    if (_stencils.empty())
        return;
    _writingStencil = false;
    add(Command(Op::StencilContent));
}

void DamageTracker::endStencil() {
    if (_stencils.empty())
        return;
    _stencils.pop_back();
    _writingStencil = false;
    add(Command(Op::EndStencil));
}

bool DamageTracker::same(const Command& a, const Frame& fa, const Command& b, const Frame& fb) const {
    // The hash is the quick test; the full comparison after it keeps two different commands with
    // one hash from passing as equal.
    if (a.hash != b.hash || a.op != b.op || a.texture != b.texture || a.textureVersion != b.textureVersion ||
        a.blend != b.blend || a.shader != b.shader || !(a.scissor == b.scissor) ||
        a.stencilState != b.stencilState || floatBits(a.threshold) != floatBits(b.threshold) ||
        a.inverted != b.inverted || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
        return false;
    return std::equal(fa.vertices.data() + a.firstVertex, fa.vertices.data() + a.firstVertex + a.vertexCount,
                      fb.vertices.data() + b.firstVertex, sameVertex) &&
           std::equal(fa.indices.data() + a.firstIndex, fa.indices.data() + a.firstIndex + a.indexCount,
                      fb.indices.data() + b.firstIndex);
}

// Whatever finds no equal partner in the other frame, in order, is damage. wholeShare is the
// largest share of the viewport still reported as a region: at 0.5 a 200 by 100 viewport allows
// 10000 pixels.
FrameDamage DamageTracker::finish(double wholeShare) {
    _recording = false;
    FrameDamage damage;
    const Frame& old = _previous;
    const Frame& now = _current;
    // A new viewport, design size or clear colour can change pixels that no command covers, so
    // pairing would miss them.
    const bool comparable = old.valid && old.viewport.equals(now.viewport) && old.design == now.design &&
                            old.clearColor == now.clearColor;
    _stablePrefix = 0;
    if (comparable) {
        const size_t n = old.commands.size(), m = now.commands.size();
        _previousPaired.assign(n, false);
        _currentPaired.assign(m, false);
        size_t i = 0, j = 0;
        while (i < n && j < m && same(old.commands[i], old, now.commands[j], now)) {
            _previousPaired[i++] = true;
            _currentPaired[j++] = true;
        }
        // Cut back to a point where no scissor or stencil level is open, so a replay may be split
        // there.
        _stablePrefix = closedPrefix(now, j);
        while (i < n && j < m) {
            if (same(old.commands[i], old, now.commands[j], now)) {
                _previousPaired[i++] = true;
                _currentPaired[j++] = true;
                continue;
            }
            // The nearest pair ahead (fewest commands skipped in both frames together).
            bool found = false;
            // d is the number of commands skipped in both frames together. Old A B C against new A
            // X B C stops at B and X; d = 1 skips X, the next round pairs B, and X alone is
            // damage.
            for (size_t d = 1; d <= kLookAhead && !found; ++d) {
                for (size_t a = 0; a <= d; ++a) {
                    const size_t b = d - a;
                    if (i + a < n && j + b < m && same(old.commands[i + a], old, now.commands[j + b], now)) {
                        i += a, j += b;
                        found = true;
                        break;
                    }
                }
            }
            if (!found)
                ++i, ++j;
        }
        bool whole = false;
        PixelRect rect;
        auto unpaired = [&](const Command& c) {
            // These have no bounds of their own, yet a new threshold or inversion can change all
            // the content of the level.
            if (c.op == Op::BeginStencil || c.op == Op::StencilContent || c.op == Op::EndStencil)
                whole = true;
            rect.unite(c.bounds);
        };
        // Both frames count: the old bounds are where something vanished, the new where it
        // appeared. A sprite moving from x 10..20 to 30..40 damages 10..40.
        for (size_t k = 0; k < n; ++k) {
            if (!_previousPaired[k])
                unpaired(old.commands[k]);
        }
        for (size_t k = 0; k < m; ++k) {
            if (!_currentPaired[k])
                unpaired(now.commands[k]);
        }
        rect = rect.intersection(_viewportPixels);
        if (!whole && rect.empty()) {
            damage.kind = FrameDamage::Kind::Nothing;
        } else if (!whole && double(rect.area()) <= wholeShare * double(_viewportPixels.area())) {
            damage.kind = FrameDamage::Kind::Region;
            damage.rect = rect;
        }
    }
    if (damage.kind == FrameDamage::Kind::Whole)
        damage.rect = _viewportPixels;
    // From the swap on, old and now name the other frame, as they refer to the members. _current
    // gets the emptied lists, whose storage the next recording can reuse.
    releaseTextures(_previous);
    std::swap(_previous, _current);
    _current.valid = false;
    return damage;
}

// For push scissor, quad, pop, begin stencil, quad it returns 3: the level opened after the pop is
// still open at the end.
size_t DamageTracker::closedPrefix(const Frame& frame, size_t paired) {
    size_t closed = 0;
    int open = 0;
    for (size_t k = 0; k < paired; ++k) {
        switch (frame.commands[k].op) {
            case Op::PushScissor:
            case Op::BeginStencil:
                ++open;
                break;
            case Op::PopScissor:
            case Op::EndStencil:
                --open;
                break;
            case Op::Quads:
            case Op::Triangles:
            case Op::StencilContent:
                break;
        }
        if (open == 0)
            closed = k + 1;
    }
    return closed;
}

namespace {

// Whether a recorded draw is submitted when the frame is drawn inside `clip`: geometry that
// cannot touch a pixel being drawn is left out (for the GL, every draw costs its vertices,
// clipping and binning even where the scissor rejects it all).
bool reaches(const PixelRect& bounds, const PixelRect* clip) {
    return !bounds.empty() && (!clip || !bounds.intersection(*clip).empty());
}

}  // namespace

// Sets _skipTo at a stencil level's begin to the index of its end when the level can be left out.
// 0 means draw it, and is never an end's index, as an end comes after its begin.
void DamageTracker::findLevelsShowingNothing(const Frame& frame, const PixelRect* clip) {
    const size_t n = frame.commands.size();
    _skipTo.assign(n, 0);
    _openLevels.clear();
    uint32_t scissorDepth = 0;
    for (size_t k = 0; k < n; ++k) {
        const Command& c = frame.commands[k];
        switch (c.op) {
            case Op::Quads:
            case Op::Triangles:
                if (!_openLevels.empty() && reaches(c.bounds, clip)) {
                    OpenLevel& level = _openLevels.back();
                    (level.inContent ? level.contentReaches : level.stencilReaches) = true;
                }
                break;
            case Op::PushScissor:
                ++scissorDepth;
                break;
            case Op::PopScissor:
                --scissorDepth;
                break;
            case Op::BeginStencil: {
                // A level inside another's stencil writes colour in its content; such nesting
                // is left exactly as recorded, both levels.
                const bool inStencil = !_openLevels.empty() && !_openLevels.back().inContent;
                if (inStencil)
                    _openLevels.back().keep = true;
                _openLevels.push_back({uint32_t(k), scissorDepth});
                _openLevels.back().keep = inStencil;
                break;
            }
            case Op::StencilContent:
                if (!_openLevels.empty())
                    _openLevels.back().inContent = true;
                break;
            case Op::EndStencil: {
                if (_openLevels.empty())
                    break;
                const OpenLevel level = _openLevels.back();
                _openLevels.pop_back();
                // After the pop the stack's size is this level's own depth from 0, so depths 0 to
                // 7 clip.
                const bool clips = _openLevels.size() < kStencilLevels;
                const bool inverted = frame.commands[level.begin].inverted;
                // Content that reaches nothing shows nothing, and neither does content behind an
                // empty mask, unless the level is inverted or too deep to clip, where it shows
                // without one.
                const bool showsNothing =
                    !level.contentReaches || (clips && !inverted && !level.stencilReaches);
                // A different scissor depth means a push or pop crosses the level's edge; skipping
                // it would unbalance the renderer's scissors.
                if (showsNothing && !level.keep && level.scissorDepth == scissorDepth) {
                    _skipTo[level.begin] = uint32_t(k);
                } else if (!_openLevels.empty()) {
                    // A level that stays counts as a draw when the outer level is decided.
                    OpenLevel& outer = _openLevels.back();
                    (outer.inContent ? outer.contentReaches : outer.stencilReaches) = true;
                }
                break;
            }
        }
    }
}

void DamageTracker::replayFrame(const Frame& frame, Renderer& renderer, const PixelRect* clip, size_t from,
                                size_t to) {
    // Looks at the whole frame even for a partial range, as a level's end may lie past it.
    findLevelsShowingNothing(frame, clip);
    const size_t n = std::min(frame.commands.size(), to);
    for (size_t k = from; k < n; ++k) {
        const Command& c = frame.commands[k];
        const bool geometry = c.op == Op::Quads || c.op == Op::Triangles;
        // Only geometry is dropped by bounds; scissor and stencil commands outside a skipped level
        // must go through to stay in pairs.
        if (geometry && !reaches(c.bounds, clip))
            continue;
        switch (c.op) {
            case Op::Quads:
                renderer.submitQuads(c.texture,
                                     reinterpret_cast<const Quad*>(frame.vertices.data() + c.firstVertex),
                                     c.vertexCount / 4, c.blend, c.shader);
                break;
            case Op::Triangles:
                renderer.submitTriangles(c.texture, frame.vertices.data() + c.firstVertex, c.vertexCount,
                                         frame.indices.data() + c.firstIndex, c.indexCount, c.blend,
                                         c.shader);
                break;
            case Op::PushScissor:
                renderer.pushScissor(c.worldRect);
                break;
            case Op::PopScissor:
                renderer.popScissor();
                break;
            case Op::BeginStencil:
                if (_skipTo[k] != 0) {
                    k = _skipTo[k];  // on to the level's end, which is left out too
                    break;
                }
                renderer.beginStencil(c.threshold, c.inverted);
                break;
            case Op::StencilContent:
                renderer.beginStencilContent();
                break;
            case Op::EndStencil:
                renderer.endStencil();
                break;
        }
    }
}

void DamageTracker::replay(Renderer& renderer, const FrameDamage& damage, size_t from, size_t to) {
    // finish has swapped the frames, so the finished one is _previous. The rectangle only picks
    // commands; nothing here limits the renderer to its pixels.
    replayFrame(_previous, renderer, damage.kind == FrameDamage::Kind::Region ? &damage.rect : nullptr, from,
                to);
}

// Sends the recording so far without a clip and drops both frames, so the next finish has nothing
// to compare with. A stencil level still open has no end to skip to and is sent open.
void DamageTracker::abandon(Renderer& renderer) {
    _recording = false;
    replayFrame(_current, renderer, nullptr);
    forget();
}

void DamageTracker::forget() {
    _recording = false;
    _stablePrefix = 0;
    releaseTextures(_previous);
    releaseTextures(_current);
    _previous.valid = false;
    _current.valid = false;
}

}  // namespace eng
