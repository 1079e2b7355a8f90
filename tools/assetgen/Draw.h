#pragma once

#include <cairo.h>

#include <cstdint>

#include "tools/assetgen/Surface.h"

// Drawing primitives shared by every picture, so that all of them speak one visual language:
// rounded shapes, vertical light-to-dark gradients, a bright rim on top, a darker lip below.
namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr double kPi = 3.14159265358979323846;

Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighten(Rgb c, double t) {
    return mix(c, Rgb{1, 1, 1}, t);
}
inline Rgb darken(Rgb c, double t) {
    return mix(c, Rgb{0, 0, 0}, t);
}
void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Paths (they start a new sub-path; the caller fills or strokes).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void regularPolygon(cairo_t* cr, double cx, double cy, double radius, int sides, double rotation);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);

// Patterns.
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);
cairo_pattern_t* verticalGradient(double y0, double y1, Rgb top, Rgb bottom);
// Fills the current path with a vertical gradient and keeps the path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);

// Soft blur of a whole surface (three box passes, about a Gaussian of the given radius).
Surface blurred(const Surface& src, int radius);
// A blurred dark copy of the surface's alpha, for drop shadows and glows.
Surface shadowOf(const Surface& src, int radius, Rgb colour, double alpha);
// Paints `src` with its top-left corner at (x, y).
void paintAt(cairo_t* cr, const Surface& src, double x, double y, double alpha = 1.0);
// A surface `margin` pixels larger on every side holding a soft shadow below `src` and `src` itself.
Surface withShadow(const Surface& src, int margin, double dy, double alpha);
Surface flippedHorizontally(const Surface& src);

// The shared panel look: a frame of `rim` colour with a lighter inner body, a top highlight and a lip.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb body, Rgb rim);
// A glossy pill/rounded button face with a darker lip under it, filling the whole w x h box
// (the lip takes the bottom `lip` pixels).
void buttonFace(cairo_t* cr, double x, double y, double w, double h, double r, double lip, Rgb face);
// A round glossy button of diameter d centred at (cx, cy), with its lip.
void roundButtonFace(cairo_t* cr, double cx, double cy, double d, Rgb face);
// A soft radial glow.
void radialGlow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha);
// Sun rays around a centre.
void rays(cairo_t* cr, double cx, double cy, double radius, int count, Rgb c, double alpha);

}  // namespace assetgen
