// The jewel blocks and everything drawn on or around them (atlas "img/cell_ui.plist").
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Stages.h"

namespace assetgen {

namespace {

// Side of one board place in pixels. Blocks are a whole number of places wide and one high, so a
// block of width 4 is 312 by 78.
constexpr int kPlace = 78;
const char* kAtlas = "img/cell_ui.plist";

// An offset from the gem's centre, with y growing downwards; polyPath() adds the position and
// scale.
struct Pt {
    double x, y;
};

// The facet outline of each colour, centred on (0, 0), roughly `r` in radius.
std::vector<Pt> facetShape(int colour, double r) {
    std::vector<Pt> v;
    // Vertices are listed in order around the edge without repeating the first, as the users close
    // the ring themselves. The centre must lie inside the shape, because facetedGem() fans
    // triangles out from it.
    switch (colour) {
        case 1:  // heart
            for (int i = 0; i < 36; ++i) {
                double t = 2 * kPi * i / 36;
                double x = 16 * std::pow(std::sin(t), 3);
                // The minus sign turns the curve upright for a y axis that points down. At t = 0
                // the notch has y = -5, which becomes -0.18 r; at t = pi the tip has y = 17, which
                // becomes 1.15 r.
                double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
                v.push_back({x * r / 16.5, (y + 2) * r / 16.5});
            }
            break;
        case 2:  // round brilliant
            for (int i = 0; i < 14; ++i) {
                double a = 2 * kPi * i / 14 - kPi / 2;
                v.push_back({r * std::cos(a), r * std::sin(a)});
            }
            break;
        case 3:  // triangle, point up, centred on its centroid
            for (int i = 0; i < 3; ++i) {
                double a = 2 * kPi * i / 3 - kPi / 2;
                // The radius of 1.2 r makes up for the triangle's small area. With the downward
                // shift it reaches from -1.08 r at the top to 0.72 r at the bottom.
                v.push_back({r * 1.2 * std::cos(a), r * 1.2 * std::sin(a) + r * 0.12});
            }
            break;
        case 4: {  // emerald cut: a square with chamfered corners
            // s is half the side and c the length cut from each corner along both axes. For r = 24
            // they are about 20.6 and 7.8.
            double s = r * 0.86, c = s * 0.38;
            v = {{-s + c, -s}, {s - c, -s}, {s, -s + c}, {s, s - c},
                 {s - c, s},   {-s + c, s}, {-s, s - c}, {-s, -s + c}};
            break;
        }
        case 5:  // hexagon
            for (int i = 0; i < 6; ++i) {
                // Starting at angle 0 puts points at the left and right and flat edges at the top
                // and bottom.
                double a = 2 * kPi * i / 6;
                v.push_back({r * 1.02 * std::cos(a), r * 1.02 * std::sin(a)});
            }
            break;
        case 6:  // five-pointed star
            for (int i = 0; i < 10; ++i) {
                double a = kPi * i / 5 - kPi / 2;
                // Even steps are tips and odd steps are the notches between them, 36 degrees
                // apart, starting with a tip at the top.
                double rr = (i % 2 == 0) ? r * 1.18 : r * 0.55;
                v.push_back({rr * std::cos(a), rr * std::sin(a) + r * 0.06});
            }
            break;
        default:  // rainbow: a four-pointed sparkle
            for (int i = 0; i < 8; ++i) {
                double a = kPi * i / 4 - kPi / 2;
                double rr = (i % 2 == 0) ? r * 1.2 : r * 0.5;
                v.push_back({rr * std::cos(a), rr * std::sin(a)});
            }
            break;
    }
    return v;
}

// Yellow turns olive when mixed with black; its shadows go toward amber instead.
Rgb shade(Rgb base, int colour, double t) {
    // Colours 0 (stone) and 7 (rainbow) take the plain darken() path. The factor 1.05 keeps the
    // mix amount below 1 for t up to about 0.95; the largest t used here is 0.7.
    return colour == 3 ? mix(base, hex(0x8A3A00), t * 1.05) : darken(base, t);
}

// Only builds the path; the caller fills or strokes it. After the new subpath there is no current
// point, so the first line_to acts as a move_to. k scales the shape about its centre.
void polyPath(cairo_t* cr, const std::vector<Pt>& v, double cx, double cy, double k = 1.0) {
    cairo_new_sub_path(cr);
    for (const Pt& p : v)
        cairo_line_to(cr, cx + p.x * k, cy + p.y * k);
    cairo_close_path(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, double alpha) {
    starPath(cr, cx, cy, r, r * 0.22, 4, 0);
    setColor(cr, Rgb{1, 1, 1}, alpha);
    cairo_fill(cr);
    // The disc is wider than the star's inner radius (0.3 r against 0.22 r), which gives the glint
    // a round core. Painting it over the star also makes the middle more opaque: 0.9 twice gives
    // 0.99.
    cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * kPi);
    setColor(cr, Rgb{1, 1, 1}, alpha);
    cairo_fill(cr);
}

// A cut gem: triangles from the centre to each edge shaded by the light from the top left,
// a lighter table in the middle, a dark girdle line and a glint.
void facetedGem(cairo_t* cr, int colour, double cx, double cy, double r, Rgb base, bool iridescent) {
    std::vector<Pt> v = facetShape(colour, r);
    // Unit vector pointing towards the light, up and to the left; its length must stay 1 for the
    // brightness below to stay within 0 to 1.
    const double lx = -0.6, ly = -0.8;
    Rgb dark = shade(base, colour, 0.5), light = lighten(base, 0.6);
    // Shadow of the gem on the block face.
    cairo_save(cr);
    polyPath(cr, v, cx + 1.5, cy + 2.5, 1.02);
    setColor(cr, Rgb{0, 0, 0}, 0.28);
    cairo_fill(cr);
    cairo_restore(cr);
    for (size_t i = 0; i < v.size(); ++i) {
        const Pt& a = v[i];
        const Pt& b = v[(i + 1) % v.size()];
        // The direction from the centre to the middle of the edge stands in for the facet's
        // normal. In the hexagon, the edge facing 210 degrees gives (-0.87, -0.5) and lit = 0.96,
        // while the opposite one gives 0.04.
        double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        double len = std::hypot(mx, my);
        double nx = len > 0 ? mx / len : 0, ny = len > 0 ? my / len : 0;
        double lit = 0.5 + 0.5 * (nx * lx + ny * ly);
        Rgb c = mix(dark, light, lit);
        // Tints successive facets with jewel colours 1 to 6 in turn; the eight facets of the
        // sparkle get 1 to 6, then 1 and 2.
        if (iridescent)
            c = mix(c, jewelColour(1 + int(i) % 6), 0.28);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + a.x, cy + a.y);
        cairo_line_to(cr, cx + b.x, cy + b.y);
        cairo_close_path(cr);
        setColor(cr, c);
        // Stroking the triangle in its own colour covers the thin antialiased seams that would
        // otherwise show between neighbouring facets.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Table.
    polyPath(cr, v, cx, cy, 0.46);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r * 0.4, cy - r * 0.4, cx + r * 0.4, cy + r * 0.4);
    addStop(p, 0, lighten(base, 0.7));
    addStop(p, 1, lighten(base, 0.15));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source pattern, so ours can be released here.
    cairo_pattern_destroy(p);
    setColor(cr, Rgb{1, 1, 1}, 0.45);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Girdle.
    polyPath(cr, v, cx, cy);
    // Drawn after the facets and table so that the dark line covers the facets' outer ends.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.8);
    setColor(cr, shade(base, colour, 0.62), 0.95);
    cairo_stroke(cr);
    sparkle(cr, cx - r * 0.3, cy - r * 0.38, r * 0.42, 0.95);
}

Rgb rainbowAt(double t) {
    static const Rgb stops[] = {hex(0xFF4D4D), hex(0xFF9A2E), hex(0xFFE23D), hex(0x3CD67A),
                                hex(0x3A9BFF), hex(0xB45CFF), hex(0xFF4D9A)};
    // Wraps t into six segments between seven stops. For example, t = 0.25 becomes 1.5, halfway
    // between stops 1 and 2. Since t ends below 6, i + 1 stays inside the array. A t of exactly 1
    // wraps to the first stop, and negative values count as 0.
    t = std::fmod(std::max(0.0, t), 1.0) * 6;
    int i = int(t);
    return mix(stops[i], stops[i + 1], t - i);
}

enum class Kind { Normal, Rainbow, Stone };

// Paints from back to front: bevel, face, grooves, gems or stone texture, then gloss. Changing the
// order would hide layers. Stone ignores the jewel colour for its base, while Rainbow still uses
// it for the border of the face.
Surface block(int width, int colour, Kind kind) {
    const int W = width * kPlace, H = kPlace;
    Surface s(W, H);
    Pen cr(s);
    Rgb base = kind == Kind::Stone ? hex(0x8B8A99) : jewelColour(colour);
    // Outer bevel: bright on top, dark at the bottom, so the block stands out of the board.
    roundedRect(cr, 1.5, 1.5, W - 3, H - 3, 14);
    if (kind == Kind::Rainbow) {
        // The path survives this fill, and the border stroke below relies on it.
        fillVertical(cr, 0, H, hex(0xFFFFFF), hex(0x8E86B8));
    } else {
        fillVertical(cr, 0, H, lighten(base, 0.5), shade(base, colour, 0.5));
    }
    cairo_set_line_width(cr, 1.6);
    setColor(cr, kind == Kind::Rainbow ? hex(0x3B2C6B) : shade(base, colour, 0.7), 0.9);
    cairo_stroke(cr);
    // Face.
    roundedRect(cr, 6, 5.5, W - 12, H - 13, 9.5);
    // The face is inset further at the bottom than at the top, which leaves a thicker dark lip
    // below and makes the block look raised.
    if (kind == Kind::Rainbow) {
        cairo_pattern_t* p = cairo_pattern_create_linear(6, 0, W - 6, 0);
        // Six steps per place run through the colours once for each place, so long blocks repeat
        // the rainbow instead of stretching it. Width 2 gives 13 stops, with the cycle restarting
        // at i = 6.
        int n = 6 * width;
        for (int i = 0; i <= n; ++i)
            addStop(p, double(i) / n, rainbowAt(double(i) / 6.0));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        // A second pass over the same path shades the rainbow: lighter at the top, unchanged in
        // the middle, darker at the bottom.
        p = cairo_pattern_create_linear(0, 5, 0, H - 8);
        addStop(p, 0, Rgb{1, 1, 1}, 0.35);
        addStop(p, 0.5, Rgb{1, 1, 1}, 0.0);
        addStop(p, 1, Rgb{0, 0, 0.1}, 0.35);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
    } else {
        fillVertical(cr, 5, H - 8, lighten(base, 0.2), shade(base, colour, 0.16));
    }
    cairo_set_line_width(cr, 2);
    setColor(cr, shade(base, colour, 0.5), 0.45);
    cairo_stroke(cr);
    // Grooves between the places of a long block.
    for (int i = 1; i < width; ++i) {
        // A dark line with a thin light one just to its right reads as a carved groove. Width 4
        // has grooves at 78, 156 and 234; width 1 has none.
        double x = i * kPlace;
        cairo_move_to(cr, x - 0.5, 9);
        cairo_line_to(cr, x - 0.5, H - 12);
        setColor(cr, kind == Kind::Rainbow ? hex(0x3B2C6B) : shade(base, colour, 0.45), 0.55);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 1.5, 9);
        cairo_line_to(cr, x + 1.5, H - 12);
        setColor(cr, Rgb{1, 1, 1}, 0.25);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    if (kind == Kind::Stone) {
        // The seed depends on the width alone, so rebuilding with the same standard library gives
        // the same speckles. Adding or reordering draws from rng changes the whole pattern.
        std::mt19937 rng(uint32_t(1000 + width));
        std::uniform_real_distribution<double> ux(8, W - 8), uy(8, H - 12), ur(0.6, 2.2), ua(0.1, 0.3);
        for (int i = 0; i < 26 * width; ++i) {
            // Drawn one by one (radius, y, x: the pictures' order): the order in which a call's
            // arguments are evaluated differs between compilers.
            double r = ur(rng), y = uy(rng), x = ux(rng);
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            setColor(cr, i % 2 ? Rgb{1, 1, 1} : Rgb{0.15, 0.15, 0.2}, ua(rng));
            cairo_fill(cr);
        }
        // A lock-like dimple in every place, so a greyed board still reads as blocks.
        for (int i = 0; i < width; ++i) {
            double cx = i * kPlace + kPlace / 2.0, cy = H / 2.0 - 2;
            cairo_arc(cr, cx, cy, 13, 0, 2 * kPi);
            // Dark above and light below, the reverse of the face, makes the circle look sunk in.
            fillVertical(cr, cy - 13, cy + 13, shade(base, colour, 0.35), lighten(base, 0.25));
            // Without this the next circle would be joined to this one and both filled again.
            cairo_new_path(cr);
        }
    } else {
        for (int i = 0; i < width; ++i) {
            double cx = i * kPlace + kPlace / 2.0, cy = H / 2.0 - 1.5;
            // Colour 7 selects the sparkle outline in facetShape(). At radius 24 its tips reach
            // 28.8 pixels, inside the 39 available on either side of the place's centre.
            facetedGem(cr, kind == Kind::Rainbow ? 7 : colour, cx, cy, 24,
                       kind == Kind::Rainbow ? hex(0xF2EEFF) : base, kind == Kind::Rainbow);
        }
    }
    // Gloss over the upper part of the face.
    roundedRect(cr, 9, 7.5, W - 18, 24, 8);
    // The gloss comes after the gems, so it lies over their upper parts as well, fading out by y =
    // 32.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 7, 0, 32);
    addStop(p, 0, Rgb{1, 1, 1}, kind == Kind::Stone ? 0.25 : 0.42);
    addStop(p, 1, Rgb{1, 1, 1}, 0.02);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (kind != Kind::Stone)
        sparkle(cr, 12, 10, 6, 0.9);
    return s;
}

// Hint arrow, pointing left (the board mirrors it for moves to the right).
Surface arrow(Rgb tint, bool rainbow) {
    const int W = 64, H = 56;
    Surface s(W, H);
    {
        Pen cr(s);
        auto path = [&](cairo_t* c) {
            cairo_new_path(c);
            cairo_move_to(c, 6, 26);
            cairo_line_to(c, 28, 6);
            cairo_line_to(c, 28, 17);
            cairo_line_to(c, 54, 17);
            cairo_curve_to(c, 58, 17, 58, 35, 54, 35);
            cairo_line_to(c, 28, 35);
            cairo_line_to(c, 28, 46);
            cairo_close_path(c);
        };
        path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The fill later covers the inner half of this stroke, leaving a rim of 3.5 pixels.
        cairo_set_line_width(cr, 7);
        if (rainbow) {
            // The rainbow replaces the tint in the rim alone; the tint still colours the lower end
            // of the fill.
            cairo_pattern_t* p = cairo_pattern_create_linear(4, 0, 58, 0);
            for (int i = 0; i <= 6; ++i)
                addStop(p, i / 6.0, darken(rainbowAt(i / 6.0), 0.25));
            cairo_set_source(cr, p);
            cairo_stroke_preserve(cr);
            cairo_pattern_destroy(p);
        } else {
            setColor(cr, darken(tint, 0.55));
            cairo_stroke_preserve(cr);
        }
        fillVertical(cr, 6, 46, Rgb{1, 1, 1}, lighten(tint, 0.55));
        // Drops the arrow's outline so that the highlight below is stroked on its own.
        cairo_new_path(cr);
        cairo_move_to(cr, 14, 25);
        cairo_line_to(cr, 27, 13);
        cairo_line_to(cr, 27, 21);
        cairo_line_to(cr, 50, 21);
        setColor(cr, Rgb{1, 1, 1}, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    return withShadow(s, 4, 2, 0.6);
}

// 9-slice pictures: their corners fit inside a third of the size, so any cap insets work.
Surface columnFrame() {
    Surface s(48, 48);
    Pen cr(s);
    // The corner ends at 2 + 12 = 14 pixels, within the 16 that make a third of the size. The fill
    // is translucent, so what lies behind the frame shows through.
    roundedRect(cr, 2, 2, 44, 44, 12);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 48);
    addStop(p, 0, Rgb{1, 1, 1}, 0.22);
    addStop(p, 1, Rgb{0.7, 0.8, 1}, 0.16);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{1, 1, 1}, 0.7);
    cairo_stroke(cr);
    return s;
}

Surface tipsFrame() {
    // The ring goes on its own surface because it is blurred as a whole picture; the pen's scope
    // ends before that surface is read.
    Surface ring(48, 48);
    {
        Pen cr(ring);
        roundedRect(cr, 5, 5, 38, 38, 10);
        cairo_set_line_width(cr, 4);
        setColor(cr, ui::kGold);
        cairo_stroke(cr);
    }
    Surface s(48, 48);
    Pen cr(s);
    paintAt(cr, blurred(ring, 6), 0, 0);
    // Repeats the ring's rectangle so the crisp line sits in the middle of its glow; change both
    // together.
    roundedRect(cr, 5, 5, 38, 38, 10);
    setColor(cr, ui::kGold, 0.18);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, lighten(ui::kGold, 0.5));
    cairo_stroke(cr);
    return s;
}

Surface rainbowGlowFrame() {
    Surface ring(72, 72);
    {
        Pen cr(ring);
        // The inset of 18 pixels leaves room for the glow to spread outside the line. The stroke
        // itself covers 13 to 23.
        roundedRect(cr, 18, 18, 36, 36, 10);
        cairo_pattern_t* p = cairo_pattern_create_linear(18, 18, 54, 54);
        for (int i = 0; i <= 6; ++i)
            addStop(p, i / 6.0, rainbowAt(i / 6.0));
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
    }
    Surface s(72, 72);
    Pen cr(s);
    // The wide blur gives the soft halo, and the tighter one on top strengthens the colour near
    // the line.
    paintAt(cr, blurred(ring, 10), 0, 0);
    paintAt(cr, blurred(ring, 4), 0, 0);
    roundedRect(cr, 18, 18, 36, 36, 10);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{1, 1, 1}, 0.95);
    cairo_stroke(cr);
    return s;
}

}  // namespace

// Adds 42 frames to one atlas: eight blocks for each of four widths, seven arrows and three
// frames. Block names give the width first, then the colour, so jewel_3_5 is three places wide in
// colour 5.
void generateCells(AssetTree& tree) {
    for (int w = 1; w <= 4; ++w) {
        for (int c = 1; c <= 6; ++c)
            tree.addFrame(kAtlas, "cells/v1/jewel_" + std::to_string(w) + "_" + std::to_string(c) + ".png",
                          block(w, c, Kind::Normal));
        tree.addFrame(kAtlas, "cells/v1/jewel_rainbow_" + std::to_string(w) + ".png",
                      block(w, 7, Kind::Rainbow));
        // Colour 0 is a placeholder, since Stone brings its own grey; it just has to differ from
        // 3, which shade() treats specially.
        tree.addFrame(kAtlas, "cells/v1/jewel_disable_" + std::to_string(w) + ".png",
                      block(w, 0, Kind::Stone));
    }
    for (int c = 1; c <= 6; ++c)
        tree.addFrame(kAtlas, "cells/v1/tips_arrow_" + std::to_string(c) + ".png",
                      arrow(jewelColour(c), false));
    tree.addFrame(kAtlas, "cells/v1/tips_arrow_rainbow.png", arrow(hex(0xE0D8FF), true));
    tree.addFrame(kAtlas, "cells/jewel_bg_frame.png", columnFrame());
    tree.addFrame(kAtlas, "cells/tips_frame.png", tipsFrame());
    tree.addFrame(kAtlas, "cells/rainbow_effect.png", rainbowGlowFrame());
}

}  // namespace assetgen
