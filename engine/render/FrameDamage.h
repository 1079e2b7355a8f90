#pragma once

namespace eng {

// A rectangle of whole pixels of the frame, bottom-left origin, [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
    void unite(const PixelRect& o);
    PixelRect intersection(const PixelRect& o) const;
    bool operator==(const PixelRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

// What a frame drew again, compared with the frame before it.
struct FrameDamage {
    enum class Kind {
        Nothing,  // the picture is the same: nothing to draw
        Region,   // only `rect` differs: drawn inside it, the rest kept
        Whole,    // drawn whole (no kept frame to build on, or most of it changed)
    };
    Kind kind = Kind::Whole;
    PixelRect rect;
};

}  // namespace eng
