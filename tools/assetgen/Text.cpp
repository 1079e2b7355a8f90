/*
 * Lays out text with Pango and paints it with Cairo as a gradient fill with an optional outline
 * and drop shadow. Both entry points build a Layout, measure its ink box, size a surface from it
 * and pass the origin to drawLayout. renderText shrinks the type to fit the style's limits, while
 * renderGlyph keeps the given size and reports the metrics for placing the glyph.
 */
#include "tools/assetgen/Text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

struct Layout {
    PangoContext* ctx = nullptr;
    PangoLayout* layout = nullptr;
    Layout(const std::string& text, const TextStyle& style, double size) {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        ctx = pango_font_map_create_context(map);
        if (!style.language.empty())
            pango_context_set_language(ctx, pango_language_from_string(style.language.c_str()));
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        // With hinting and metric rounding off, shapes and advances scale evenly with size, so the
        // shrink factor in renderText predicts the next width well.
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(ctx, opts);
        cairo_font_options_destroy(opts);
        layout = pango_layout_new(ctx);
        PangoFontDescription* desc = pango_font_description_from_string(style.families);
        // Set after parsing, so weight and size override whatever the families string says.
        pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);
        if (style.wrapWidth > 0) {
            pango_layout_set_width(layout, style.wrapWidth * PANGO_SCALE);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        }
        pango_layout_set_auto_dir(layout, TRUE);
        pango_layout_set_text(layout, text.c_str(), -1);
    }
    ~Layout() {
        g_object_unref(layout);
        g_object_unref(ctx);
    }
    // A copy would release the same two objects a second time.
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
};

int marginFor(const TextStyle& s) {
    return int(std::ceil(s.outlineWidth)) + 2;
}

// Draws the layout with outline and gradient at (ox, oy) = the layout origin.
void drawLayout(cairo_t* cr, PangoLayout* layout, const TextStyle& s, double ox, double oy, double inkTop,
                double inkBottom) {
    // Cairo keeps the path outside the saved state, so it survives the restore. The gradient below
    // is then given in the caller's coordinates, hence oy + inkTop.
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    pango_cairo_update_layout(cr, layout);
    pango_cairo_layout_path(cr, layout);
    cairo_restore(cr);
    if (s.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke straddles the letter edge and the fill then covers its inner half, so twice
        // the width leaves outlineWidth visible.
        cairo_set_line_width(cr, s.outlineWidth * 2);
        setColor(cr, s.outline);
        cairo_stroke_preserve(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, oy + inkTop, 0, oy + inkBottom);
    addStop(p, 0, s.top);
    addStop(p, 1, s.bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

Surface renderText(const std::string& utf8, TextStyle style) {
    double size = style.size;
    for (int attempt = 0; attempt < 30; ++attempt) {
        Layout l(utf8, style, size);
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(l.layout, &ink, &logical);
        int m = marginFor(style);
        int w = ink.width + 2 * m;
        int h = ink.height + 2 * m + int(std::ceil(std::max(0.0, style.shadowDy)));
        bool tooWide = style.maxWidth > 0 && w > style.maxWidth;
        bool tooHigh = style.maxHeight > 0 && h > style.maxHeight;
        // The last attempt draws at the size it has reached, even if that is still too large.
        if ((tooWide || tooHigh) && attempt < 29) {
            // The margins do not shrink with the type, so only the ink is scaled: limit 200,
            // margin 4 and ink 300 give 192 / 300 = 0.64.
            double k = 1.0;
            if (tooWide)
                k = std::min(k, double(style.maxWidth - 2 * m) / std::max(1, ink.width));
            if (tooHigh)
                k = std::min(k, double(style.maxHeight - 2 * m - style.shadowDy) / std::max(1, ink.height));
            // The upper bound takes at least 3% off per retry, so rounding cannot stall the loop;
            // the lower one stops a tiny or negative factor.
            size *= std::clamp(k, 0.5, 0.97);
            continue;
        }
        Surface text(w, h);
        {
            Pen cr(text);
            drawLayout(cr, l.layout, style, m - ink.x, m - ink.y, ink.y, ink.y + ink.height);
        }
        if (style.shadowAlpha <= 0)
            return text;
        Surface out(w, h);
        Surface sh = shadowOf(text, 3, Rgb{0.05, 0, 0.12}, style.shadowAlpha);
        Pen cr(out);
        paintAt(cr, sh, 0, style.shadowDy);
        paintAt(cr, text, 0, 0);
        return out;
    }
    return Surface(1, 1);
}

Surface renderGlyph(const std::string& utf8, const TextStyle& style, int pad, GlyphMetrics& m) {
    Layout l(utf8, style, style.size);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(l.layout, &ink, &logical);
    // The box is relative to the layout origin: ink.x 3 with pad 4 gives -1, and drawing at +1
    // puts the ink 4 pixels in. pad has to cover outline and shadow, as no other room is added.
    m.inkX = ink.x - pad;
    m.inkY = ink.y - pad;
    m.inkW = ink.width + 2 * pad;
    m.inkH = ink.height + 2 * pad;
    // Taken from the logical box, so a space keeps its width although its ink is empty.
    m.advance = logical.width;
    m.lineHeight = logical.height;
    m.baseline = pango_layout_get_baseline(l.layout) / PANGO_SCALE;
    Surface glyph(std::max(1, m.inkW), std::max(1, m.inkH));
    {
        Pen cr(glyph);
        drawLayout(cr, l.layout, style, -m.inkX, -m.inkY, ink.y, ink.y + ink.height);
    }
    if (style.shadowAlpha <= 0)
        return glyph;
    Surface out(glyph.width(), glyph.height());
    Surface sh = shadowOf(glyph, 2, Rgb{0.05, 0, 0.12}, style.shadowAlpha);
    Pen cr(out);
    paintAt(cr, sh, 0, style.shadowDy);
    paintAt(cr, glyph, 0, 0);
    return out;
}

}  // namespace assetgen
