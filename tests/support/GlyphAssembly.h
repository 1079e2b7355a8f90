#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"
#include "engine/text/TextRasterizer.h"

namespace gametest {

// The glyphs of a layout drawn one over another (premultiplied "over") on a transparent image of
// the layout's size, cut at its edges as the whole picture is. `drawGlyph` gives a key's
// text::GlyphImage.
template <typename DrawGlyph>
eng::Image assembleGlyphs(const eng::text::GlyphLayout& laid, DrawGlyph&& drawGlyph) {
    eng::Image image;
    image.width = laid.width;
    image.height = laid.height;
    image.premultiplied = true;
    image.pixels.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    for (const eng::text::GlyphLayout::Placed& placed : laid.glyphs) {
        const eng::text::GlyphImage glyph = drawGlyph(placed.key);
        for (int y = 0; y < glyph.image.height; ++y) {
            for (int x = 0; x < glyph.image.width; ++x) {
                const int px = placed.x + glyph.left + x, py = placed.y + glyph.top + y;
                if (px < 0 || py < 0 || px >= image.width || py >= image.height)
                    continue;
                const uint8_t* src = glyph.image.pixel(x, y);
                uint8_t* dst = image.pixel(px, py);
                for (int c = 0; c < 4; ++c)
                    dst[c] = uint8_t(src[c] + (dst[c] * (255 - src[3]) + 127) / 255);
            }
        }
    }
    return image;
}

}  // namespace gametest
