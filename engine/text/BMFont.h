#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace eng {

class Texture2D;

// A bitmap font in the text BMFont format: `info`, `common`, one `page`, `char` lines and
// optional `kerning` lines. Glyph rectangles are in page pixels with a top-left origin.
struct BMFontData {
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0;
    };

    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    std::string pageFile;  // as written, relative to the .fnt's folder
    std::map<uint32_t, Glyph> glyphs;
    std::map<std::pair<uint32_t, uint32_t>, int> kernings;

    const Glyph* glyph(uint32_t code) const;
    int kerning(uint32_t first, uint32_t second) const;

    // False with `error` naming the line when the text is not a usable font (no common line,
    // no page, a char line without its numbers).
    static bool parse(const std::string& text, BMFontData& font, std::string* error = nullptr);
};

// A parsed font with its page texture, shared by every label that uses the file.
struct BMFont {
    BMFontData data;
    Texture2D* texture = nullptr;  // retained; null when the page image is missing
    ~BMFont();
};

// Fonts by asset name, parsed once. Null (logged once per name) when the file is missing or
// malformed.
class BMFontCache {
public:
    static BMFontCache& getInstance();
    std::shared_ptr<const BMFont> get(const std::string& fntFile);
    void clear();

private:
    std::map<std::string, std::shared_ptr<const BMFont>> _fonts;
    std::map<std::string, bool> _failed;
};

// Decodes UTF-8 into code points; bad bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);
// The same into `out` (replacing what it held), reusing its storage.
void decodeUtf8(const std::string& text, std::u32string& out);

}  // namespace eng
