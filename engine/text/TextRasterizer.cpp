/*
 * Holds the process's one text rasterizer and forwards the free text functions to it. With none
 * installed, drawing and measuring fall back to a rough estimate, while the font and glyph calls
 * return an empty or false answer. The rasterizer, the text language and the change counter are
 * shared state without locking.
 */
#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"

namespace eng::text {

namespace {

// A static inside a function is built on first use, so installing works even during another file's
// static initialisation.
std::shared_ptr<TextRasterizer>& installed() {
    static std::shared_ptr<TextRasterizer> rasterizer;
    return rasterizer;
}

std::string& currentTextLanguage() {
    static std::string language;
    return language;
}

// Without a platform rasterizer labels still lay out (about half an em per byte), invisibly.
RasterizedText standIn(const std::string& utf8, const TextStyle& style) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        log("text: no text rasterizer installed by the platform; labels are blank");
    }
    RasterizedText out;
    out.image.width = 1;
    out.image.height = 1;
    out.image.pixels.assign(4, 0);
    out.image.premultiplied = true;
    // Ten bytes at size 24 give a width of 120 and a height of 29 (28.8 rounded up). A given box
    // side replaces the estimate for that side.
    const float natural = std::ceil(float(utf8.size()) * style.size * 0.5f);
    out.size.width = style.box.width > 0 ? style.box.width : natural;
    out.size.height = style.box.height > 0 ? style.box.height : std::ceil(style.size * 1.2f);
    out.lineCount = utf8.empty() ? 0 : 1;
    out.logical = Rect(0, 0, out.size.width, out.size.height);
    out.ink = out.logical;
    return out;
}

TextExtents extentsOf(const RasterizedText& text) {
    TextExtents extents;
    extents.size = text.size;
    extents.lineCount = text.lineCount;
    extents.logical = Rect(0, 0, text.size.width, text.size.height);
    extents.ink = extents.logical;
    return extents;
}

}  // namespace

void setTextLanguage(const std::string& code) {
    currentTextLanguage() = code;
}

const std::string& textLanguage() {
    return currentTextLanguage();
}

static unsigned& generation() {
    static unsigned count = 0;
    return count;
}

void setTextRasterizer(std::shared_ptr<TextRasterizer> rasterizer) {
    installed() = std::move(rasterizer);
    // Goes up on every call, even for null or the same rasterizer, so a caller can compare a
    // remembered value to notice the change.
    ++generation();
}

unsigned textRasterizerGeneration() {
    return generation();
}

bool hasTextRasterizer() {
    return installed() != nullptr;
}

RasterizedText rasterize(const std::string& utf8, const TextStyle& style) {
    if (auto& r = installed())
        return r->rasterize(utf8, style);
    return standIn(utf8, style);
}

TextExtents measure(const std::string& utf8, const TextStyle& style) {
    if (auto& r = installed())
        return r->measure(utf8, style);
    return extentsOf(standIn(utf8, style));
}

std::string registerFontFile(const std::string& assetName) {
    if (auto& r = installed())
        return r->registerFontFile(assetName);
    return "";
}

bool layoutGlyphs(const std::string& utf8, const TextStyle& style, GlyphLayout& out) {
    auto& r = installed();
    // With no rasterizer installed this is false and `out` is left untouched.
    return r && r->layoutGlyphs(utf8, style, out);
}

GlyphImage rasterizeGlyph(const GlyphKey& key) {
    if (auto& r = installed())
        return r->rasterizeGlyph(key);
    return {};
}

bool isFontFileName(const std::string& font) {
    auto endsWith = [&font](const char* suffix) {
        size_t n = std::strlen(suffix);
        if (font.size() < n) {
            return false;
        }
        // Only the name's side is lower-cased, so suffixes must be passed in lower case. The cast
        // matters because std::tolower is undefined for negative values.
        return std::equal(font.end() - long(n), font.end(), suffix,
                          [](char a, char b) { return std::tolower((unsigned char)a) == b; });
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc");
}

}  // namespace eng::text
