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

// The narrowest wrapping width that keeps the same number of lines, so a wrapped text has lines
// of even length rather than a last word alone.
void balance(const std::string& utf8, const Measure& measureText, TextStyle& style, TextExtents& extents) {
    float low = style.box.width / 2, high = style.box.width;
    TextExtents best = extents;
    for (int step = 0; step < 7 && high - low > 1; ++step) {
        TextStyle narrower = style;
        narrower.box.width = std::floor((low + high) / 2);
        const TextExtents tried = measureText(utf8, narrower);
        if (tried.lineCount == extents.lineCount && !tried.brokeWord && !tried.cut) {
            high = narrower.box.width;
            best = tried;
        } else {
            low = narrower.box.width;
        }
    }
    style.box.width = high;
    extents = best;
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
    for (int size = int(std::ceil(given.size)) - 1; float(size) > floor; --size) {
        sizes.push_back(float(size));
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
                if (wrap && !hasBox && extents.lineCount > 1) {
                    balance(utf8, measureText, style, extents);
                }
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
