#pragma once

#include <cstddef>
#include <unordered_map>

#include "engine/render/TextAtlas.h"
#include "engine/text/TextRasterizer.h"

namespace eng {

// The glyphs TrueType and system-font labels are drawn from: each glyph the rasteriser names is
// drawn once, into its own slot on the shared text pages, and kept there, so a label whose text
// changes draws only glyphs no label has shown before (the digits of a counting score soon are
// all there). Frame thread only.
class GlyphCache {
public:
    struct Entry {
        TextAtlas::Slot slot;   // invalid for a glyph without ink
        int left = 0, top = 0;  // the image's top-left from the glyph origin's pixel
        int width = 0, height = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };

    static GlyphCache& getInstance();

    // The glyph's entry, drawn now when it is new; null when the pages have no room left or the
    // rasteriser failed to draw it (the label is then drawn whole).
    const Entry* find(const text::GlyphKey& key);

    size_t size() const { return _entries.size(); }
    // Glyphs drawn by the rasteriser so far (for tests and benchmarks).
    size_t rasterized() const { return _rasterized; }

private:
    GlyphCache() = default;

    struct KeyHash {
        size_t operator()(const text::GlyphKey& key) const {
            return (size_t(key.font) * 0x9E3779B1u) ^ (size_t(key.glyph) << 20) ^ (size_t(key.subX) << 6) ^
                   size_t(key.subY) * 31u;
        }
    };

    std::unordered_map<text::GlyphKey, Entry, KeyHash> _entries;
    size_t _rasterized = 0;
    unsigned _generation = 0;  // of the rasterizer the entries came from
};

}  // namespace eng
