/*
 * Draws simple vector icons with cairo, scaled by one size s around a centre point, with y growing
 * downwards. draw() gets two things from shape(): a path left on the context, and for some icons a
 * callback that builds separate line work. The path is outlined and then filled over; after that
 * the callback lays down a second path, which is stroked twice to get a matching rim. picture()
 * wraps this in a surface of its own and adds a shadow. Offsets are fractions of s, so an icon
 * keeps its proportions at any size.
 */
#include "tools/assetgen/Icons.h"

#include <cmath>

namespace assetgen::icons {

namespace {

void bulbPath(cairo_t* cr, double cx, double cy, double s) {
    // The arc runs clockwise on screen from about 140 to 400 degrees, over the top, leaving a gap
    // of about 100 degrees below. The two lines narrow that gap into a neck 0.26 s wide.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - s * 0.1, s * 0.3, kPi * 0.78, kPi * 2.22);
    cairo_line_to(cr, cx + s * 0.13, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.13, cy + s * 0.22);
    cairo_close_path(cr);
    // The gaps above these two bars are 0.05 s and 0.03 s. The outline in draw() reaches 0.05 s
    // outwards, so both gaps close into dark lines.
    roundedRect(cr, cx - s * 0.14, cy + s * 0.27, s * 0.28, s * 0.08, s * 0.03);
    roundedRect(cr, cx - s * 0.11, cy + s * 0.38, s * 0.22, s * 0.07, s * 0.03);
}

void speakerPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - s * 0.38, cy - s * 0.13);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.13);
    cairo_line_to(cr, cx + s * 0.02, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.02, cy + s * 0.34);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.13);
    cairo_line_to(cr, cx - s * 0.38, cy + s * 0.13);
    cairo_close_path(cr);
}

// Builds the icon's shape as a path; `strokes` are drawn as thick lines instead of fills.
void shape(cairo_t* cr, Icon icon, double cx, double cy, double s, std::function<void()>& strokes) {
    // Branches append to a path that draw() has just cleared. A value outside the enum would add
    // nothing and leave strokes empty.
    switch (icon) {
        case Icon::Play:
            // The bounding box sits right of cx, but the centroid is at (-0.24 - 0.24 + 0.36) / 3
            // = -0.04 s, so the triangle looks centred.
            cairo_move_to(cr, cx - s * 0.24, cy - s * 0.34);
            cairo_line_to(cr, cx + s * 0.36, cy);
            cairo_line_to(cr, cx - s * 0.24, cy + s * 0.34);
            cairo_close_path(cr);
            break;
        case Icon::Replay:
            // Going out along radius 0.36 s and back along 0.2 s with arc_negative makes a closed
            // band of 324 degrees, open for 36 degrees near the top.
            cairo_arc(cr, cx, cy + s * 0.03, s * 0.36, -kPi * 0.35, kPi * 1.45);
            cairo_arc_negative(cr, cx, cy + s * 0.03, s * 0.2, kPi * 1.45, -kPi * 0.35);
            cairo_close_path(cr);
            // The arrowhead runs clockwise on screen like the outer arc. With cairo's default
            // winding rule their overlap therefore adds up and stays filled; reversing one would
            // cut a hole.
            cairo_move_to(cr, cx + s * 0.02, cy - s * 0.46);
            cairo_line_to(cr, cx + s * 0.34, cy - s * 0.3);
            cairo_line_to(cr, cx + s * 0.06, cy - s * 0.06);
            cairo_close_path(cr);
            break;
        case Icon::Check:
            cairo_move_to(cr, cx - s * 0.4, cy);
            cairo_line_to(cr, cx - s * 0.24, cy - s * 0.16);
            cairo_line_to(cr, cx - s * 0.08, cy + s * 0.02);
            cairo_line_to(cr, cx + s * 0.28, cy - s * 0.36);
            cairo_line_to(cr, cx + s * 0.44, cy - s * 0.2);
            cairo_line_to(cr, cx - s * 0.08, cy + s * 0.34);
            cairo_close_path(cr);
            break;
        case Icon::Cross:
            for (int k = 0; k < 2; ++k) {
                // Cairo transforms points as they are added, and the path is not part of the saved
                // state, so the bar stays rotated on the path after the restore.
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, kPi / 4 + k * kPi / 2);
                roundedRect(cr, -s * 0.42, -s * 0.09, s * 0.84, s * 0.18, s * 0.07);
                cairo_restore(cr);
            }
            // The two bars overlap in the middle. Even-odd filling would leave a hole there;
            // winding keeps it solid.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            break;
        case Icon::SoundOn:
        case Icon::SoundOff:
            speakerPath(cr, cx, cy, s);
            // The callback runs after shape() has returned, so it must capture by value:
            // references to these parameters would dangle.
            strokes = [cr, icon, cx, cy, s] {
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                if (icon == Icon::SoundOn) {
                    cairo_new_path(cr);
                    cairo_arc(cr, cx + s * 0.04, cy, s * 0.18, -kPi / 4, kPi / 4);
                    // Without a new subpath cairo would draw a line from the end of the inner wave
                    // to the start of the outer one.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx + s * 0.04, cy, s * 0.34, -kPi / 4, kPi / 4);
                } else {
                    cairo_new_path(cr);
                    cairo_move_to(cr, cx + s * 0.14, cy - s * 0.14);
                    cairo_line_to(cr, cx + s * 0.4, cy + s * 0.14);
                    cairo_move_to(cr, cx + s * 0.4, cy - s * 0.14);
                    cairo_line_to(cr, cx + s * 0.14, cy + s * 0.14);
                }
            };
            break;
        case Icon::BulbOn:
        case Icon::BulbOff:
            bulbPath(cr, cx, cy, s);
            if (icon == Icon::BulbOn)
                strokes = [cr, cx, cy, s] {
                    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                    cairo_new_path(cr);
                    // Five rays fan out 36 degrees apart, from -162 to -18 degrees, around the
                    // centre of the glass at cy - 0.1 s rather than the icon's centre.
                    for (int i = -2; i <= 2; ++i) {
                        double a = -kPi / 2 + i * kPi / 5;
                        cairo_move_to(cr, cx + std::cos(a) * s * 0.4, cy - s * 0.1 + std::sin(a) * s * 0.4);
                        cairo_line_to(cr, cx + std::cos(a) * s * 0.49, cy - s * 0.1 + std::sin(a) * s * 0.49);
                    }
                };
            else
                strokes = [cr, cx, cy, s] {
                    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                    cairo_new_path(cr);
                    cairo_move_to(cr, cx - s * 0.38, cy - s * 0.42);
                    cairo_line_to(cr, cx + s * 0.38, cy + s * 0.4);
                };
            break;
        case Icon::Share:
            cairo_arc(cr, cx + s * 0.24, cy - s * 0.26, s * 0.13, 0, 2 * kPi);
            // Breaks the path between the circles, since cairo_arc otherwise adds a line from the
            // current point.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx - s * 0.26, cy, s * 0.13, 0, 2 * kPi);
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + s * 0.24, cy + s * 0.26, s * 0.13, 0, 2 * kPi);
            strokes = [cr, cx, cy, s] {
                cairo_new_path(cr);
                cairo_move_to(cr, cx + s * 0.24, cy - s * 0.26);
                cairo_line_to(cr, cx - s * 0.26, cy);
                cairo_line_to(cr, cx + s * 0.24, cy + s * 0.26);
            };
            break;
        case Icon::Shield:
            // The right half goes down to the bottom tip and the left half comes back up with
            // mirrored control points. Change both sides together to keep the symmetry.
            cairo_move_to(cr, cx, cy - s * 0.42);
            cairo_curve_to(cr, cx + s * 0.18, cy - s * 0.3, cx + s * 0.3, cy - s * 0.3, cx + s * 0.36,
                           cy - s * 0.3);
            cairo_curve_to(cr, cx + s * 0.36, cy + s * 0.05, cx + s * 0.25, cy + s * 0.28, cx, cy + s * 0.44);
            cairo_curve_to(cr, cx - s * 0.25, cy + s * 0.28, cx - s * 0.36, cy + s * 0.05, cx - s * 0.36,
                           cy - s * 0.3);
            cairo_curve_to(cr, cx - s * 0.3, cy - s * 0.3, cx - s * 0.18, cy - s * 0.3, cx, cy - s * 0.42);
            cairo_close_path(cr);
            break;
        case Icon::Book:
            cairo_move_to(cr, cx, cy - s * 0.26);
            cairo_curve_to(cr, cx - s * 0.16, cy - s * 0.36, cx - s * 0.32, cy - s * 0.36, cx - s * 0.44,
                           cy - s * 0.3);
            cairo_line_to(cr, cx - s * 0.44, cy + s * 0.34);
            cairo_curve_to(cr, cx - s * 0.32, cy + s * 0.28, cx - s * 0.16, cy + s * 0.28, cx, cy + s * 0.38);
            cairo_curve_to(cr, cx + s * 0.16, cy + s * 0.28, cx + s * 0.32, cy + s * 0.28, cx + s * 0.44,
                           cy + s * 0.34);
            cairo_line_to(cr, cx + s * 0.44, cy - s * 0.3);
            cairo_curve_to(cr, cx + s * 0.32, cy - s * 0.36, cx + s * 0.16, cy - s * 0.36, cx, cy - s * 0.26);
            cairo_close_path(cr);
            // The spine is line work, so it ends up as a light line with a dark edge on either
            // side, drawn over the filled pages.
            strokes = [cr, cx, cy, s] {
                cairo_new_path(cr);
                cairo_move_to(cr, cx, cy - s * 0.22);
                cairo_line_to(cr, cx, cy + s * 0.32);
            };
            break;
        case Icon::Pause:
            roundedRect(cr, cx - s * 0.28, cy - s * 0.34, s * 0.2, s * 0.68, s * 0.06);
            roundedRect(cr, cx + s * 0.08, cy - s * 0.34, s * 0.2, s * 0.68, s * 0.06);
            break;
        case Icon::Podium:
            // The three steps share one baseline at cy + 0.36 s: top offset plus height gives
            // -0.34 + 0.7, -0.08 + 0.44 and 0.06 + 0.3.
            roundedRect(cr, cx - s * 0.13, cy - s * 0.34, s * 0.26, s * 0.7, s * 0.04);
            roundedRect(cr, cx - s * 0.44, cy - s * 0.08, s * 0.26, s * 0.44, s * 0.04);
            roundedRect(cr, cx + s * 0.18, cy + s * 0.06, s * 0.26, s * 0.3, s * 0.04);
            break;
        case Icon::Video:
            roundedRect(cr, cx - s * 0.44, cy - s * 0.26, s * 0.6, s * 0.52, s * 0.1);
            cairo_move_to(cr, cx + s * 0.2, cy - s * 0.06);
            cairo_line_to(cr, cx + s * 0.44, cy - s * 0.24);
            cairo_line_to(cr, cx + s * 0.44, cy + s * 0.24);
            cairo_line_to(cr, cx + s * 0.2, cy + s * 0.06);
            cairo_close_path(cr);
            break;
        case Icon::Star:
            starPath(cr, cx, cy + s * 0.04, s * 0.48, s * 0.22, 5, 0);
            break;
        case Icon::Heart:
            cairo_move_to(cr, cx, cy + s * 0.38);
            cairo_curve_to(cr, cx - s * 0.6, cy - s * 0.02, cx - s * 0.32, cy - s * 0.58, cx, cy - s * 0.2);
            cairo_curve_to(cr, cx + s * 0.32, cy - s * 0.58, cx + s * 0.6, cy - s * 0.02, cx, cy + s * 0.38);
            cairo_close_path(cr);
            break;
        case Icon::Exit:
            roundedRect(cr, cx - s * 0.4, cy - s * 0.4, s * 0.36, s * 0.8, s * 0.06);
            cairo_move_to(cr, cx + s * 0.44, cy);
            cairo_line_to(cr, cx + s * 0.16, cy - s * 0.26);
            cairo_line_to(cr, cx + s * 0.16, cy - s * 0.1);
            cairo_line_to(cr, cx - s * 0.08, cy - s * 0.1);
            cairo_line_to(cr, cx - s * 0.08, cy + s * 0.1);
            cairo_line_to(cr, cx + s * 0.16, cy + s * 0.1);
            cairo_line_to(cr, cx + s * 0.16, cy + s * 0.26);
            cairo_close_path(cr);
            break;
        case Icon::Pencil:
            // The pencil is laid out along the x axis with its tip at the left; turning by -45
            // degrees puts the tip at the lower left.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, -kPi / 4);
            cairo_move_to(cr, -s * 0.44, 0);
            cairo_line_to(cr, -s * 0.26, -s * 0.1);
            cairo_line_to(cr, s * 0.4, -s * 0.1);
            cairo_line_to(cr, s * 0.4, s * 0.1);
            cairo_line_to(cr, -s * 0.26, s * 0.1);
            cairo_close_path(cr);
            cairo_restore(cr);
            break;
    }
}

}  // namespace

// Colours, line settings and fill rule are restored on return, but the current path is not: a path
// the caller had begun is lost.
void draw(cairo_t* cr, Icon icon, double cx, double cy, double s, Rgb outline, Rgb fill) {
    std::function<void()> strokes;
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr, icon, cx, cy, s, strokes);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke is centred on the edge and the fill then covers its inner half, so 0.05 s of
    // outline stays visible. Filling first would let the rim eat into the shape.
    cairo_set_line_width(cr, s * 0.1);
    setColor(cr, outline);
    cairo_stroke_preserve(cr);
    fillVertical(cr, cy - s / 2, cy + s / 2, fill, darken(fill, 0.12));
    // The filled shape's path is still on the context and must go before the line work starts.
    cairo_new_path(cr);
    if (strokes) {
        strokes();
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The wide dark stroke under the narrow light one leaves a rim of (0.19 - 0.09) / 2 = 0.05
        // s, the same as on filled shapes. Preserving the path lets both strokes use it.
        cairo_set_line_width(cr, s * 0.19);
        setColor(cr, outline);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, s * 0.09);
        setColor(cr, fill);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

Surface picture(Icon icon, int size, Rgb outline, Rgb fill) {
    Surface s(size, size);
    {
        Pen cr(s);
        // Drawing at 0.8 of the size leaves a margin for the rim and shadow: a size of 100 gives s
        // = 80 centred at 50. Dividing by 2.0 keeps the half pixel of odd sizes.
        draw(cr, icon, size / 2.0, size / 2.0, size * 0.8, outline, fill);
    }
    return withShadow(s, 3, 2, 0.45);
}

}  // namespace assetgen::icons
