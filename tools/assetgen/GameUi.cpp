// The game scene: background, board, top bar, preview strip, praise pictures and the splash
// screen's pictures. Pictures the game opens as files are written as files; the rest go into
// "img/ui_game.plist".
#include <cmath>
#include <random>
#include <string>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Places.h"
#include "tools/assetgen/Stages.h"
#include "tools/assetgen/Text.h"

namespace assetgen {

// Shared with Screens.cpp: a dialog panel with a darker header band for its title.
Surface dialogPanel(const places::PanelArt& art);
// These two are declared ahead because titleLogo(), crown() and gemRow() call them before their
// definitions near the end. They stay outside the unnamed namespace, so other sources can link to
// them.
Surface praiseWord(const std::string& text, Rgb top, Rgb bottom, Rgb outline, double size, int maxWidth);
Surface miniGem(int colour, double r);

namespace {

const char* kAtlas = "img/ui_game.plist";

// Paints from back to front: an opaque gradient over the whole picture, three large glows, the
// lattice, then the light spots.
Surface background() {
    const int W = 720, H = 1280;
    Surface s(W, H);
    Pen cr(s);
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, H);
    addStop(p, 0, hex(0x2A1C66));
    addStop(p, 0.55, hex(0x1B1248));
    addStop(p, 1, hex(0x0E0A2A));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The glow centres are fractions of the picture size, but the radii are fixed pixels and would
    // need changing along with W and H.
    radialGlow(cr, W * 0.5, H * 0.36, 640, hex(0x6A45C8), 0.35);
    radialGlow(cr, W * 0.1, H * 0.9, 420, hex(0x1F6FB0), 0.18);
    radialGlow(cr, W * 0.95, H * 0.12, 380, hex(0xC0409A), 0.16);
    // A faint diamond lattice, like light through cut glass.
    cairo_set_line_width(cr, 1.2);
    setColor(cr, Rgb{1, 1, 1}, 0.035);
    // From each start on the top edge one line runs down to the right and one down to the left,
    // both at 45 degrees. Starting at -H and going on to W + H lets the lines from outside the
    // picture cover the lower corners as well.
    for (int i = -H; i < W + H; i += 64) {
        cairo_move_to(cr, i, 0);
        cairo_line_to(cr, i + H, H);
        cairo_move_to(cr, i, 0);
        cairo_line_to(cr, i - H, H);
    }
    // All lines go into one stroke; stroked one by one, the translucent white would add up where
    // they cross.
    cairo_stroke(cr);
    // Bokeh.
    std::mt19937 rng(7);
    // The generator has a fixed seed, so the spots fall in the same places on each run with the
    // same library. One spot takes five draws: x, y, r and two alphas. An extra draw or another
    // order moves the spots that follow.
    std::uniform_real_distribution<double> ux(0, W), uy(0, H), ur(8, 46), ua(0.03, 0.1);
    for (int i = 0; i < 46; ++i) {
        double x = ux(rng), y = uy(rng), r = ur(rng);
        // Cycles through jewel colours 1 to 6, so the 46 spots share them almost evenly.
        Rgb c = jewelColour(1 + i % 6);
        radialGlow(cr, x, y, r * 1.6, lighten(c, 0.4), ua(rng));
        // A smaller, flatter disc on top of the glow gives the spot a visible core: r = 20 makes a
        // glow of 32 and a core of 11.
        cairo_arc(cr, x, y, r * 0.55, 0, 2 * kPi);
        setColor(cr, lighten(c, 0.6), ua(rng) * 0.6);
        cairo_fill(cr);
    }
    return s;
}

// Layers from back to front: frame, dark border of the well, well, cell tiles, shadow, ledge. The
// well is 8 x 10 cells of 78 pixels, that is 624 x 780, and the picture size follows from it: 12 +
// 624 + 12 = 648 and 4 + 780 + 22 = 806.
Surface board() {
    // The cells (624 x 780) sit 12 px in from the sides, 4 px below the top and 22 px above
    // the bottom, which matches the board's placement of its picture and cell layer.
    const int W = 648, H = 806, cx = 12, cy = 4;
    Surface s(W, H);
    Pen cr(s);
    roundedRect(cr, 0, 0, W, H, 24);
    fillVertical(cr, 0, H, hex(0x6B55C6), hex(0x2B1D6A));
    // fillVertical() kept the frame's outline; without this it would be stroked together with the
    // thinner line set 1.5 inside it.
    cairo_new_path(cr);
    roundedRect(cr, 1.5, 1.5, W - 3, H - 3, 23);
    setColor(cr, Rgb{1, 1, 1}, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Reaches 3 pixels past the well at the sides, 1 above and 5 below, so a dark edge stays
    // visible around it.
    roundedRect(cr, cx - 3, cy - 1, 630, 786, 16);
    setColor(cr, hex(0x0B0726), 0.95);
    cairo_fill(cr);
    roundedRect(cr, cx, cy, 624, 780, 14);
    fillVertical(cr, cy, cy + 780, hex(0x1A1146), hex(0x120C34), 0.96);
    cairo_new_path(cr);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c) {
            // A tile is 72 wide in a 78 cell, which leaves 3 on each side and 6 between
            // neighbours. Row 1, column 2 starts at x = 12 + 156 + 3 = 171 and y = 4 + 78 + 3 =
            // 85.
            double x = cx + c * 78 + 3, y = cy + r * 78 + 3;
            roundedRect(cr, x, y, 72, 72, 10);
            // Odd and even cells differ slightly in brightness, like a faint chessboard.
            setColor(cr, Rgb{1, 1, 1}, (r + c) % 2 ? 0.035 : 0.06);
            // Keeps the tile's path so that the stroke below can outline it.
            cairo_fill_preserve(cr);
            setColor(cr, Rgb{0.7, 0.6, 1}, 0.08);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    // Inner shadow along the top of the well.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy, 0, cy + 40);
    addStop(p, 0, Rgb{0, 0, 0}, 0.45);
    addStop(p, 1, Rgb{0, 0, 0}, 0);
    // The box is as high as the gradient, so the shadow has faded to nothing where the box ends.
    roundedRect(cr, cx, cy, 624, 40, 14);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The ledge under the well.
    roundedRect(cr, 30, H - 14, W - 60, 6, 3);
    setColor(cr, Rgb{1, 1, 1}, 0.25);
    cairo_fill(cr);
    return s;
}

// Only outlines are drawn, so the middle stays transparent and whatever lies behind it shows
// through.
Surface warningGlow() {
    const int W = 660, H = 820;
    Surface ring(W, H);
    {
        // The block ends this Pen before blurred() reads the ring's pixels.
        Pen cr(ring);
        roundedRect(cr, 22, 22, W - 44, H - 44, 26);
        // A 26 wide stroke centred 22 from the edge covers 9 to 35. Radius 18 lets the blur reach
        // 27 further, so the red fades out about 62 pixels inside.
        cairo_set_line_width(cr, 26);
        setColor(cr, hex(0xFF2A3A), 0.95);
        cairo_stroke(cr);
    }
    Surface s(W, H);
    Pen cr(s);
    paintAt(cr, blurred(ring, 18), 0, 0);
    // A thin sharp line over the blurred ring gives the glow a clear edge.
    roundedRect(cr, 14, 14, W - 28, H - 28, 24);
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0xFF8088), 0.9);
    cairo_stroke(cr);
    return s;
}

// Size, inset and corner radius come from places, so a change there alters this picture too; the
// sheen's numbers below are fixed and do not follow.
Surface topBar() {
    const int W = places::kTopBarWidth, H = places::kTopBarHeight;
    const double inset = places::kTopBarInset, radius = places::kTopBarRadius;
    Surface s(W, H);
    {
        Pen cr(s);
        roundedRect(cr, inset, 10, W - 2 * inset, H - 20, radius);
        fillVertical(cr, 10, H - 10, hex(0x5A3FB4), hex(0x2A1C6A));
        cairo_new_path(cr);
        roundedRect(cr, inset, 10, W - 2 * inset, H - 20, radius);
        cairo_set_line_width(cr, 3);
        setColor(cr, ui::kGold, 0.9);
        cairo_stroke(cr);
        // The asked radius of 22 is more than half of the 36 height, so roundedRect() lowers it to
        // at most 18 and the ends become round.
        roundedRect(cr, 16, 18, W - 32, 36, 22);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 18, 0, 54);
        addStop(p, 0, Rgb{1, 1, 1}, 0.22);
        addStop(p, 1, Rgb{1, 1, 1}, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    return s;
}

// Foliage that frames the top or bottom edge of the screen.
Surface plants(bool top) {
    // Top and bottom use the same code with mirrored angles, and different seeds give them
    // different leaves.
    const int W = 720, H = 180;
    Surface s(W, H);
    Pen cr(s);
    std::mt19937 rng(top ? 11 : 23);
    std::uniform_real_distribution<double> u(0, 1);
    // Draws the leaf along the x axis from its stem at (0, 0) to its tip at (len, 0), then relies
    // on the transform to turn and place it. The gradient is set in the same turned space, so the
    // light side follows the leaf.
    auto leaf = [&](double x, double y, double len, double angle, Rgb c) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.3, -len * 0.22, len * 0.75, -len * 0.18, len, 0);
        cairo_curve_to(cr, len * 0.75, len * 0.18, len * 0.3, len * 0.22, 0, 0);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -len * 0.2, 0, len * 0.2);
        addStop(p, 0, lighten(c, 0.25));
        addStop(p, 1, darken(c, 0.35));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_move_to(cr, len * 0.05, 0);
        cairo_line_to(cr, len * 0.85, 0);
        setColor(cr, lighten(c, 0.45), 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Drops the turn and shift, so the next leaf starts from plain picture coordinates.
        cairo_restore(cr);
    };
    // Clusters grow from the two corners; the middle stays light so the bar and buttons show.
    for (int side = 0; side < 2; ++side) {
        // The stems sit 10 pixels outside the picture, so the point where the leaves meet is not
        // visible.
        double ox = side == 0 ? -10 : W + 10;
        double oy = top ? -10 : H + 10;
        for (int i = 0; i < 16; ++i) {
            double spread = u(rng);
            double base = side == 0 ? 0.0 : kPi;
            // Leaves open 0.15 to 1.4 radians, about 9 to 80 degrees, from the horizontal. The
            // first sign mirrors the right side, which starts from kPi; the second turns the
            // leaves down for the top edge and up for the bottom one.
            double a = base + (side == 0 ? 1 : -1) * (0.15 + spread * 1.25) * (top ? 1 : -1);
            // The steeper a leaf, the shorter it can get: up to 180 when nearly flat (spread 0),
            // but only 125 at spread 1.
            double len = 70 + 110 * u(rng) * (1.0 - spread * 0.5);
            Rgb c = mix(hex(0x1E8F6A), hex(0x2FBF8A), u(rng));
            // Leaves 0, 5, 10 and 15 get a bluer tone and take one more random draw than the rest,
            // so changing this condition also changes the leaves after it.
            if (i % 5 == 0)
                c = mix(hex(0x166E8F), hex(0x24A0C0), u(rng));
            leaf(ox, oy, len, a, c);
        }
    }
    // Seven short leaves, 30 to 60 long, fill the edge between the corners, from x = 160 to at
    // most 600. They point straight into the picture, give or take 0.3 radians.
    for (int i = 0; i < 7; ++i) {
        double x = 160 + i * 70 + u(rng) * 20;
        double y = top ? -4 : H + 4;
        double a = (top ? 1 : -1) * (kPi / 2 + (u(rng) - 0.5) * 0.6);
        // Drawn one by one (colour, then length: the pictures' order), not in the call's
        // arguments, whose order of evaluation differs between compilers.
        Rgb c = mix(hex(0x1E8F6A), hex(0x2FBF8A), u(rng));
        double len = 30 + 30 * u(rng);
        leaf(x, y, len, a, c);
    }
    return s;
}

// The radius is half the height, so the ends are half circles. The 2 pixel inset leaves room for
// the 3 pixel stroke, which reaches 1.5 beyond its path.
Surface capsule(int w, int h, Rgb rim) {
    Surface s(w, h);
    Pen cr(s);
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    fillVertical(cr, 2, h - 2, hex(0x160E3C), hex(0x2A1C66));
    cairo_new_path(cr);
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    cairo_set_line_width(cr, 3);
    setColor(cr, rim);
    cairo_stroke(cr);
    // For h = 100 the sheen is 32 high with radius 16, a smaller pill near the top edge.
    roundedRect(cr, 10, 6, w - 20, h * 0.32, h * 0.16);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 6, 0, 6 + h * 0.32);
    addStop(p, 0, Rgb{1, 1, 1}, 0.14);
    addStop(p, 1, Rgb{1, 1, 1}, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return s;
}

// The returned picture is 6 larger than size both ways because withShadow() adds 3 on each side:
// 54 becomes 60.
Surface trophy(int size) {
    Surface s(size, size);
    {
        Pen cr(s);
        double k = size / 54.0;
        // All coordinates below are on a 54 x 54 grid, so line widths and the star scale along
        // with the cup.
        cairo_scale(cr, k, k);
        Rgb g = ui::kGold;
        // Handles.
        cairo_set_line_width(cr, 4);
        setColor(cr, darken(g, 0.3));
        // The handles go first so that the cup, painted over them, hides their open ends.
        cairo_arc(cr, 14, 18, 8, kPi * 0.5, kPi * 1.5);
        cairo_stroke(cr);
        cairo_arc(cr, 40, 18, 8, -kPi * 0.5, kPi * 0.5);
        cairo_stroke(cr);
        // Cup.
        cairo_move_to(cr, 12, 8);
        cairo_line_to(cr, 42, 8);
        cairo_curve_to(cr, 42, 26, 36, 34, 27, 35);
        cairo_curve_to(cr, 18, 34, 12, 26, 12, 8);
        cairo_close_path(cr);
        fillVertical(cr, 8, 35, lighten(g, 0.45), darken(g, 0.25));
        // No cairo_new_path() here: the stroke outlines the cup's path that fillVertical() kept.
        // The foot below is done the same way.
        setColor(cr, darken(g, 0.55));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        roundedRect(cr, 23, 34, 8, 8, 2);
        fillVertical(cr, 34, 42, g, darken(g, 0.3));
        cairo_new_path(cr);
        roundedRect(cr, 15, 41, 24, 8, 3);
        fillVertical(cr, 41, 49, lighten(g, 0.2), darken(g, 0.35));
        setColor(cr, darken(g, 0.55));
        cairo_stroke(cr);
        starPath(cr, 27, 19, 7, 3, 5, 0);
        setColor(cr, Rgb{1, 1, 1}, 0.85);
        cairo_fill(cr);
    }
    return withShadow(s, 3, 2, 0.5);
}

Surface goldStar(int size) {
    Surface s(size, size);
    {
        Pen cr(s);
        double c = size / 2.0;
        // A five-pointed star reaches less far down than up, so its centre sits 3% lower. For size
        // 48 it runs from about y = 2.9 to 43.7.
        starPath(cr, c, c + size * 0.03, size * 0.47, size * 0.22, 5, 0);
        fillVertical(cr, 0, size, lighten(ui::kGold, 0.45), darken(ui::kGold, 0.2));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, size * 0.05);
        setColor(cr, darken(ui::kGold, 0.55));
        cairo_stroke(cr);
        // A half-size star with the same centre, in translucent white, serves as the highlight.
        starPath(cr, c, c + size * 0.03, size * 0.24, size * 0.11, 5, 0);
        setColor(cr, Rgb{1, 1, 1}, 0.45);
        cairo_fill(cr);
    }
    return withShadow(s, 3, 2, 0.5);
}

Surface roundIconButton(int d, Rgb face, icons::Icon icon, bool pressed) {
    Surface s(d, d);
    {
        Pen cr(s);
        // The button is 2 smaller than the picture, which leaves 1 free pixel all round. Darkening
        // the face for the pressed state darkens its lip and gradient too, since roundButtonFace()
        // derives them from it.
        roundButtonFace(cr, d / 2.0, d / 2.0, d - 2, pressed ? darken(face, 0.25) : face);
        // Raised a little to sit on the face, whose centre lies above the lip: for d = 92 the icon
        // moves up 3.68 and the face 3.15. Its colour comes from the unpressed face, so it is the
        // same in both states.
        icons::draw(cr, icon, d / 2.0, d / 2.0 - d * 0.04, d * 0.46, darken(face, 0.6));
    }
    return s;
}

Surface bottomLight(Rgb c) {
    Surface s(110, 34);
    Pen cr(s);
    cairo_save(cr);
    cairo_translate(cr, 55, 17);
    // Squashes the round glow into a flat ellipse: radius 54 gives 108 x 32.4, which just fits
    // into 110 x 34.
    cairo_scale(cr, 1, 0.3);
    radialGlow(cr, 0, 0, 54, c, 0.9);
    cairo_restore(cr);
    return s;
}

Surface previewBar() {
    // The strip the next row peeks through (620 x 24 at (20, 26) from the bottom left).
    const int W = 660, H = 64;
    Surface s(W, H);
    Pen cr(s);
    roundedRect(cr, 2, 2, W - 4, H - 4, 18);
    fillVertical(cr, 2, H - 2, hex(0x5A44B8), hex(0x2B1D6A));
    cairo_new_path(cr);
    roundedRect(cr, 2, 2, W - 4, H - 4, 18);
    setColor(cr, Rgb{1, 1, 1}, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The slot leaves 3 pixels around the strip. From the top the strip covers y = 64 - 26 - 24 =
    // 14 to 38, so the slot covers 11 to 41; across, it runs from 17 to 643 around 20 to 640.
    roundedRect(cr, 17, H - 53, 626, 30, 8);
    setColor(cr, hex(0x0B0726), 0.95);
    cairo_fill(cr);
    return s;
}

Surface hand() {
    const int W = 120, H = 126;
    Surface s(W, H);
    {
        Pen cr(s);
        // A pointing hand, index finger up; its tip at about (75, 4) touches the block above.
        Rgb skin = hex(0xFFE2C6);
        // One closed outline, clockwise: up the left of the index finger, over its tip, across the
        // other knuckles, round the palm and back along the thumb. Its parts share end points, so
        // a moved point must be changed in both neighbours.
        cairo_move_to(cr, 64, 64);
        cairo_line_to(cr, 64, 16);
        // The curve peaks halfway, at x = 75 and y = (16 + 3 * 1 + 3 * 1 + 16) / 8 = 4.75.
        cairo_curve_to(cr, 64, 1, 86, 1, 86, 16);
        cairo_line_to(cr, 86, 58);
        cairo_curve_to(cr, 86, 49, 100, 49, 100, 60);
        cairo_curve_to(cr, 100, 53, 113, 55, 113, 66);
        cairo_line_to(cr, 113, 96);
        cairo_curve_to(cr, 113, 114, 100, 123, 82, 123);
        cairo_line_to(cr, 66, 123);
        cairo_curve_to(cr, 52, 123, 44, 116, 40, 106);
        cairo_line_to(cr, 26, 82);
        cairo_curve_to(cr, 19, 71, 32, 62, 40, 71);
        cairo_line_to(cr, 52, 86);
        cairo_line_to(cr, 54, 70);
        cairo_curve_to(cr, 55, 65, 60, 63, 64, 64);
        cairo_close_path(cr);
        fillVertical(cr, 0, H, lighten(skin, 0.3), darken(skin, 0.12));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 4);
        setColor(cr, hex(0x5A3020));
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 2.5);
        // The finger creases and folded tips are collected as separate open pieces and drawn by
        // the single stroke below.
        cairo_move_to(cr, 86, 60);
        cairo_line_to(cr, 86, 74);
        cairo_move_to(cr, 100, 62);
        cairo_line_to(cr, 100, 74);
        // The curled fingers' tips folded into the palm.
        cairo_move_to(cr, 88, 84);
        cairo_curve_to(cr, 92, 80, 97, 80, 99, 84);
        cairo_move_to(cr, 101, 86);
        cairo_curve_to(cr, 104, 82, 109, 82, 111, 86);
        setColor(cr, hex(0x5A3020), 0.7);
        cairo_stroke(cr);
        // Nail.
        roundedRect(cr, 69, 7, 12, 10, 4);
        setColor(cr, Rgb{1, 1, 1}, 0.7);
        cairo_fill(cr);
    }
    return s;
}

Surface toastBackground() {
    Surface s(64, 64);
    Pen cr(s);
    roundedRect(cr, 2, 2, 60, 60, 18);
    fillVertical(cr, 2, 62, hex(0xFFFDF5), hex(0xF1E6CF));
    // The stroke uses the outline that fillVertical() kept, so nothing may clear the path in
    // between.
    cairo_set_line_width(cr, 3);
    setColor(cr, ui::kGold);
    cairo_stroke(cr);
    return s;
}

Surface lightRays(int size, Rgb c) {
    Surface s(size, size);
    Pen cr(s);
    // Glow and rays both fade to zero at half the size, so the square picture shows no border.
    radialGlow(cr, size / 2.0, size / 2.0, size * 0.5, c, 0.55);
    rays(cr, size / 2.0, size / 2.0, size * 0.5, 16, lighten(c, 0.5), 0.6);
    return s;
}

Surface crown() {
    const int W = 170, H = 130;
    Surface s(W, H);
    {
        Pen cr(s);
        Rgb g = ui::kGold;
        // The outline has three peaks, at (8, 40), (85, 14) and (162, 40), with its foot hidden by
        // the band drawn later.
        cairo_move_to(cr, 14, 110);
        cairo_line_to(cr, 8, 40);
        cairo_line_to(cr, 48, 72);
        cairo_line_to(cr, 85, 14);
        cairo_line_to(cr, 122, 72);
        cairo_line_to(cr, 162, 40);
        cairo_line_to(cr, 156, 110);
        cairo_close_path(cr);
        fillVertical(cr, 14, 110, lighten(g, 0.5), darken(g, 0.3));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 5);
        setColor(cr, darken(g, 0.6));
        cairo_stroke(cr);
        roundedRect(cr, 12, 100, 146, 20, 6);
        fillVertical(cr, 100, 120, lighten(g, 0.2), darken(g, 0.4));
        setColor(cr, darken(g, 0.6));
        cairo_stroke(cr);
        // Colour numbers for miniGem(); the jewels are centred on y = 110, the middle of the band
        // from 100 to 120.
        int colours[] = {1, 5, 4};
        double xs[] = {44, 85, 126};
        for (int i = 0; i < 3; ++i) {
            Surface gem = miniGem(colours[i], 11);
            paintAt(cr, gem, xs[i] - gem.width() / 2.0, 110 - gem.height() / 2.0);
        }
        // The balls must sit on the outline's three peaks, so these coordinates have to change
        // together with it.
        for (double x : {8.0, 85.0, 162.0}) {
            double y = x == 85.0 ? 14 : 40;
            cairo_arc(cr, x, y, 7, 0, 2 * kPi);
            fillVertical(cr, y - 7, y + 7, Rgb{1, 1, 1}, g);
            setColor(cr, darken(g, 0.6));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
    // Adds 6 on each side, so the frame is 182 x 142.
    return withShadow(s, 6, 3, 0.5);
}

Surface ribbonLabel(const std::string& text) {
    const int W = 400, H = 112;
    Surface s(W, H);
    Pen cr(s);
    Rgb red = hex(0xE8364A);
    // Ribbon tails.
    for (int side = 0; side < 2; ++side) {
        double x0 = side == 0 ? 6 : W - 6;
        // Mirrors the right tail, so one set of offsets serves both sides. The notch lies 20 in
        // from the end at y = 68, midway between 40 and 96.
        double dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, x0, 40);
        cairo_line_to(cr, x0 + dir * 60, 40);
        cairo_line_to(cr, x0 + dir * 60, 96);
        cairo_line_to(cr, x0, 96);
        cairo_line_to(cr, x0 + dir * 20, 68);
        cairo_close_path(cr);
        setColor(cr, darken(red, 0.35));
        cairo_fill(cr);
    }
    // The band covers x = 44 to 356 and hides the inner ends of the tails, which reach 66 on the
    // left and 334 on the right.
    roundedRect(cr, 44, 26, W - 88, 62, 12);
    fillVertical(cr, 26, 88, lighten(red, 0.25), darken(red, 0.2));
    cairo_set_line_width(cr, 3);
    setColor(cr, darken(red, 0.6));
    cairo_stroke(cr);
    TextStyle t;
    t.size = 44;
    t.outline = darken(red, 0.65);
    t.top = Rgb{1, 1, 1};
    t.bottom = ui::kCream;
    // 290 against the band's 312, which leaves 11 pixels on either side of the words.
    t.maxWidth = W - 110;
    t.language = "en";
    Surface words = renderText(text, t);
    // Centres the words on the band, whose middle is 26 + 62 / 2 = 57, and not on the picture.
    paintAt(cr, words, (W - words.width()) / 2.0, 57 - words.height() / 2.0);
    return s;
}

// Both parts have the same size so that they can be laid on each other; the foreground is set in
// by 5, which leaves the gold rim of the background free.
Surface progressBar(bool foreground) {
    const int W = 460, H = 36;
    Surface s(W, H);
    Pen cr(s);
    if (!foreground) {
        roundedRect(cr, 1, 1, W - 2, H - 2, H / 2.0 - 1);
        fillVertical(cr, 0, H, hex(0x0F0A2A), hex(0x2A1C66));
        cairo_set_line_width(cr, 2.5);
        setColor(cr, ui::kGold, 0.9);
        cairo_stroke(cr);
    } else {
        roundedRect(cr, 5, 5, W - 10, H - 10, (H - 10) / 2.0);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W, 0);
        // Seven stops span six equal steps. The last one wraps round to jewel colour 1, so the bar
        // ends in the colour it began with.
        for (int i = 0; i <= 6; ++i)
            addStop(p, i / 6.0, jewelColour(1 + i % 6));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        fillVertical(cr, 5, H - 5, Rgb{1, 1, 1}, Rgb{0, 0, 0}, 0.0);
        cairo_new_path(cr);
        roundedRect(cr, 10, 7, W - 20, 9, 4.5);
        setColor(cr, Rgb{1, 1, 1}, 0.45);
        cairo_fill(cr);
    }
    return s;
}

Surface titleLogo() {
    const int W = 620, H = 350;
    Surface a = praiseWord("JEWEL", hex(0xFFF6C8), hex(0xF6A623), hex(0x4A1E08), 104, W - 40);
    Surface b = praiseWord("BLOCKS", hex(0xE4F4FF), hex(0x4FA8FF), hex(0x0F1E5A), 84, W - 80);
    Surface s(W, H);
    Pen cr(s);
    cairo_save(cr);
    cairo_translate(cr, W / 2.0, H / 2.0);
    // Stretches the glow sideways: its radius of 173 becomes about 303 across, just inside half
    // the width of 310.
    cairo_scale(cr, 1.75, 1.0);
    radialGlow(cr, 0, 0, H / 2.0 - 2, hex(0x8A5CFF), 0.35);
    cairo_restore(cr);
    // An arch of jewels above the words.
    for (int i = 0; i < 6; ++i) {
        Surface g = miniGem(i + 1, 26);
        // Runs from -1 at the first jewel to 1 at the last, so the square below bends the row: the
        // outer jewels sit at y = 66, the two middle ones at about 44.9.
        double t = (i - 2.5) / 2.5;
        double x = W / 2.0 + (i - 2.5) * 76;
        double y = 44 + 22 * t * t;
        paintAt(cr, g, x - g.width() / 2.0, y - g.height() / 2.0);
    }
    double ay = 92;
    paintAt(cr, a, (W - a.width()) / 2.0, ay);
    // The second word moves 28 up into the first one's picture to close the gap between them. The
    // minimum keeps its lower edge inside the logo if the words turn out tall.
    paintAt(cr, b, (W - b.width()) / 2.0, std::min(double(H - b.height()), ay + a.height() - 28));
    return s;
}

Surface gemRow() {
    const int W = 300, H = 64;
    Surface s(W, H);
    Pen cr(s);
    for (int i = 0; i < 6; ++i) {
        Surface g = miniGem(i + 1, 17);
        // Six slots of 50 fill the width of 300, and the jewels stand at their middles, 25, 75 and
        // so on up to 275. A jewel picture is int(17 * 2.6) = 44 wide, so neighbours stay 6 apart.
        paintAt(cr, g, 25 + i * 50 - g.width() / 2.0, H / 2.0 - g.height() / 2.0);
    }
    return s;
}

Surface dot(int d, Rgb c) {
    Surface s(d, d);
    Pen cr(s);
    // The radius is 1 short of the edge, so the smoothed rim is not cut off: d = 14 gives 6.
    cairo_arc(cr, d / 2.0, d / 2.0, d / 2.0 - 1, 0, 2 * kPi);
    fillVertical(cr, 0, d, lighten(c, 0.5), darken(c, 0.2));
    return s;
}

}  // namespace

// Outline and shadow grow with the size: 104 gives an outline of 9.36 and a shadow offset of 6.24.
// The returned picture is 16 wider and higher than the rendered words, so callers should centre it
// by its own size.
Surface praiseWord(const std::string& text, Rgb top, Rgb bottom, Rgb outline, double size, int maxWidth) {
    TextStyle t;
    t.size = size;
    t.top = top;
    t.bottom = bottom;
    t.outline = outline;
    t.outlineWidth = size * 0.09;
    t.shadowDy = size * 0.06;
    t.shadowAlpha = 0.6;
    t.maxWidth = maxWidth;
    t.language = "en";
    Surface words = renderText(text, t);
    // A white rim inside the outline makes the words look embossed.
    Surface out(words.width() + 16, words.height() + 16);
    Pen cr(out);
    // A soft, pale copy of the words' shape, painted first at the same offset so that it glows
    // from beneath them.
    paintAt(cr, shadowOf(words, 10, lighten(top, 0.3), 0.45), 8, 8);
    paintAt(cr, words, 8, 8);
    return out;
}

Surface miniGem(int colour, double r) {
    // The picture is wider than the jewel to make room for its outline, and the size is cut to
    // whole pixels: r = 11 gives 28, r = 26 gives 67.
    int size = int(r * 2.6);
    Surface s(size, size);
    {
        Pen cr(s);
        double c = size / 2.0;
        Rgb base = jewelColour(colour);
        // Used only by the regularPolygon() branch: 12 sides look nearly round, and a number
        // outside 1 to 6 falls back to an octagon. Colours 1 and 6 draw a heart and a star
        // instead.
        int sides = colour == 2   ? 12
                    : colour == 3 ? 3
                    : colour == 4 ? 4
                    : colour == 5 ? 6
                    : colour == 6 ? 5
                                  : 8;
        if (colour == 6)
            starPath(cr, c, c, r * 1.1, r * 0.55, 5, 0);
        else if (colour == 1) {
            // Starts at the heart's lower tip, curves up the left side to the dip at c - r * 0.5
            // and comes back along the mirrored right side.
            cairo_move_to(cr, c, c + r * 0.95);
            cairo_curve_to(cr, c - r * 1.5, c - r * 0.05, c - r * 0.8, c - r * 1.45, c, c - r * 0.5);
            cairo_curve_to(cr, c + r * 0.8, c - r * 1.45, c + r * 1.5, c - r * 0.05, c, c + r * 0.95);
            cairo_close_path(cr);
        } else
            regularPolygon(cr, c, c, r, sides, colour == 4 ? kPi / 4 : 0);
        // Runs diagonally, so the light seems to come from the top left, where the sparkle is
        // placed too.
        cairo_pattern_t* p = cairo_pattern_create_linear(c - r, c - r, c + r, c + r);
        addStop(p, 0, lighten(base, 0.6));
        addStop(p, 0.5, base);
        addStop(p, 1, darken(base, 0.45));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Small jewels keep a visible outline: r = 11 would give 1.32 and gets 1.5, while r = 26
        // gets 3.12.
        cairo_set_line_width(cr, std::max(1.5, r * 0.12));
        setColor(cr, darken(base, 0.6));
        cairo_stroke(cr);
        starPath(cr, c - r * 0.3, c - r * 0.3, r * 0.45, r * 0.1, 4, 0);
        setColor(cr, Rgb{1, 1, 1}, 0.9);
        cairo_fill(cr);
    }
    return s;
}

Surface dialogPanel(const places::PanelArt& art) {
    const int w = art.width, h = art.height;
    Surface s(w, h);
    {
        Pen cr(s);
        panel(cr, 0, 0, w, h, 34, ui::kPanelDeep, ui::kGold);
        const double inset = places::kHeaderInset;
        // The header is given by its centre, so half its height is taken off to find the top; the
        // jewels below are centred on the same line.
        double y = art.headerCentreFromTop - art.headerHeight / 2;
        roundedRect(cr, inset, y, w - 2 * inset, art.headerHeight, art.headerHeight / 2);
        fillVertical(cr, y, y + art.headerHeight, hex(0x5B3DBA), hex(0x3A2682));
        cairo_set_line_width(cr, 2);
        setColor(cr, Rgb{1, 1, 1}, 0.25);
        cairo_stroke(cr);
        // Two small jewels at the ends of the header band.
        for (int side = 0; side < 2; ++side) {
            Surface g = miniGem(side == 0 ? 5 : 1, places::kOrnamentRadius);
            // The position comes from places, so the jewels move with the panel's measurements.
            double gx = places::ornamentCentreX(art, side == 1);
            paintAt(cr, g, gx - g.width() / 2.0, art.headerCentreFromTop - g.height() / 2.0);
        }
    }
    return s;
}

void generateGameUi(AssetTree& tree) {
    // The background can be a JPEG, which has no alpha, because its gradient covers the whole
    // picture. The pictures below have transparent parts and need PNG.
    tree.writeJpeg("img/bg_game.jpg", background(), 90);
    tree.writePng("img/board/board.png", board());
    tree.writePng("img/board/top_bg.png", topBar());
    tree.writePng("img/warning_bg.png", warningGlow());
    tree.writePng("img/plant_top.png", plants(true));
    tree.writePng("img/plant_bottom.png", plants(false));
    tree.writePng("img/bg_revive.png", dialogPanel(places::kRevivePanel));
    tree.writePng("img/bg_dialog.png", dialogPanel(places::kDialogPanel));
    tree.writePng("img/bg_dialog_small.png", dialogPanel(places::kSmallPanel));
    tree.writePng("img/load/title.png", titleLogo());
    tree.writePng("img/load/loading.png", gemRow());
    tree.writePng("img/load/progress_b.png", progressBar(false));
    tree.writePng("img/load/progress_f.png", progressBar(true));
    tree.writePng("img/load/Load.png", gemRow());
    tree.writePng("img/load/loading_point.png", dot(14, ui::kGold));

    // The two states share one size, so swapping them does not move the button.
    tree.addFrame(kAtlas, "game/pause.png", roundIconButton(92, ui::kBlue, icons::Icon::Pause, false));
    tree.addFrame(kAtlas, "game/pause_on.png", roundIconButton(92, ui::kBlue, icons::Icon::Pause, true));
    tree.addFrame(kAtlas, "game/red_bottom_light.png", bottomLight(hex(0xFF4A5A)));
    tree.addFrame(kAtlas, "game/blue_bottom_light.png", bottomLight(hex(0x4AB0FF)));
    tree.addFrame(kAtlas, "game/best_bg.png", capsule(250, 100, ui::kGold));
    tree.addFrame(kAtlas, "game/score_bg.png", capsule(270, 100, hex(0x7FD4FF)));
    tree.addFrame(kAtlas, "game/cup.png", trophy(54));
    tree.addFrame(kAtlas, "game/star.png", goldStar(48));
    tree.addFrame(kAtlas, "game/report_bg.png", previewBar());
    tree.addFrame(kAtlas, "game/hand.png", hand());
    tree.addFrame(kAtlas, "game/tips_bg.png", toastBackground());
    // GOOD! and GREAT! use the same three colours as the good and great score digits in Fonts.cpp,
    // EXCELLENT! those of the perfect digits and AMAZING! those of the pamazing ones. Change them
    // in both places to keep them matched.
    tree.addFrame(kAtlas, "game/effect/good.png",
                  praiseWord("GOOD!", hex(0xE9FFE0), hex(0x47D16B), hex(0x0C3A18), 88, 420));
    tree.addFrame(kAtlas, "game/effect/great.png",
                  praiseWord("GREAT!", hex(0xE0F4FF), hex(0x3A9BFF), hex(0x0C1D52), 92, 440));
    tree.addFrame(kAtlas, "game/effect/excellent.png",
                  praiseWord("EXCELLENT!", hex(0xFFF1FF), hex(0xC25CFF), hex(0x3A0C52), 84, 520));
    tree.addFrame(kAtlas, "game/effect/amazing.png",
                  praiseWord("AMAZING!", hex(0xFFF8D0), hex(0xFF8A1F), hex(0x52200C), 90, 520));
    tree.addFrame(kAtlas, "game/effect/clear.png",
                  praiseWord("ALL CLEAR!", hex(0xFFFFFF), hex(0x7FE8FF), hex(0x0C3A52), 84, 520));
    {
        // "COMBO" with room on the right for the "x" and the count the board adds.
        Surface combo(420, 140);
        Pen cr(combo);
        Surface w = praiseWord("COMBO", hex(0xFFF6C8), hex(0xFF7A1F), hex(0x52200C), 78, 250);
        // Centred on x = 130 and not on the picture's middle at 210, which leaves the right part
        // empty.
        paintAt(cr, w, 130 - w.width() / 2.0, 70 - w.height() / 2.0);
        tree.addFrame(kAtlas, "game/effect/combo.png", combo);
    }
    tree.addFrame(kAtlas, "game/new_best/light.png", lightRays(420, hex(0xFFE08A)));
    tree.addFrame(kAtlas, "game/new_best/crown.png", crown());
    tree.addFrame(kAtlas, "game/new_best/label.png", ribbonLabel("NEW BEST!"));
}

}  // namespace assetgen
