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
};

}  // namespace eng::text
