/*
 * Draws the shapes, gradients, blurs and glossy button faces of the pictures with cairo. The path
 * helpers only add to the current path; the paint helpers build a gradient pattern, fill or stroke
 * with it and destroy it. fillVertical() leaves its path in place, so panel() and the button faces
 * clear it before they add the next shape. For shadows, withShadow() pads a picture, shadowOf()
 * stains its alpha with one colour and blurred() softens the result. Colours run from 0 to 1 and y
 * grows downwards.
 */
#include "tools/assetgen/Draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

// Bits above the low 24 are ignored. 0xFFE08A gives r = 255/255 = 1, g = 224/255 = 0.878 and b =
// 138/255 = 0.541.
Rgb hex(uint32_t rgb) {
    return Rgb{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// t = 0 gives a and t = 1 gives b; t is not clamped, so values outside that range overshoot.
// darken(c, 0.35) comes here with black as b and keeps 65% of each channel.
Rgb mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits r to half the shorter side so that corners cannot overlap: a wide box 36 high, asked
    // for 22, gets 18. A negative r, possible when a caller subtracts insets, becomes 0.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without this the first arc would be joined by a line to the point where the path last ended.
    cairo_new_sub_path(cr);
    // The arcs run clockwise from the top right corner, and cairo_arc() links each to the previous
    // one with a straight line, which forms the sides.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void regularPolygon(cairo_t* cr, double cx, double cy, double radius, int sides, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        // With y growing downwards, -kPi / 2 puts the first corner straight up. Four sides turned
        // by kPi / 4 give an upright square.
        double a = rotation + 2 * kPi * i / sides - kPi / 2;
        cairo_line_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between the two radii, kPi / points apart: 5 points make 10 corners at
        // 36 degree steps, the first an outer one at the top.
        double a = rotation + kPi * i / points - kPi / 2;
        double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// The caller owns the returned pattern and must release it with cairo_pattern_destroy().
cairo_pattern_t* verticalGradient(double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    return p;
}

// The gradient stays behind as the context's source, so set a colour before stroking the kept
// path. Call cairo_new_path() before adding another shape, or the old outline is painted with it.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top, alpha);
    addStop(p, 1, bottom, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so only the local one is dropped here.
    cairo_pattern_destroy(p);
}

namespace {

// One horizontal and one vertical box pass over premultiplied ARGB.
void boxPass(std::vector<float>& buf, int w, int h, int r, bool horizontal) {
    // Results go to a second buffer because the running sum still has to read unblurred
    // neighbours.
    std::vector<float> out(buf.size());
    int n = horizontal ? w : h;
    int lines = horizontal ? h : w;
    for (int l = 0; l < lines; ++l) {
        for (int c = 0; c < 4; ++c) {
            auto at = [&](int i) -> float {
                // Positions outside the line count as transparent, while the divisor stays 2 * r +
                // 1, so shapes touching the border fade there.
                i = std::clamp(i, -1, n);
                if (i < 0 || i >= n)
                    return 0.f;
                size_t idx = horizontal ? (size_t(l) * w + i) : (size_t(i) * w + l);
                return buf[idx * 4 + c];
            };
            // Starts with the window around pixel 0; after that each step costs one addition and
            // one subtraction, whatever r is.
            float sum = 0;
            for (int i = -r; i <= r; ++i)
                sum += at(i);
            for (int i = 0; i < n; ++i) {
                size_t idx = horizontal ? (size_t(l) * w + i) : (size_t(i) * w + l);
                out[idx * 4 + c] = sum / float(2 * r + 1);
                // Slides the window one pixel on: with r = 2, going from i = 0 to 1 adds pixel 3
                // and drops pixel -2.
                sum += at(i + r + 1) - at(i - r);
            }
        }
    }
    buf.swap(out);
}

}  // namespace

// The result has the size of src, so blur that would spill over the border is cut off; pad the
// picture first if it must show. All four bytes of a pixel get the same treatment, so channel
// order does not matter.
Surface blurred(const Surface& src, int radius) {
    int w = src.width(), h = src.height();
    Surface dst(w, h);
    if (w <= 0 || h <= 0)
        return dst;
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(src.get());
    const unsigned char* sp = cairo_image_surface_get_data(src.get());
    // Rows may be padded, so they are stepped by the stride and not by w * 4.
    int sstride = cairo_image_surface_get_stride(src.get());
    std::vector<float> buf(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                buf[(size_t(y) * w + x) * 4 + c] = sp[y * sstride + x * 4 + c];
    // Radius 18 gives r = 9, a window of 19 pixels, and three passes spread a pixel by up to 27.
    // Radius 0 or 1 still blurs with r = 1.
    int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(buf, w, h, r, true);
        boxPass(buf, w, h, r, false);
    }
    cairo_surface_flush(dst.get());
    unsigned char* dp = cairo_image_surface_get_data(dst.get());
    int dstride = cairo_image_surface_get_stride(dst.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                dp[y * dstride + x * 4 + c] =
                    (unsigned char)std::clamp(std::lround(buf[(size_t(y) * w + x) * 4 + c]), 0L, 255L);
    // Tells cairo that the pixels were changed behind its back.
    cairo_surface_mark_dirty(dst.get());
    return dst;
}

Surface shadowOf(const Surface& src, int radius, Rgb colour, double alpha) {
    Surface flat(src.width(), src.height());
    {
        // The block ends the Pen before blurred() reads the pixels of flat.
        Pen cr(flat);
        setColor(cr, colour, alpha);
        // Only the alpha of src counts here: it lets the one colour through, so the colours of src
        // vanish.
        cairo_mask_surface(cr, src.get(), 0, 0);
    }
    return blurred(flat, radius);
}

void paintAt(cairo_t* cr, const Surface& src, double x, double y, double alpha) {
    // Save and restore keep the caller's source colour or pattern from being replaced by the
    // picture.
    cairo_save(cr);
    cairo_set_source_surface(cr, src.get(), x, y);
    if (alpha >= 1.0)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// The result is larger than src, so callers must place it by its new size: a 54 pixel picture with
// margin 3 becomes 60 x 60.
Surface withShadow(const Surface& src, int margin, double dy, double alpha) {
    Surface out(src.width() + 2 * margin, src.height() + 2 * margin);
    // The empty border gives the blur room. With margin 3, r is 1 and three passes reach just 3
    // pixels.
    Surface padded(out.width(), out.height());
    {
        Pen cr(padded);
        paintAt(cr, src, margin, margin);
    }
    Surface sh = shadowOf(padded, margin, Rgb{0.02, 0.0, 0.08}, alpha);
    Pen cr(out);
    // The shadow already contains the margin, so it moves by dy alone, and it goes first to lie
    // under src.
    paintAt(cr, sh, 0, dy);
    paintAt(cr, src, margin, margin);
    return out;
}

Surface flippedHorizontally(const Surface& src) {
    Surface out(src.width(), src.height());
    Pen cr(out);
    // Together with the scale below this maps x to width - x; mirroring alone would put the
    // picture left of the surface.
    cairo_translate(cr, src.width(), 0);
    cairo_scale(cr, -1, 1);
    paintAt(cr, src, 0, 0);
    return out;
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb body, Rgb rim) {
    // Outer rim with a lip (darker band at the bottom).
    roundedRect(cr, x, y, w, h, r);
    fillVertical(cr, y, y + h, lighten(rim, 0.25), darken(rim, 0.35));
    cairo_new_path(cr);
    // The frame is 3.5% of the shorter side but at least 6: a side of 400 gives 14. The body ends
    // 1.6 * b above the bottom, here 22.4, which leaves the lip.
    double b = std::max(6.0, std::min(w, h) * 0.035);
    // Body.
    roundedRect(cr, x + b, y + b, w - 2 * b, h - 2 * b - b * 0.6, r - b * 0.7);
    fillVertical(cr, y + b, y + h - b, lighten(body, 0.12), darken(body, 0.18));
    cairo_new_path(cr);
    // Inner shading line along the top of the body, and a thin bright rim line.
    roundedRect(cr, x + b, y + b, w - 2 * b, h - 2 * b - b * 0.6, r - b * 0.7);
    cairo_set_line_width(cr, 2.0);
    setColor(cr, darken(body, 0.45), 0.6);
    cairo_stroke(cr);
    roundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, r - 1);
    cairo_set_line_width(cr, 2.0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0, Rgb{1, 1, 1}, 0.55);
    // Beyond the last stop cairo repeats its colour, so the rim line stays invisible below 30% of
    // the height.
    addStop(p, 0.3, Rgb{1, 1, 1}, 0.0);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    // A fine gold line just inside the body frames the content.
    roundedRect(cr, x + b + 8, y + b + 8, w - 2 * b - 16, h - 2 * b - b * 0.6 - 16, std::max(4.0, r - b - 6));
    cairo_set_line_width(cr, 1.5);
    setColor(cr, lighten(rim, 0.2), 0.35);
    cairo_stroke(cr);
    // Soft sheen on the upper part of the body.
    roundedRect(cr, x + b + 4, y + b + 4, w - 2 * b - 8, std::min(60.0, h * 0.18), r - b);
    // Uses the same height as the sheen's box, so the white reaches zero at its lower edge; the 60
    // cap applies from h = 334 up.
    p = cairo_pattern_create_linear(0, y + b, 0, y + b + std::min(60.0, h * 0.18));
    addStop(p, 0, Rgb{1, 1, 1}, 0.16);
    addStop(p, 1, Rgb{1, 1, 1}, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void buttonFace(cairo_t* cr, double x, double y, double w, double h, double r, double lip, Rgb face) {
    // Lip: the same shape, darker, showing below the face.
    roundedRect(cr, x, y + lip, w, h - lip, r);
    setColor(cr, darken(face, 0.5));
    cairo_fill(cr);
    double fh = h - lip;
    roundedRect(cr, x, y, w, fh, r);
    fillVertical(cr, y, y + fh, lighten(face, 0.28), darken(face, 0.12));
    cairo_new_path(cr);
    // Inner bevel: a bright line along the top edge, darker along the bottom.
    roundedRect(cr, x + 2, y + 2, w - 4, fh - 4, r - 2);
    cairo_set_line_width(cr, 3.0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + fh);
    addStop(p, 0, Rgb{1, 1, 1}, 0.6);
    addStop(p, 0.45, Rgb{1, 1, 1}, 0.0);
    addStop(p, 1, darken(face, 0.4), 0.5);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    // Gloss on the upper half.
    roundedRect(cr, x + w * 0.06, y + 5, w * 0.88, fh * 0.42, std::max(2.0, r - 5));
    p = cairo_pattern_create_linear(0, y + 5, 0, y + 5 + fh * 0.42);
    addStop(p, 0, Rgb{1, 1, 1}, 0.42);
    addStop(p, 1, Rgb{1, 1, 1}, 0.04);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void roundButtonFace(cairo_t* cr, double cx, double cy, double d, Rgb face) {
    double r = d / 2;
    double lip = d * 0.07;
    // Starts without a new sub-path, so the caller's path must be empty. For d = 90 the lip is 6.3
    // and both circles have radius 41.85, their centres 3.15 below and above cy, which fills 90 in
    // height.
    cairo_arc(cr, cx, cy + lip / 2, r - lip / 2, 0, 2 * kPi);
    setColor(cr, darken(face, 0.5));
    cairo_fill(cr);
    double fr = r - lip / 2;
    double fcy = cy - lip / 2;
    cairo_arc(cr, cx, fcy, fr, 0, 2 * kPi);
    fillVertical(cr, fcy - fr, fcy + fr, lighten(face, 0.3), darken(face, 0.15));
    cairo_new_path(cr);
    cairo_arc(cr, cx, fcy, fr - 2, 0, 2 * kPi);
    cairo_set_line_width(cr, 3);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, fcy - fr, 0, fcy + fr);
    addStop(p, 0, Rgb{1, 1, 1}, 0.6);
    addStop(p, 0.5, Rgb{1, 1, 1}, 0.0);
    addStop(p, 1, darken(face, 0.4), 0.5);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, cx, fcy - fr * 0.42);
    cairo_scale(cr, fr * 0.72, fr * 0.44);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // The path keeps its squashed shape, while the gradient below is set in normal coordinates.
    cairo_restore(cr);
    p = cairo_pattern_create_linear(0, fcy - fr * 0.9, 0, fcy);
    addStop(p, 0, Rgb{1, 1, 1}, 0.45);
    addStop(p, 1, Rgb{1, 1, 1}, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void radialGlow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    addStop(p, 0, c, alpha);
    // The extra stop makes the light fall quickly at first and then slowly; it is zero at the
    // radius, so the disc shows no edge.
    addStop(p, 0.35, c, alpha * 0.55);
    addStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void rays(cairo_t* cr, double cx, double cy, double radius, int count, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    addStop(p, 0, c, alpha);
    addStop(p, 0.6, c, alpha * 0.5);
    addStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    // Each ray fills 45% of its share of the circle: 16 rays are 22.5 degrees apart and about 10.1
    // wide.
    double half = kPi / count * 0.45;
    for (int i = 0; i < count; ++i) {
        double a = 2 * kPi * i / count;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + radius * std::cos(a - half), cy + radius * std::sin(a - half));
        cairo_line_to(cr, cx + radius * std::cos(a + half), cy + radius * std::sin(a + half));
        cairo_close_path(cr);
    }
    // One fill for all the rays, so their shared centre is not painted several times over.
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace assetgen
