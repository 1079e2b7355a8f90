#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace eng::text {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// What to draw: `font` is a font file (an asset name ending in .ttf/.otf/.ttc) or a font
// family known to the platform ("sans", "DejaVu Sans"). Sizes are in design units, one unit
// one pixel of the image.
struct TextStyle {
    std::string font = "sans";
    float size = 24;
    // Zero width: one line per paragraph, as wide as it needs. Non-zero width: words wrap at
    // it. Non-zero height: the image is that tall and the text is aligned in it vertically.
    Size box;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    // With a box width: at most this many lines, the last cut with an ellipsis (0: no limit).
    int maxLines = 0;
    // The text's language ("ko", "ja", "ar", ...) for line breaking; "" takes the one set with
    // setTextLanguage.
    std::string language;
};

// The language of the game's words, for every style that names none.
void setTextLanguage(const std::string& code);
const std::string& textLanguage();

// Where a laid-out text lies, in design units, y down from the top of its image.
struct TextExtents {
    Size size;  // as RasterizedText::size
    int lineCount = 0;
    Rect logical;      // the lines' logical boxes (ascent to descent, advance widths)
    Rect ink;          // the pixels the glyphs cover
    bool cut = false;  // an ellipsis stands for text left out
    // A line starts inside a word (wrapping found no place the language allows a break at).
    bool brokeWord = false;
};

// The layout `rasterize` would draw, without drawing it: what fitting text to a box asks
// (the installed rasterizer's answer).
TextExtents measure(const std::string& utf8, const TextStyle& style);

// White text on transparent pixels, premultiplied RGBA rows top to bottom; the label tints it.
// The image is at least 1 x 1 so an empty string still makes a valid texture.
struct RasterizedText {
    Image image;
    // The layout size in design units: the box where one was given (its width when only the
    // width was), else the text's logical extent.
    Size size;
    int lineCount = 0;
    // The text itself within the image (y down): the logical lines and the covered pixels.
    // Either may reach outside the image, which then cuts the text.
    Rect logical;
    Rect ink;
    bool cut = false;
    // Characters no installed font could draw (shown as boxes); 0 when fallback found them all.
    int unknownGlyphs = 0;
};

// One glyph as the platform draws it: the platform's own numbers for a font (face and size) and
// a glyph in it, and where the glyph's origin lies inside its pixel (1/1024 pixel, y down):
// unhinted text is drawn at fractional positions, and the pixels depend on them. A platform may
// also number a group of glyphs it draws together (a word) as one glyph.
struct GlyphKey {
    uint32_t font = 0;
    uint32_t glyph = 0;
    uint16_t subX = 0, subY = 0;
    bool operator==(const GlyphKey& other) const {
        return font == other.font && glyph == other.glyph && subX == other.subX && subY == other.subY;
    }
};

// A laid-out line as glyphs, each at the whole pixel of its origin in the text's image (the
// image `rasterize` would make, y down); drawing each glyph's image there gives that picture.
struct GlyphLayout {
    TextExtents extents;
    int width = 1, height = 1;  // the image's pixels
    struct Placed {
        GlyphKey key;
        int x = 0, y = 0;
    };
    std::vector<Placed> glyphs;
};

// One glyph drawn alone: white on transparent, premultiplied; (left, top) is where the image's
// top-left pixel lies from the origin's pixel. Empty for a glyph without ink (a space).
struct GlyphImage {
    Image image;
    int left = 0, top = 0;
};

// What the platform draws text with (Pango on the desktop; the phone's comes with its Java
// side). One per process, installed by the platform before the first label.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // Lays out and draws `utf8`: shaping, bidi, line breaking, fallback for characters the
    // font lacks. Frame thread only.
    virtual RasterizedText rasterize(const std::string& utf8, const TextStyle& style) = 0;
    // The same layout without drawing it.
    virtual TextExtents measure(const std::string& utf8, const TextStyle& style) = 0;
    // Makes a font file (an asset name) usable by family and returns that family ("DejaVu Sans
    // Bold"); "" (logged once per name) when the file is missing or is no font.
    virtual std::string registerFontFile(const std::string& assetName) = 0;

    // The text as placed glyphs, so a label assembles its picture from glyph images it keeps
    // and a changed text draws only glyphs it has not drawn before. False when this rasterizer
    // cannot, or this text needs the whole picture drawn at once: the label then calls
    // `rasterize`, which is all a rasterizer has to provide.
    virtual bool layoutGlyphs(const std::string& utf8, const TextStyle& style, GlyphLayout& out) {
        (void)utf8;
        (void)style;
        (void)out;
        return false;
    }
    // A glyph of a key that layoutGlyphs gave.
    virtual GlyphImage rasterizeGlyph(const GlyphKey& key) {
        (void)key;
        return {};
    }
};

// Null restores the stand-in: a 1 x 1 image sized by a rough estimate, with one log line.
void setTextRasterizer(std::shared_ptr<TextRasterizer> rasterizer);
bool hasTextRasterizer();

// The installed rasterizer's answers (see TextRasterizer).
RasterizedText rasterize(const std::string& utf8, const TextStyle& style);
std::string registerFontFile(const std::string& assetName);
bool layoutGlyphs(const std::string& utf8, const TextStyle& style, GlyphLayout& out);
GlyphImage rasterizeGlyph(const GlyphKey& key);

// True when the name looks like a font file rather than a family.
bool isFontFileName(const std::string& font);

}  // namespace eng::text
