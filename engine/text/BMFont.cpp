/*
 * Reads bitmap font descriptions in text form, keeps loaded fonts by file name and turns UTF-8
 * into code points. BMFontCache::get reads a file, has BMFontData::parse fill the metrics line by
 * line through fieldsOf and intField, then takes the page texture from TextureCache. decodeUtf8
 * yields codes that glyph and kerning can look up. Fonts are shared, so one stays alive while
 * anybody holds it, even after clear.
 */
#include "engine/text/BMFont.h"

#include <cstdlib>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// `key=value` pairs of one line; values may be quoted.
std::map<std::string, std::string> fieldsOf(const std::string& line, size_t start) {
    std::map<std::string, std::string> fields;
    size_t i = start;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        std::string key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') {
            continue;
        }
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                // An unclosed quote takes the rest of the line; i then ends up one past the size,
                // which the loop's < test handles.
                close = line.size();
            }
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                ++i;
            }
            value = line.substr(valueStart, i - valueStart);
        }
        fields[key] = value;
    }
    return fields;
}

// Leaves out alone on failure, so the callers' defaults survive. The whole value must be a number:
// "-3" passes, "12px" does not.
bool intField(const std::map<std::string, std::string>& fields, const char* key, int& out) {
    auto found = fields.find(key);
    // An empty value needs its own test: strtol would stop at the terminator at once and let it
    // pass as 0.
    if (found == fields.end() || found->second.empty()) {
        return false;
    }
    char* end = nullptr;
    long value = std::strtol(found->second.c_str(), &end, 10);
    if (*end != '\0') {
        return false;
    }
    out = int(value);
    return true;
}

std::string folderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

const BMFontData::Glyph* BMFontData::glyph(uint32_t code) const {
    auto found = glyphs.find(code);
    return found == glyphs.end() ? nullptr : &found->second;
}

int BMFontData::kerning(uint32_t first, uint32_t second) const {
    auto found = kernings.find({first, second});
    return found == kernings.end() ? 0 : found->second;
}

bool BMFontData::parse(const std::string& text, BMFontData& font, std::string* error) {
    // Starts from scratch; after a false return, font may hold whatever was read before the
    // failure.
    font = BMFontData{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool sawCommon = false;
    // number is captured by reference, so the message names the line being read, or the last one
    // for the checks after the loop.
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = "line " + std::to_string(number) + ": " + why;
        }
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        size_t space = line.find(' ');
        std::string tag = line.substr(0, space);
        if (space == std::string::npos) {
            space = line.size();
        }
        auto fields = fieldsOf(line, space);
        if (tag == "info") {
            font.face = fields["face"];
            intField(fields, "size", font.size);
        } else if (tag == "common") {
            if (!intField(fields, "lineHeight", font.lineHeight) || !intField(fields, "base", font.base)) {
                return fail("common without lineHeight and base");
            }
            sawCommon = true;
        } else if (tag == "page") {
            // A page without an id counts as page 0; other pages are passed over, since a font
            // keeps one texture.
            int id = 0;
            intField(fields, "id", id);
            if (id == 0) {
                font.pageFile = fields["file"];
            }
        } else if (tag == "char") {
            int id = 0;
            Glyph glyph;
            // id is read first, so the sign test at the end sees the parsed value; -1 cast to
            // uint32_t would become 4294967295.
            if (!intField(fields, "id", id) || !intField(fields, "x", glyph.x) ||
                !intField(fields, "y", glyph.y) || !intField(fields, "width", glyph.width) ||
                !intField(fields, "height", glyph.height) || !intField(fields, "xadvance", glyph.xadvance) ||
                id < 0) {
                return fail("char without its numbers");
            }
            intField(fields, "xoffset", glyph.xoffset);
            intField(fields, "yoffset", glyph.yoffset);
            font.glyphs[uint32_t(id)] = glyph;
        } else if (tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!intField(fields, "first", first) || !intField(fields, "second", second) ||
                !intField(fields, "amount", amount)) {
                return fail("kerning without first, second and amount");
            }
            font.kernings[{uint32_t(first), uint32_t(second)}] = amount;
        }
    }
    if (!sawCommon) {
        return fail("no common line");
    }
    if (font.pageFile.empty()) {
        return fail("no page 0");
    }
    return true;
}

// Gives back the reference BMFontCache::get took; texture is null when the page did not load.
BMFont::~BMFont() {
    if (texture) {
        texture->release();
    }
}

BMFontCache& BMFontCache::getInstance() {
    static BMFontCache cache;
    return cache;
}

std::shared_ptr<const BMFont> BMFontCache::get(const std::string& fntFile) {
    auto found = _fonts.find(fntFile);
    if (found != _fonts.end()) {
        return found->second;
    }
    // A failed name is neither read nor logged again until clear.
    if (_failed.count(fntFile)) {
        return nullptr;
    }
    std::string text = FileUtils::getInstance().getStringFromFile(fntFile);
    auto font = std::make_shared<BMFont>();
    std::string error;
    if (text.empty() || !BMFontData::parse(text, font->data, &error)) {
        _failed[fntFile] = true;
        log("BMFontCache: cannot use bitmap font \"%s\": %s", fntFile.c_str(),
            text.empty() ? "missing" : error.c_str());
        return nullptr;
    }
    // The page file is relative to the font's folder: "fonts/a.fnt" naming "a.png" gives
    // "fonts/a.png".
    std::string page = folderOf(fntFile) + font->data.pageFile;
    // A page that cannot be loaded does not fail the font, which is cached with its metrics and a
    // null texture. The extra reference keeps removeUnusedTextures from dropping the page while
    // the font lives.
    font->texture = TextureCache::getInstance().addImage(page);
    if (font->texture) {
        font->texture->retain();
    }
    _fonts[fntFile] = font;
    return font;
}

void BMFontCache::clear() {
    _fonts.clear();
    _failed.clear();
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    decodeUtf8(text, out);
    return out;
}

void decodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto byte = uint8_t(text[i]);
        int length = byte < 0x80         ? 1
                     : (byte >> 5) == 6  ? 2
                     : (byte >> 4) == 14 ? 3
                     : (byte >> 3) == 30 ? 4
                                         : 0;
        // A stray continuation byte, or a sequence cut off by the end of the text, becomes U+FFFD
        // and uses up one byte.
        if (length == 0 || i + size_t(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For the bytes C3 A9 the mask is 0x1F, giving 3,
        // and the next byte makes (3 << 6) | 0x29 = 0xE9.
        uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = uint8_t(text[i + size_t(k)]);
            if ((next >> 6) != 2) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so the byte that broke the sequence is read afresh: C3 41
            // gives U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(code);
        i += size_t(length);
    }
}

}  // namespace eng
