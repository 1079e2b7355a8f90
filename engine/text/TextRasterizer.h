#pragma once

#include <memory>
#include <string>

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
};

// Null restores the stand-in: a 1 x 1 image sized by a rough estimate, with one log line.
void setTextRasterizer(std::shared_ptr<TextRasterizer> rasterizer);
bool hasTextRasterizer();

// The installed rasterizer's answers (see TextRasterizer).
RasterizedText rasterize(const std::string& utf8, const TextStyle& style);
std::string registerFontFile(const std::string& assetName);

// True when the name looks like a font file rather than a family.
bool isFontFileName(const std::string& font);

}  // namespace eng::text
