#include "engine/text/TextFit.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace eng::text {

namespace {

constexpr float kSlack = 0.5f;  // half a unit of rounding

bool fits(const TextExtents& e, const Size& box) {
    return e.logical.size.width <= box.width + kSlack &&
           (box.height <= 0 || e.logical.size.height <= box.height + kSlack);
}

}  // namespace

TextFit fitText(const std::string& utf8, const TextStyle& given, const Size& box, float floorScale,
                const Measure& measureWith) {
    const Measure measureText = measureWith ? measureWith : Measure(&measure);
    TextFit fit;
    fit.style = given;
    fit.fontSize = given.size;
    fit.extents = measureText(utf8, given);
    if (utf8.empty() || box.width <= 0 || fits(fit.extents, box)) {
        return fit;
    }
    const bool hasBox = given.box.width > 0;
    auto attempt = [&](float size, bool wrap, int maxLines) {
        TextStyle style = given;
        style.size = size;
        style.maxLines = maxLines;
        if (wrap && !hasBox) {
            style.box = Size(box.width, 0);
        } else if (!wrap && !hasBox) {
            style.box = Size::ZERO;
        }
        return std::make_pair(style, measureText(utf8, style));
    };
    auto lineHeightAt = [&](float size) {
        TextStyle style = given;
        style.size = size;
        style.box = Size::ZERO;
        style.maxLines = 0;
        // One line of this very text: fallback fonts (CJK, Arabic) have lines of their own height.
        const TextExtents line = measureText(utf8, style);
        return std::max(1.0f, line.logical.size.height / float(std::max(1, line.lineCount)));
    };
    auto roomForLines = [&](float size) {
        return box.height <= 0 ? 1000
                               : std::max(1, int(std::floor((box.height + kSlack) / lineHeightAt(size))));
    };

    // The given size, then each whole size below it, down to the floor.
    const float floor = std::max(1.0f, std::round(given.size * floorScale));
    std::vector<float> sizes{given.size};
    for (float size = std::ceil(given.size) - 1; size > floor; size -= 1) {
        sizes.push_back(size);
    }
    if (floor < given.size) {
        sizes.push_back(floor);
    }
    for (float size : sizes) {
        const bool multiLine = roomForLines(size) > 1;
        // One line first (a box of its own wraps at its width anyway), then wrapped.
        for (bool wrap : {false, true}) {
            if ((wrap && !multiLine) || (!wrap && hasBox && multiLine)) {
                continue;
            }
            auto [style, extents] = attempt(size, wrap, 0);
            // A word broken across lines reads worse than a smaller font.
            if (fits(extents, box) && !extents.brokeWord) {
                fit.how = size == given.size ? (wrap ? FitHow::Wrapped : FitHow::AsGiven) : FitHow::Shrunk;
                fit.style = style;
                fit.fontSize = size;
                fit.extents = extents;
                return fit;
            }
        }
    }
    // Cut at the floor: on as many lines as the box holds, or on one line when that would
    // break a word.
    auto [style, extents] = attempt(floor, true, roomForLines(floor));
    if (extents.brokeWord) {
        std::tie(style, extents) = attempt(floor, true, 1);
    }
    fit.how = FitHow::Cut;
    fit.style = style;
    fit.fontSize = floor;
    fit.extents = extents;
    return fit;
}

}  // namespace eng::text
