#include "engine/render/QuadClip.h"

#include <algorithm>

namespace eng {

ClipBox boundsOf(const Vertex* vertices, size_t count) {
    if (count == 0)
        return {};
    ClipBox b{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    for (size_t i = 1; i < count; ++i) {
        b.x0 = std::min(b.x0, vertices[i].x);
        b.x1 = std::max(b.x1, vertices[i].x);
        b.y0 = std::min(b.y0, vertices[i].y);
        b.y1 = std::max(b.y1, vertices[i].y);
    }
    return b;
}

QuadClip clipQuad(Quad& q, const ClipBox& box) {
    const ClipBox b = boundsOf(&q.bl, 4);
    // A quad without area covers no pixel; one that only touches the box covers none inside it.
    if (b.x0 == b.x1 || b.y0 == b.y1 || b.x1 <= box.x0 || b.x0 >= box.x1 || b.y1 <= box.y0 || b.y0 >= box.y1)
        return QuadClip::Outside;
    if (box.contains(b))
        return QuadClip::Inside;

    // s runs from bl to br, t from bl to tl: along x and y, or along y and x when turned.
    const bool sAlongX = q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x && q.br.x == q.tr.x;
    const bool sAlongY = q.bl.x == q.br.x && q.tl.x == q.tr.x && q.bl.y == q.tl.y && q.br.y == q.tr.y;
    if (sAlongX == sAlongY)
        return QuadClip::Uncut;
    // One colour, and texture coordinates that change the same way along opposite edges: then
    // both triangles interpolate one linear function, which the cut corners take their values of.
    const Color4B& c = q.bl.color;
    if (!(q.br.color == c && q.tl.color == c && q.tr.color == c))
        return QuadClip::Uncut;
    const float dus = q.br.u - q.bl.u, dvs = q.br.v - q.bl.v;
    const float dut = q.tl.u - q.bl.u, dvt = q.tl.v - q.bl.v;
    if (q.tr.u - q.tl.u != dus || q.tr.v - q.tl.v != dvs)
        return QuadClip::Uncut;

    const float sSpan = sAlongX ? q.br.x - q.bl.x : q.br.y - q.bl.y;
    const float tSpan = sAlongX ? q.tl.y - q.bl.y : q.tl.x - q.bl.x;
    for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        const float x = std::clamp(v->x, box.x0, box.x1), y = std::clamp(v->y, box.y0, box.y1);
        const float dx = x - v->x, dy = y - v->y;
        if (dx == 0 && dy == 0)
            continue;
        const float ds = (sAlongX ? dx : dy) / sSpan, dt = (sAlongX ? dy : dx) / tSpan;
        v->u += ds * dus + dt * dut;
        v->v += ds * dvs + dt * dvt;
        v->x = x;
        v->y = y;
    }
    return QuadClip::Cut;
}

}  // namespace eng
