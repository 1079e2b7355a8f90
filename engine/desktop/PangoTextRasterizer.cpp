#include "engine/desktop/PangoTextRasterizer.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/text/LineBreakRules.h"

namespace eng::text {

namespace {

// Larger than any texture a phone GPU of our range takes; text beyond it is clipped.
constexpr int kMaxImageSide = 4096;

// The font number of a glyph that is a piece of several glyphs drawn as one (see Pieces).
constexpr uint32_t kPieceImageFont = 0xFFFFFFFFu;
constexpr uint32_t kNoPieceImage = 0xFFFFFFFFu;

struct PangoState {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;

    PangoState() {
        fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        context = pango_font_map_create_context(fontMap);
        // Grey antialiasing and no hinting: the same pixels at every size and on every machine
        // with the same fonts, which the reference images rely on.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
    }
    ~PangoState() {
        g_object_unref(context);
        g_object_unref(fontMap);
    }

    // fontconfig learnt of a new file: Pango must drop what it cached about the font set.
    void fontsChanged() {
        if (PANGO_IS_FC_FONT_MAP(fontMap)) {
            pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
        }
        pango_context_changed(context);
    }
};

PangoState& pangoState() {
    static PangoState state;
    return state;
}

std::map<std::string, std::string>& registeredFonts() {
    static std::map<std::string, std::string> fonts;
    return fonts;
}

std::set<std::string>& failedFonts() {
    static std::set<std::string> failed;
    return failed;
}

std::string familyOfFile(const std::string& path) {
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!pattern) {
        return "";
    }
    PangoFontDescription* description = pango_fc_font_description_from_pattern(pattern, FALSE);
    FcPatternDestroy(pattern);
    char* text = pango_font_description_to_string(description);
    std::string family = text ? text : "";
    g_free(text);
    pango_font_description_free(description);
    return family;
}

std::string fontDescriptionFor(const std::string& font) {
    if (!isFontFileName(font)) {
        return font.empty() ? std::string("sans") : font;
    }
    std::string family = registerFontFileWithPango(font);
    return family.empty() ? std::string("sans") : family;
}

PangoAlignment pangoAlignment(HAlign align) {
    switch (align) {
        case HAlign::Center:
            return PANGO_ALIGN_CENTER;
        case HAlign::Right:
            return PANGO_ALIGN_RIGHT;
        case HAlign::Left:
            break;
    }
    return PANGO_ALIGN_LEFT;
}

int clampSide(double side) {
    return std::clamp(int(std::ceil(side)), 1, kMaxImageSide);
}

}  // namespace

std::string registerFontFileWithPango(const std::string& assetName) {
    auto known = registeredFonts().find(assetName);
    if (known != registeredFonts().end()) {
        return known->second;
    }
    if (failedFonts().count(assetName)) {
        return "";
    }
    std::string path = FileUtils::getInstance().fullPathForFilename(assetName);
    std::string family;
    if (!path.empty()) {
        family = familyOfFile(path);
    }
    if (family.empty() || !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()))) {
        failedFonts().insert(assetName);
        log("text::registerFontFile: cannot use font file \"%s\"; the system font \"sans\" stands in",
            assetName.c_str());
        return "";
    }
    pangoState().fontsChanged();
    forgetPiecesWithPango();  // laid out with the fonts chosen before
    registeredFonts()[assetName] = family;
    return family;
}

namespace {

// True when a line after the first starts where the language allows no break: Pango had to
// break a word (with a hyphen) to keep to the width.
bool startsLineInsideWord(PangoLayout* layout) {
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &count);
    const char* text = pango_layout_get_text(layout);
    GSList* lines = pango_layout_get_lines_readonly(layout);
    for (GSList* l = lines ? lines->next : nullptr; l; l = l->next) {
        const auto* line = static_cast<const PangoLayoutLine*>(l->data);
        const long offset = g_utf8_pointer_to_offset(text, text + line->start_index);
        if (offset > 0 && offset < count && !attrs[offset].is_line_break) {
            return true;
        }
    }
    return false;
}

// One laid-out text: the Pango layout and where its lines go in the image.
struct Layout {
    PangoLayout* layout = nullptr;
    TextExtents extents;
    double left = 0, top = 0;  // where the layout's origin goes in the image

    Layout(const std::string& utf8, const TextStyle& style) {
        PangoState& state = pangoState();
        const std::string& language = style.language.empty() ? textLanguage() : style.language;

        // Bad bytes from a data file become U+FFFD rather than confusing the layout.
        gchar* valid = g_utf8_make_valid(utf8.c_str(), gssize(utf8.size()));
        const std::string text = withLineBreakRules(valid, language);
        g_free(valid);
        layout = pango_layout_new(state.context);
        pango_layout_set_text(layout, text.c_str(), -1);
        if (!language.empty()) {
            // Line breaking and the choice among fallback fonts follow the language.
            PangoAttrList* attributes = pango_attr_list_new();
            pango_attr_list_insert(attributes,
                                   pango_attr_language_new(pango_language_from_string(language.c_str())));
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }

        PangoFontDescription* description =
            pango_font_description_from_string(fontDescriptionFor(style.font).c_str());
        pango_font_description_set_absolute_size(description, std::max(1.0f, style.size) * PANGO_SCALE);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);

        if (style.box.width > 0) {
            pango_layout_set_width(layout, int(style.box.width * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            if (style.maxLines > 0) {
                pango_layout_set_height(layout, -style.maxLines);
                pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            }
        }
        // Pango reads left and right as "start" and "end" of a right-to-left paragraph; a label's
        // alignment is what the screen shows, so it is swapped back for such text.
        PangoAlignment alignment = pangoAlignment(style.hAlign);
        PangoLayoutLine* firstLine = pango_layout_get_line_readonly(layout, 0);
        if (firstLine && pango_layout_line_get_resolved_direction(firstLine) == PANGO_DIRECTION_RTL &&
            alignment != PANGO_ALIGN_CENTER) {
            alignment = alignment == PANGO_ALIGN_LEFT ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
        }
        pango_layout_set_alignment(layout, alignment);

        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);

        extents.lineCount = pango_layout_get_line_count(layout);
        extents.cut = pango_layout_is_ellipsized(layout);
        extents.brokeWord = startsLineInsideWord(layout);
        extents.size.width = style.box.width > 0 ? style.box.width : float(std::max(0, logical.width));
        extents.size.height = style.box.height > 0 ? style.box.height : float(std::max(0, logical.height));

        if (style.box.height > 0) {
            double free = style.box.height - logical.height;
            top = style.vAlign == VAlign::Center ? free / 2 : style.vAlign == VAlign::Bottom ? free : 0;
        }
        top = std::round(top);
        // A layout without a width starts its lines where Pango puts them (x may be non-zero for
        // centred or right-aligned multi-line text); shift it so the widest line starts at 0.
        left = style.box.width > 0 ? 0 : -logical.x;
        extents.logical = Rect(float(logical.x + left), float(logical.y + top), float(logical.width),
                               float(logical.height));
        extents.ink = Rect(float(ink.x + left), float(ink.y + top), float(ink.width), float(ink.height));
    }
    ~Layout() { g_object_unref(layout); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
};

// Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per pixel.
Image imageOf(cairo_surface_t* surface) {
    Image image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.premultiplied = true;
    image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint8_t* out = image.pixel(0, y);
        for (int x = 0; x < image.width; ++x, out += 4) {
            uint32_t argb = row[x];
            out[0] = uint8_t(argb >> 16);
            out[1] = uint8_t(argb >> 8);
            out[2] = uint8_t(argb);
            out[3] = uint8_t(argb >> 24);
        }
    }
    return image;
}

// Cuts a glyph's image down to its covered pixels (none: an empty image).
void trimToInk(GlyphImage& glyph) {
    const Image& image = glyph.image;
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixel(x, y)[3]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        glyph = GlyphImage();
        return;
    }
    if (x0 == 0 && y0 == 0 && x1 == image.width - 1 && y1 == image.height - 1)
        return;
    Image trimmed;
    trimmed.width = x1 - x0 + 1;
    trimmed.height = y1 - y0 + 1;
    trimmed.premultiplied = true;
    trimmed.pixels.resize(size_t(trimmed.width) * size_t(trimmed.height) * 4);
    for (int y = 0; y < trimmed.height; ++y)
        std::memcpy(trimmed.pixel(0, y), image.pixel(x0, y0 + y), size_t(trimmed.width) * 4);
    glyph.left += x0;
    glyph.top += y0;
    glyph.image = std::move(trimmed);
}

}  // namespace

TextExtents measureWithPango(const std::string& utf8, const TextStyle& style) {
    return Layout(utf8, style).extents;
}

RasterizedText rasterizeWithPango(const std::string& utf8, const TextStyle& style) {
    Layout laid(utf8, style);
    PangoLayout* layout = laid.layout;
    RasterizedText result;
    result.lineCount = laid.extents.lineCount;
    result.unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout);
    result.size = laid.extents.size;
    result.logical = laid.extents.logical;
    result.ink = laid.extents.ink;
    result.cut = laid.extents.cut;
    const double left = laid.left, top = laid.top;

    int width = clampSide(result.size.width);
    int height = clampSide(result.size.height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_move_to(cr, left, top);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);

    result.image = imageOf(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return result;
}

namespace {

// The fonts that placed glyphs name, by the number in their keys; held for the process (Pango's
// font map keeps them anyway).
struct GlyphFonts {
    std::vector<PangoFont*> fonts;
    std::unordered_map<PangoFont*, uint32_t> numbers;

    uint32_t numberOf(PangoFont* font) {
        auto known = numbers.find(font);
        if (known != numbers.end())
            return known->second;
        g_object_ref(font);
        fonts.push_back(font);
        return numbers[font] = uint32_t(fonts.size() - 1);
    }
};

GlyphFonts& glyphFonts() {
    static GlyphFonts fonts;
    return fonts;
}

}  // namespace

namespace {

bool isOneLine(const Layout& laid) {
    return laid.extents.lineCount <= 1 && !laid.extents.cut &&
           pango_layout_get_unknown_glyphs_count(laid.layout) == 0 &&
           laid.extents.size.width <= kMaxImageSide && laid.extents.size.height <= kMaxImageSide;
}

// Appends the line's glyphs where pango_cairo_show_layout puts them: the layout's origin, the
// run's start and baseline, the glyph's advance so far and offset, all in Pango units. False for
// a right-to-left run (such text is drawn whole).
bool placeGlyphs(const Layout& laid, std::vector<GlyphLayout::Placed>& out) {
    const int left = int(laid.left) * PANGO_SCALE, top = int(laid.top) * PANGO_SCALE;
    PangoLayoutIter* iter = pango_layout_get_iter(laid.layout);
    bool placed = true;
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run)
            continue;
        if (run->item->analysis.level % 2 || !run->item->analysis.font) {
            placed = false;
            break;
        }
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        const int baseline = top + pango_layout_iter_get_baseline(iter) - run->y_offset;
        const uint32_t font = glyphFonts().numberOf(run->item->analysis.font);
        int x = left + logical.x;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& info = run->glyphs->glyphs[i];
            if (info.glyph != PANGO_GLYPH_EMPTY) {
                const int gx = x + info.geometry.x_offset, gy = baseline + info.geometry.y_offset;
                GlyphLayout::Placed glyph;
                glyph.key = GlyphKey{font, info.glyph, uint16_t(gx & (PANGO_SCALE - 1)),
                                     uint16_t(gy & (PANGO_SCALE - 1))};
                glyph.x = gx >> 10;  // floor, for negative positions too
                glyph.y = gy >> 10;
                out.push_back(glyph);
            }
            x += info.geometry.width;
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return placed;
}

// Laying out a line costs about as much as its characters; a label that counts changes a few
// of them. So a plain line is put together from pieces laid out once and kept: its words and
// spaces, and the digits of a number two by two where the font's digits never kern or join
// (tried once per font). Pango rounds glyph advances to whole pixels, so pieces side by side
// are the line Pango would lay out, which the tests check glyph for glyph.
//
// Drawing costs about as much as the quads a line is made of, so a piece of several glyphs that
// keeps coming back (a label's fixed words, the digit pairs of a counter) is then given as one
// glyph of its own: its glyphs drawn together once, as the whole line draws them; a space that
// keeps coming back is then given as no glyph at all.
struct Piece {
    bool usable = false;
    std::vector<GlyphLayout::Placed> glyphs;    // from the piece's top-left
    int advance = 0, height = 0, baseline = 0;  // Pango units
    PangoRectangle ink{};
    int uses = 0;                    // times put in a line
    bool settled = false;            // drawn as one glyph (or none), or kept as glyphs for good
    uint32_t image = kNoPieceImage;  // its number as one glyph (see PieceImages)
    bool inkless() const { return ink.width <= 0 || ink.height <= 0; }
};

bool samePlacement(const std::vector<GlyphLayout::Placed>& a, const std::vector<GlyphLayout::Placed>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const GlyphLayout::Placed& p, const GlyphLayout::Placed& q) {
                          return p.key == q.key && p.x == q.x && p.y == q.y;
                      });
}

// The pieces given as one glyph each, by number (the glyph of a key whose font is
// kPieceImageFont). Kept for the process, as the glyph cache keeps their images: a piece laid
// out again after the pieces were forgotten gets its old number back when its glyphs are the
// same. Their pixels are limited to a quarter of the text pages, so that single glyphs always
// find room; past that, pieces stay glyph by glyph.
class PieceImages {
public:
    uint32_t numberFor(const std::string& key, const Piece& piece) {
        auto known = _numbers.find(key);
        if (known != _numbers.end() && samePlacement(_glyphs[known->second], piece.glyphs))
            return known->second;
        const long pixels =
            long(PANGO_PIXELS_CEIL(piece.ink.x + piece.ink.width) - PANGO_PIXELS_FLOOR(piece.ink.x) + 2) *
            long(PANGO_PIXELS_CEIL(piece.ink.y + piece.ink.height) - PANGO_PIXELS_FLOOR(piece.ink.y) + 2);
        if (_pixels + pixels > kMaxPixels)
            return kNoPieceImage;
        _pixels += pixels;
        _glyphs.push_back(piece.glyphs);
        return _numbers[key] = uint32_t(_glyphs.size() - 1);
    }
    const std::vector<GlyphLayout::Placed>* glyphs(uint32_t number) const {
        return number < _glyphs.size() ? &_glyphs[number] : nullptr;
    }

private:
    static constexpr long kMaxPixels = 1L << 20;
    std::vector<std::vector<GlyphLayout::Placed>> _glyphs;
    std::unordered_map<std::string, uint32_t> _numbers;
    long _pixels = 0;
};

PieceImages& pieceImages() {
    static PieceImages images;
    return images;
}

class Pieces {
public:
    void clear() {
        _styles.clear();
        _count = 0;
    }

    // False when a piece cannot be put beside others (the line is then laid out whole).
    bool compose(const std::string& utf8, const TextStyle& style, GlyphLayout& out) {
        const std::string& language = style.language.empty() ? textLanguage() : style.language;
        _prefix = fontDescriptionFor(style.font);
        _prefix += '\x1f';
        _prefix += std::to_string(style.size);
        _prefix += '\x1f';
        _prefix += language;
        _prefix += '\x1f';
        if (_count > kMaxPieces)
            clear();
        _style = &_styles[_prefix];
        TextStyle pieceStyle;
        pieceStyle.font = style.font;
        pieceStyle.size = style.size;
        pieceStyle.language = language;
        int x = 0, height = -1, baseline = 0;
        PangoRectangle ink{0, 0, 0, 0};
        auto add = [&](const char* text, size_t length) {
            Piece& piece = find(text, length, pieceStyle);
            if (!piece.usable || (height >= 0 && (piece.height != height || piece.baseline != baseline)))
                return false;
            height = piece.height;
            baseline = piece.baseline;
            // A space, or a piece of several glyphs, that keeps coming back: no glyph at all, or one.
            if (!piece.settled && (piece.glyphs.size() > 1 || piece.inkless()) &&
                ++piece.uses >= kPieceUsesBeforeOneGlyph) {
                piece.settled = true;
                if (!piece.inkless())
                    piece.image = pieceImages().numberFor(_prefix + std::string(text, length), piece);
            }
            if (piece.settled && piece.inkless()) {
                // nothing to draw
            } else if (piece.image != kNoPieceImage) {
                GlyphLayout::Placed whole;
                whole.key = GlyphKey{kPieceImageFont, piece.image, 0, 0};
                whole.x = x / PANGO_SCALE;
                out.glyphs.push_back(whole);
            } else {
                for (GlyphLayout::Placed glyph : piece.glyphs) {
                    glyph.x += x / PANGO_SCALE;
                    out.glyphs.push_back(glyph);
                }
            }
            if (piece.ink.width > 0 && piece.ink.height > 0) {
                PangoRectangle moved = piece.ink;
                moved.x += x;
                if (ink.width <= 0) {
                    ink = moved;
                } else {
                    const int x1 = std::max(ink.x + ink.width, moved.x + moved.width);
                    const int y1 = std::max(ink.y + ink.height, moved.y + moved.height);
                    ink.x = std::min(ink.x, moved.x);
                    ink.y = std::min(ink.y, moved.y);
                    ink.width = x1 - ink.x;
                    ink.height = y1 - ink.y;
                }
            }
            x += piece.advance;
            return true;
        };
        const bool digitsApart = digitsStandApart(pieceStyle);
        for (size_t i = 0; i < utf8.size();) {
            size_t end = i + 1;
            if (utf8[i] != ' ') {
                while (end < utf8.size() && utf8[end] != ' ')
                    ++end;
            }
            const bool number = digitsApart && std::all_of(utf8.begin() + long(i), utf8.begin() + long(end),
                                                           [](char c) { return c >= '0' && c <= '9'; });
            if (number) {
                for (size_t d = i; d < end; d += 2) {
                    if (!add(utf8.data() + d, std::min<size_t>(2, end - d)))
                        return false;
                }
            } else if (!add(utf8.data() + i, end - i)) {
                return false;
            }
            i = end;
        }
        // The line's extents as pango_layout_get_pixel_extents gives them (both rounded outwards).
        const int width = x / PANGO_SCALE, lineHeight = PANGO_PIXELS_CEIL(height);
        TextExtents& extents = out.extents;
        extents = TextExtents();
        extents.lineCount = 1;
        extents.size.width = float(width);
        extents.size.height = style.box.height > 0 ? style.box.height : float(lineHeight);
        double top = 0;
        if (style.box.height > 0) {
            const double free = style.box.height - lineHeight;
            top = style.vAlign == VAlign::Center ? free / 2 : style.vAlign == VAlign::Bottom ? free : 0;
        }
        const int shift = int(std::round(top));
        extents.logical = Rect(0, float(shift), float(width), float(lineHeight));
        extents.ink = Rect(0, float(shift), 0, 0);
        if (ink.width > 0 && ink.height > 0) {
            const int x0 = PANGO_PIXELS_FLOOR(ink.x), y0 = PANGO_PIXELS_FLOOR(ink.y);
            extents.ink = Rect(float(x0), float(y0 + shift), float(PANGO_PIXELS_CEIL(ink.x + ink.width) - x0),
                               float(PANGO_PIXELS_CEIL(ink.y + ink.height) - y0));
        }
        if (extents.size.width > kMaxImageSide || extents.size.height > kMaxImageSide)
            return false;
        for (GlyphLayout::Placed& glyph : out.glyphs)
            glyph.y += shift;
        out.width = clampSide(extents.size.width);
        out.height = clampSide(extents.size.height);
        return true;
    }

private:
    static constexpr size_t kMaxPieces = 4096;

    // A piece of the style compose is working with.
    Piece& find(const char* text, size_t length, const TextStyle& style) {
        _key.assign(text, length);
        auto known = _style->pieces.find(_key);
        if (known != _style->pieces.end())
            return known->second;
        Piece piece;
        Layout laid(std::string(text, length), style);
        PangoRectangle ink, logical;
        pango_layout_get_extents(laid.layout, &ink, &logical);
        piece.usable = isOneLine(laid) && logical.x == 0 && logical.width % PANGO_SCALE == 0 &&
                       placeGlyphs(laid, piece.glyphs);
        piece.advance = logical.width;
        piece.height = logical.height;
        piece.baseline = pango_layout_get_baseline(laid.layout);
        piece.ink = ink;
        ++_count;
        return _style->pieces.emplace(_key, std::move(piece)).first->second;
    }

    // True when every pair of digits is laid out as the two digits side by side.
    bool digitsStandApart(const TextStyle& style) {
        if (_style->digitsApart >= 0)
            return _style->digitsApart;
        bool apart = true;
        for (char a = '0'; a <= '9' && apart; ++a) {
            for (char b = '0'; b <= '9' && apart; ++b) {
                // References stay valid as the map grows.
                const char digits[] = {a, b};
                const Piece& first = find(&digits[0], 1, style);
                const Piece& second = find(&digits[1], 1, style);
                const Piece& pair = find(digits, 2, style);
                apart = first.usable && second.usable && pair.usable &&
                        pair.glyphs.size() == first.glyphs.size() + second.glyphs.size() &&
                        pair.advance == first.advance + second.advance;
                for (size_t g = 0; apart && g < pair.glyphs.size(); ++g) {
                    GlyphLayout::Placed expected =
                        g < first.glyphs.size() ? first.glyphs[g] : second.glyphs[g - first.glyphs.size()];
                    if (g >= first.glyphs.size())
                        expected.x += first.advance / PANGO_SCALE;
                    const GlyphLayout::Placed& got = pair.glyphs[g];
                    apart = got.key == expected.key && got.x == expected.x && got.y == expected.y;
                }
            }
        }
        _style->digitsApart = apart;
        return apart;
    }

    // The pieces of one font, size and language.
    struct StylePieces {
        std::unordered_map<std::string, Piece> pieces;
        int digitsApart = -1;  // unknown until tried
    };
    std::unordered_map<std::string, StylePieces> _styles;  // by font, size and language
    StylePieces* _style = nullptr;
    size_t _count = 0;
    std::string _prefix, _key;
};

Pieces& pieces() {
    static Pieces cache;
    return cache;
}

}  // namespace

void forgetPiecesWithPango() {
    pieces().clear();
}

namespace {

// A line that pieces can make: plain ASCII without control characters, no box width (so no
// alignment inside it), and a language whose line-breaking rules leave such text alone.
bool isPlainLine(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty() || style.box.width > 0)
        return false;
    const std::string& language = style.language.empty() ? textLanguage() : style.language;
    for (const char* cjk : {"ko", "ja", "zh"}) {
        if (language.rfind(cjk, 0) == 0)
            return false;
    }
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace

bool layoutGlyphsWholeWithPango(const std::string& utf8, const TextStyle& style, GlyphLayout& out) {
    out.glyphs.clear();
    Layout laid(utf8, style);
    if (!isOneLine(laid) || !placeGlyphs(laid, out.glyphs)) {
        out.glyphs.clear();
        return false;
    }
    out.extents = laid.extents;
    out.width = clampSide(laid.extents.size.width);
    out.height = clampSide(laid.extents.size.height);
    return true;
}

bool layoutGlyphsWithPango(const std::string& utf8, const TextStyle& style, GlyphLayout& out) {
    out.glyphs.clear();
    if (isPlainLine(utf8, style)) {
        if (pieces().compose(utf8, style, out))
            return true;
        out.glyphs.clear();
    }
    return layoutGlyphsWholeWithPango(utf8, style, out);
}

namespace {

// Glyphs placed as a layout places them (whole pixels from the image's top-left, the origin's
// place inside its pixel in the key), drawn together as the whole line draws them, with a
// margin for antialiasing; the image is then trimmed to the pixels they cover.
GlyphImage drawGlyphs(const GlyphLayout::Placed* glyphs, size_t count) {
    GlyphImage result;
    const GlyphFonts& fonts = glyphFonts();
    auto origin = [](const GlyphLayout::Placed& placed, double& x, double& y) {
        x = placed.x + double(placed.key.subX) / PANGO_SCALE;
        y = placed.y + double(placed.key.subY) / PANGO_SCALE;
    };
    int x0 = kMaxImageSide, y0 = kMaxImageSide, x1 = -kMaxImageSide, y1 = -kMaxImageSide;
    for (size_t i = 0; i < count; ++i) {
        if (glyphs[i].key.font >= fonts.fonts.size())
            return result;
        PangoRectangle ink;
        pango_font_get_glyph_extents(fonts.fonts[glyphs[i].key.font], glyphs[i].key.glyph, &ink, nullptr);
        if (ink.width <= 0 || ink.height <= 0)
            continue;
        double x, y;
        origin(glyphs[i], x, y);
        x0 = std::min(x0, int(std::floor(double(ink.x) / PANGO_SCALE + x)) - 2);
        y0 = std::min(y0, int(std::floor(double(ink.y) / PANGO_SCALE + y)) - 2);
        x1 = std::max(x1, int(std::ceil(double(ink.x + ink.width) / PANGO_SCALE + x)) + 2);
        y1 = std::max(y1, int(std::ceil(double(ink.y + ink.height) / PANGO_SCALE + y)) + 2);
    }
    if (x0 >= x1 || y0 >= y1)
        return result;
    const int width = std::min(x1 - x0, kMaxImageSide), height = std::min(y1 - y0, kMaxImageSide);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    std::vector<cairo_glyph_t> run;
    for (size_t i = 0; i < count;) {
        // One call per font, as Pango draws a run.
        const uint32_t font = glyphs[i].key.font;
        run.clear();
        for (; i < count && glyphs[i].key.font == font; ++i) {
            double x, y;
            origin(glyphs[i], x, y);
            run.push_back(cairo_glyph_t{glyphs[i].key.glyph, x - x0, y - y0});
        }
        cairo_set_scaled_font(cr, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(fonts.fonts[font])));
        cairo_show_glyphs(cr, run.data(), int(run.size()));
    }
    cairo_surface_flush(surface);
    result.image = imageOf(surface);
    result.left = x0;
    result.top = y0;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    trimToInk(result);
    return result;
}

}  // namespace

GlyphImage rasterizeGlyphWithPango(const GlyphKey& key) {
    if (key.font == kPieceImageFont) {
        const std::vector<GlyphLayout::Placed>* glyphs = pieceImages().glyphs(key.glyph);
        return glyphs ? drawGlyphs(glyphs->data(), glyphs->size()) : GlyphImage();
    }
    GlyphLayout::Placed alone;
    alone.key = key;
    return drawGlyphs(&alone, 1);
}

}  // namespace eng::text
