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
// right-to-left runs), which is drawn whole. A plain line is put together from pieces laid out
// before (words, digit pairs); a piece of several glyphs used this many times is given from
// then on as one glyph, its glyphs drawn together (fewer quads, the same pixels).
constexpr int kPieceUsesBeforeOneGlyph = 3;
bool layoutGlyphsWithPango(const std::string& utf8, const TextStyle& style, GlyphLayout& out);
// The same line always laid out whole, never put together from pieces laid out before (for
// tests that compare the two).
bool layoutGlyphsWholeWithPango(const std::string& utf8, const TextStyle& style, GlyphLayout& out);
GlyphImage rasterizeGlyphWithPango(const GlyphKey& key);
// Forgets the pieces laid out so far and how often each was used (done when a font file is
// registered; tests start from here). Pieces already given as one glyph keep their numbers.
void forgetPiecesWithPango();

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
