#pragma once

#include <string>

#include "engine/text/TextRasterizer.h"

namespace eng::text {

// The desktop's text: Pango (shaping, bidi, line breaking) on a Cairo image, fonts chosen by
// fontconfig with fallback for characters the font lacks. Frame thread only.
RasterizedText rasterizeWithPango(const std::string& utf8, const TextStyle& style);
TextExtents measureWithPango(const std::string& utf8, const TextStyle& style);
// Registers a font file with fontconfig as an application font; its Pango family, or "".
std::string registerFontFileWithPango(const std::string& assetName);
// One left-to-right line without an ellipsis or a missing glyph as glyphs at the positions
// Pango's own layout gives them; false for any other text (wrapped, several lines,
// right-to-left runs), which is drawn whole.
bool layoutGlyphsWithPango(const std::string& utf8, const TextStyle& style, GlyphLayout& out);
// The same line always laid out whole, never put together from pieces laid out before (for
// tests that compare the two).
bool layoutGlyphsWholeWithPango(const std::string& utf8, const TextStyle& style, GlyphLayout& out);
GlyphImage rasterizeGlyphWithPango(const GlyphKey& key);

class PangoTextRasterizer : public TextRasterizer {
public:
    RasterizedText rasterize(const std::string& utf8, const TextStyle& style) override {
        return rasterizeWithPango(utf8, style);
    }
    TextExtents measure(const std::string& utf8, const TextStyle& style) override {
        return measureWithPango(utf8, style);
    }
    std::string registerFontFile(const std::string& assetName) override {
        return registerFontFileWithPango(assetName);
    }
    bool layoutGlyphs(const std::string& utf8, const TextStyle& style, GlyphLayout& out) override {
        return layoutGlyphsWithPango(utf8, style, out);
    }
    GlyphImage rasterizeGlyph(const GlyphKey& key) override { return rasterizeGlyphWithPango(key); }
};

}  // namespace eng::text
