// Cutting quads to a clip rectangle on the CPU: which quads are cut, and that a cut quad keeps
// the texture coordinates the uncut one had at the same place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/QuadClip.h"

using eng::ClipBox;
using eng::Quad;
using eng::QuadClip;
using eng::Vertex;

namespace {

// A quad from its corner positions (bl, br, tl, tr); texture coordinates (0,0), (1,0), (0,1),
// (1,1) in the same order; one colour unless `shaded`.
Quad makeQuad(std::vector<float> xy, bool shaded = false) {
    Quad q;
    Vertex* v[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        v[i]->x = xy[2 * i];
        v[i]->y = xy[2 * i + 1];
        v[i]->u = uv[i][0];
        v[i]->v = uv[i][1];
        v[i]->color = eng::Color4B(200, 100, 50, 255);
    }
    if (shaded)
        q.tr.color = eng::Color4B(10, 20, 30, 255);
    return q;
}

// The texture coordinates `q` has at (x, y): the point as bl + s (br - bl) + t (tl - bl).
void uvAt(const Quad& q, float x, float y, float& u, float& v) {
    const double ax = q.br.x - q.bl.x, ay = q.br.y - q.bl.y, bx = q.tl.x - q.bl.x, by = q.tl.y - q.bl.y;
    const double det = ax * by - ay * bx, px = x - q.bl.x, py = y - q.bl.y;
    const double s = (px * by - py * bx) / det, t = (ax * py - ay * px) / det;
    u = float(q.bl.u + s * (q.br.u - q.bl.u) + t * (q.tl.u - q.bl.u));
    v = float(q.bl.v + s * (q.br.v - q.bl.v) + t * (q.tl.v - q.bl.v));
}

}  // namespace

TEST(QuadClip, CutsRectanglesAlongTheAxesAndLeavesTheRestToTheScissor) {
    const ClipBox box{5, 5, 15, 15};
    struct Case {
        const char* what;
        Quad quad;
        QuadClip expected;
    } cases[] = {
        {"inside", makeQuad({6, 6, 14, 6, 6, 14, 14, 14}), QuadClip::Inside},
        {"on the edges", makeQuad({5, 5, 15, 5, 5, 15, 15, 15}), QuadClip::Inside},
        {"outside", makeQuad({20, 6, 30, 6, 20, 14, 30, 14}), QuadClip::Outside},
        {"touching the left edge from outside", makeQuad({0, 6, 5, 6, 0, 14, 5, 14}), QuadClip::Outside},
        {"without area", makeQuad({0, 8, 20, 8, 0, 8, 20, 8}), QuadClip::Outside},
        {"across the left edge", makeQuad({0, 6, 10, 6, 0, 14, 10, 14}), QuadClip::Cut},
        {"over the whole box", makeQuad({0, 0, 20, 0, 0, 20, 20, 20}), QuadClip::Cut},
        {"flipped in x, across the right edge", makeQuad({20, 6, 10, 6, 20, 14, 10, 14}), QuadClip::Cut},
        {"flipped in y, across the bottom", makeQuad({6, 10, 14, 10, 6, 0, 14, 0}), QuadClip::Cut},
        {"turned a quarter, across the top", makeQuad({6, 6, 6, 20, 14, 6, 14, 20}), QuadClip::Cut},
        {"turned a little", makeQuad({0, 6, 10, 6.5f, 0, 14, 10, 14.5f}), QuadClip::Uncut},
        {"skewed", makeQuad({0, 6, 10, 6, 1, 14, 11, 14}), QuadClip::Uncut},
        {"shaded, across the edge", makeQuad({0, 6, 10, 6, 0, 14, 10, 14}, true), QuadClip::Uncut},
        {"shaded, inside", makeQuad({6, 6, 14, 6, 6, 14, 14, 14}, true), QuadClip::Inside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quad q = c.quad;
        ASSERT_EQ(eng::clipQuad(q, box), c.expected);
        const Vertex* before[4] = {&c.quad.bl, &c.quad.br, &c.quad.tl, &c.quad.tr};
        const Vertex* after[4] = {&q.bl, &q.br, &q.tl, &q.tr};
        for (int i = 0; i < 4; ++i) {
            if (c.expected != QuadClip::Cut) {  // left as it was
                EXPECT_EQ(after[i]->x, before[i]->x);
                EXPECT_EQ(after[i]->u, before[i]->u);
                continue;
            }
            EXPECT_TRUE(box.contains(ClipBox{after[i]->x, after[i]->y, after[i]->x, after[i]->y}));
            float u = 0, v = 0;
            uvAt(c.quad, after[i]->x, after[i]->y, u, v);
            EXPECT_NEAR(after[i]->u, u, 1e-6);
            EXPECT_NEAR(after[i]->v, v, 1e-6);
            EXPECT_EQ(after[i]->color, before[i]->color);
        }
        if (c.expected == QuadClip::Cut) {  // the cut quad fills its part of the box
            const ClipBox original = eng::boundsOf(&c.quad.bl, 4), cut = eng::boundsOf(&q.bl, 4);
            EXPECT_EQ(cut.x0, std::max(original.x0, box.x0));
            EXPECT_EQ(cut.x1, std::min(original.x1, box.x1));
            EXPECT_EQ(cut.y0, std::max(original.y0, box.y0));
            EXPECT_EQ(cut.y1, std::min(original.y1, box.y1));
        }
    }
}
