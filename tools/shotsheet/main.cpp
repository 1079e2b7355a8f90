// Lays screenshots and pictures out on one sheet with a caption each, for reviewing a
// language's screens at a glance:
//   shotsheet --out sheet.png [--title TEXT] [--width PIXELS] CAPTION=FILE[@SCALE] ...
// Tiles flow left to right and wrap at the sheet's width; a missing or unreadable picture
// gets a tile saying so, so a broken run still yields a sheet.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Copies of a Tile share the image pointer, so main loads pictures only once the list is complete
// and destroys each one a single time, after drawing.
struct Tile {
    std::string caption, file;
    double scale = 1;
    cairo_surface_t* image = nullptr;  // null: could not be read
    // An unreadable picture takes a fixed 360 by 80 box, whatever its scale.
    double width() const { return image ? cairo_image_surface_get_width(image) * scale : 360; }
    double height() const { return image ? cairo_image_surface_get_height(image) * scale : 80; }
};

constexpr double kGap = 16, kCaption = 30;

// Puts the top left corner of the text at x, y and ends it with an ellipsis where it would pass
// maxWidth.
void text(cairo_t* cr, const std::string& words, double x, double y, double size, double maxWidth) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
    // An absolute size is in pixels here, not points, so the font resolution doesn't change it.
    // Pango counts in units of 1/PANGO_SCALE, hence the factor.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(layout, int(maxWidth * PANGO_SCALE));
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_text(layout, words.c_str(), -1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

int usage() {
    std::fprintf(stderr,
                 "usage: shotsheet --out FILE [--title TEXT] [--width PIXELS] CAPTION=FILE[@SCALE] ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, title;
    double sheetWidth = 1900;
    std::vector<Tile> tiles;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--title" && i + 1 < argc) {
            title = argv[++i];
        } else if (arg == "--width" && i + 1 < argc) {
            sheetWidth = std::max(400.0, std::atof(argv[++i]));
        } else if (const size_t eq = arg.find('='); eq != std::string::npos && arg[0] != '-') {
            // The first '=' splits, so a path may contain more of them but a caption can't. A
            // leading '-' never gets here, which sends a mistyped option to usage().
            Tile t;
            t.caption = arg.substr(0, eq);
            t.file = arg.substr(eq + 1);
            if (const size_t at = t.file.rfind('@'); at != std::string::npos) {
                t.scale = std::clamp(std::atof(t.file.c_str() + at + 1), 0.05, 4.0);
                t.file.resize(at);
            }
            tiles.push_back(t);
        } else {
            return usage();
        }
    }
    if (out.empty() || tiles.empty())
        return usage();
    for (Tile& t : tiles) {
        // Cairo returns a surface object even on failure, so the status tells the outcome and a
        // failed surface has to be destroyed too.
        cairo_surface_t* s = cairo_image_surface_create_from_png(t.file.c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
            t.image = s;
        else
            cairo_surface_destroy(s);
    }
    // Rows: as many tiles as fit the width, each row as high as its highest tile.
    struct Row {
        size_t first, end;
        double height;
    };
    std::vector<Row> rows;
    double x = kGap, top = title.empty() ? kGap : 70;
    for (size_t i = 0; i < tiles.size(); ++i) {
        // A tile wider than the sheet counts as one full row, so it gets a row to itself.
        const double w = std::min(tiles[i].width(), sheetWidth - 2 * kGap);
        // At width 1900, tiles 600 wide start at x 16, 632 and 1248; a fourth would need 1864 +
        // 600 + 16 = 2480 and opens a new row.
        if (rows.empty() || x + w + kGap > sheetWidth) {
            rows.push_back(Row{i, i, 0});
            x = kGap;
        }
        rows.back().end = i + 1;
        rows.back().height = std::max(rows.back().height, tiles[i].height() + kCaption);
        x += w + kGap;
    }
    // Has to add the same steps as y in the drawing loop. One untitled row holding just a missing
    // picture gives 16 + (80 + 30) + 16 = 142.
    double height = top;
    for (const Row& r : rows)
        height += r.height + kGap;
    // The cap stays below 32767, cairo's largest side for an image surface; whatever lies lower is
    // clipped.
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(sheetWidth), int(std::min(height, 30000.0)));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.17, 0.17, 0.2);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    if (!title.empty())
        text(cr, title, kGap, 16, 34, sheetWidth - 2 * kGap);
    double y = top;
    int missing = 0;
    for (const Row& r : rows) {
        x = kGap;
        for (size_t i = r.first; i < r.end; ++i) {
            const Tile& t = tiles[i];
            cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
            text(cr, t.caption, x, y + 4, 18, std::max(t.width(), 120.0));
            if (t.image) {
                // Save and restore confine the shift and scaling to this picture; otherwise they
                // would add up from tile to tile.
                cairo_save(cr);
                cairo_translate(cr, x, y + kCaption);
                cairo_scale(cr, t.scale, t.scale);
                cairo_set_source_surface(cr, t.image, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            } else {
                ++missing;
                cairo_set_source_rgb(cr, 1, 0.45, 0.45);
                text(cr, "missing: " + t.file, x, y + kCaption + 10, 16, t.width());
            }
            x += t.width() + kGap;
        }
        y += r.height + kGap;
    }
    cairo_destroy(cr);
    const cairo_status_t written = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    for (Tile& t : tiles)
        if (t.image)
            cairo_surface_destroy(t.image);
    // Missing pictures are reported but still end with 0; a sheet that can't be written gives 1
    // and bad arguments give 2.
    if (written != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "shotsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    if (missing > 0)
        std::fprintf(stderr, "shotsheet: %d of %zu pictures missing in %s\n", missing, tiles.size(),
                     out.c_str());
    return 0;
}
