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

RasterizedText rasterizeWithPango(const std::string& utf8, const TextStyle& style) {
    PangoState& state = pangoState();

    // Bad bytes from a data file become U+FFFD rather than confusing the layout.
    gchar* valid = g_utf8_make_valid(utf8.c_str(), gssize(utf8.size()));
    PangoLayout* layout = pango_layout_new(state.context);
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);

    PangoFontDescription* description =
        pango_font_description_from_string(fontDescriptionFor(style.font).c_str());
    pango_font_description_set_absolute_size(description, std::max(1.0f, style.size) * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);

    if (style.box.width > 0) {
        pango_layout_set_width(layout, int(style.box.width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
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

    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);

    RasterizedText result;
    result.lineCount = pango_layout_get_line_count(layout);
    result.unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout);
    result.size.width = style.box.width > 0 ? style.box.width : float(std::max(0, logical.width));
    result.size.height = style.box.height > 0 ? style.box.height : float(std::max(0, logical.height));

    double top = 0;
    if (style.box.height > 0) {
        double free = style.box.height - logical.height;
        top = style.vAlign == VAlign::Center ? free / 2 : style.vAlign == VAlign::Bottom ? free : 0;
    }
    // A layout without a width starts its lines where Pango puts them (x may be non-zero for
    // centred or right-aligned multi-line text); shift it so the widest line starts at 0.
    double left = style.box.width > 0 ? 0 : -logical.x;

    int width = clampSide(result.size.width);
    int height = clampSide(result.size.height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_move_to(cr, left, std::round(top));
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
    g_object_unref(layout);
    return result;
}

}  // namespace eng::text
