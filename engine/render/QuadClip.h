#pragma once

#include "engine/render/Renderer.h"

namespace eng {

// An axis-aligned box in world units.
struct ClipBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool contains(const ClipBox& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
};

enum class QuadClip {
    Inside,   // untouched
    Cut,      // its corners moved onto the box's edges, texture coordinates with them
    Outside,  // nothing of it shows
    Uncut,    // partly outside, but not a shape this cuts (turned, skewed, shaded): needs the scissor
};

// Cuts `quad` to `box` on the CPU, so a clipped quad keeps its place in a batch where the GL
// scissor would end the batch. Only rectangles with their edges along the axes (in either corner
// order: flipped or turned by a quarter) with one colour and texture coordinates that run
// linearly along their edges are cut; the pixels drawn are those the scissor would keep.
QuadClip clipQuad(Quad& quad, const ClipBox& box);

// The smallest box around `count` vertices.
ClipBox boundsOf(const Vertex* vertices, size_t count);

}  // namespace eng
