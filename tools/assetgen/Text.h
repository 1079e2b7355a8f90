#pragma once

#include <string>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Surface.h"

namespace assetgen {

// Fonts come from Debian packages: Noto for Latin, Cyrillic, Vietnamese and Arabic script,
// WenQuanYi Micro Hei for Chinese, Japanese and Korean. Pango shapes with HarfBuzz (Arabic and
// Farsi join and run right to left) and falls back per script through fontconfig.
inline constexpr const char* kDisplayFamilies =
    "Noto Sans Display, Noto Sans, Noto Sans Arabic, WenQuanYi Micro Hei, DejaVu Sans";

struct TextStyle {
    double size = 48;  // pixels (em size)
    const char* families = kDisplayFamilies;
    bool bold = true;
    Rgb top{1, 1, 1};
    Rgb bottom{0.88, 0.88, 0.95};
    Rgb outline{0.16, 0.07, 0.32};
    double outlineWidth = 5;  // pixels outside the glyphs
    double shadowDy = 3;
    double shadowAlpha = 0.55;
    int maxWidth = 0;  // shrink the size until the picture fits (0 = no limit)
    int maxHeight = 0;
    std::string language;  // BCP 47 tag for shaping and font choice ("ar", "zh-cn", ...)
    int wrapWidth = 0;     // wrap into lines at this width (0 = one line)
};

// A picture of the words, as tight as the ink plus outline and shadow.
Surface renderText(const std::string& utf8, TextStyle style);

struct GlyphMetrics {
    int inkX = 0, inkY = 0, inkW = 0, inkH = 0;  // relative to the line's top-left
    int advance = 0;
    int lineHeight = 0;
    int baseline = 0;
};

// One glyph (or short string) drawn at the origin of a line box; the surface covers the ink
// padded by `pad` on each side, and `m` says where that box sits in the line.
Surface renderGlyph(const std::string& utf8, const TextStyle& style, int pad, GlyphMetrics& m);

}  // namespace assetgen
