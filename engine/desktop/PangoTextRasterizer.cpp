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

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/text/LineBreakRules.h"

namespace eng::text {

namespace {

// Larger than any texture a phone GPU of our range takes; text beyond it is clipped.
constexpr int kMaxImageSide = 4096;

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

    // Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per pixel.
    result.image.width = width;
    result.image.height = height;
    result.image.premultiplied = true;
    result.image.pixels.resize(size_t(width) * height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* out = result.image.pixel(0, y);
        for (int x = 0; x < width; ++x, out += 4) {
            uint32_t argb = row[x];
            out[0] = uint8_t(argb >> 16);
            out[1] = uint8_t(argb >> 8);
            out[2] = uint8_t(argb);
            out[3] = uint8_t(argb >> 24);
        }
    }

    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return result;
}

}  // namespace eng::text
