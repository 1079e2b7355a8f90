#include "engine/nodes/ProgressTimer.h"

#include "engine/base/Redraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

// A point of the sprite's quad at unit coordinates (s, t), s to the right, t up: position and
// texture coordinates interpolated, so trimmed and rotated frames come out right.
Vertex lerpQuad(const Quad& q, float s, float t) {
    auto mix = [](float a, float b, float f) { return a + (b - a) * f; };
    Vertex v;
    float bx = mix(q.bl.x, q.br.x, s), tx = mix(q.tl.x, q.tr.x, s);
    float by = mix(q.bl.y, q.br.y, s), ty = mix(q.tl.y, q.tr.y, s);
    v.x = mix(bx, tx, t);
    v.y = mix(by, ty, t);
    float bu = mix(q.bl.u, q.br.u, s), tu = mix(q.tl.u, q.tr.u, s);
    float bv = mix(q.bl.v, q.br.v, s), tv = mix(q.tl.v, q.tr.v, s);
    v.u = mix(bu, tu, t);
    v.v = mix(bv, tv, t);
    v.color = q.bl.color;
    return v;
}

// Clockwise angle from straight up, in [0, 2 pi).
float clockwiseAngle(const Vec2& d) {
    float a = std::atan2(d.x, d.y);
    return a < 0 ? a + 2 * float(M_PI) : a;
}

}  // namespace

ProgressTimer::ProgressTimer() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

ProgressTimer::~ProgressTimer() {
    safeRelease(_sprite);
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return makeAutoreleased<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    Redraw::request();
    if (sprite == _sprite)
        return;
    if (sprite)
        sprite->retain();
    safeRelease(_sprite);
    _sprite = sprite;
    setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) {
    Redraw::request();
    _percentage = std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    Redraw::request();
    _midpoint = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    Redraw::request();
    _barChangeRate = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) {
    if (!_sprite || !_sprite->getTexture() || _percentage <= 0 || _displayedOpacity == 0)
        return;
    if (_type == Type::BAR)
        drawBar(renderer, transform);
    else
        drawRadial(renderer, transform);
}

void ProgressTimer::drawBar(Renderer& renderer, const AffineTransform& transform) {
    const float alpha = _percentage / 100.f;
    Quad whole = _sprite->makeQuad(transform);
    // The shown window on each axis: the full length where the rate is 0, alpha of it where it
    // is 1; centred on the midpoint and pushed back inside the sprite.
    float lo[2], hi[2];
    const float mid[2] = {_midpoint.x, _midpoint.y};
    const float rate[2] = {_barChangeRate.x, _barChangeRate.y};
    for (int axis = 0; axis < 2; ++axis) {
        float length = (1 - rate[axis]) + rate[axis] * alpha;
        lo[axis] = mid[axis] - length / 2;
        hi[axis] = mid[axis] + length / 2;
        if (lo[axis] < 0) {
            hi[axis] -= lo[axis];
            lo[axis] = 0;
        }
        if (hi[axis] > 1) {
            lo[axis] -= hi[axis] - 1;
            hi[axis] = 1;
        }
        lo[axis] = std::max(0.f, lo[axis]);
    }
    Quad part;
    part.bl = lerpQuad(whole, lo[0], lo[1]);
    part.br = lerpQuad(whole, hi[0], lo[1]);
    part.tl = lerpQuad(whole, lo[0], hi[1]);
    part.tr = lerpQuad(whole, hi[0], hi[1]);
    const uint8_t opacity = uint8_t(unsigned(whole.bl.color.a) * _displayedOpacity / 255);
    Color4B c = Renderer::quadColor(_sprite->getDisplayedColor(), opacity);
    part.bl.color = part.br.color = part.tl.color = part.tr.color = c;
    renderer.submitQuad(_sprite->getTexture(), part, _sprite->getBlendFunc());
}

void ProgressTimer::drawRadial(Renderer& renderer, const AffineTransform& transform) {
    Quad whole = _sprite->makeQuad(transform);
    const uint8_t opacity = uint8_t(unsigned(whole.bl.color.a) * _displayedOpacity / 255);
    const Color4B color = Renderer::quadColor(_sprite->getDisplayedColor(), opacity);
    if (_percentage >= 100) {
        whole.bl.color = whole.br.color = whole.tl.color = whole.tr.color = color;
        renderer.submitQuad(_sprite->getTexture(), whole, _sprite->getBlendFunc());
        return;
    }
    const float sweep = _percentage / 100.f * 2 * float(M_PI);
    // A counter-clockwise sweep is the mirror image of a clockwise one: work in the mirrored
    // square and mirror the points back.
    auto mirror = [this](const Vec2& p) { return _reverse ? Vec2(1 - p.x, p.y) : p; };
    const Vec2 m = mirror(_midpoint);
    // Where a ray from the midpoint at a clockwise angle from up leaves the unit square.
    auto edgePoint = [&](float angle) {
        Vec2 d(std::sin(angle), std::cos(angle));
        float t = 1e9f;
        if (d.x > 1e-6f)
            t = std::min(t, (1 - m.x) / d.x);
        if (d.x < -1e-6f)
            t = std::min(t, -m.x / d.x);
        if (d.y > 1e-6f)
            t = std::min(t, (1 - m.y) / d.y);
        if (d.y < -1e-6f)
            t = std::min(t, -m.y / d.y);
        return Vec2(std::clamp(m.x + d.x * t, 0.f, 1.f), std::clamp(m.y + d.y * t, 0.f, 1.f));
    };
    // The swept outline: from twelve o'clock through every corner passed to the sweep's end.
    std::vector<std::pair<float, Vec2>> passed;
    for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        float a = clockwiseAngle(c - m);
        if (a > 0 && a < sweep)
            passed.push_back({a, c});
    }
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> rim{edgePoint(0)};
    for (const auto& corner : passed)
        rim.push_back(corner.second);
    rim.push_back(edgePoint(sweep));

    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    auto vertexAt = [&](const Vec2& p) {
        Vec2 q = mirror(p);
        Vertex v = lerpQuad(whole, q.x, q.y);
        v.color = color;
        vertices.push_back(v);
    };
    vertexAt(m);
    for (const Vec2& p : rim)
        vertexAt(p);
    for (size_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.push_back(0);
        indices.push_back(uint16_t(i));
        indices.push_back(uint16_t(i + 1));
    }
    renderer.submitTriangles(_sprite->getTexture(), vertices.data(), vertices.size(), indices.data(),
                             indices.size(), _sprite->getBlendFunc());
}

}  // namespace eng
