#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/text/TextRasterizer.h"

namespace eng::text {

// How a text was made to fit its box.
enum class FitHow { AsGiven, Wrapped, Shrunk, Cut };

struct TextFit {
    FitHow how = FitHow::AsGiven;
    float fontSize = 0;
    // The style to lay the text out with: the given one when it fitted as given.
    TextStyle style;
    TextExtents extents;
};

// Measures a text in a style; the rasteriser's `measure` unless a test or backend says otherwise.
using Measure = std::function<TextExtents(const std::string&, const TextStyle&)>;

// The smallest font a fitted text may take, as a share of the size it was given.
inline constexpr float kFitFloorScale = 0.6f;

// Makes `utf8` in `given` fit `box` (design units): as given when it fits; else, at the given
// size and then at each whole size below it down to the floor, one line when that fits, else
// wrapped at the box's width when the box has room for more than one line (and no word has to
// be broken across lines); else, at the floor,
// wrapped into as many lines as the box holds and cut with an ellipsis. A given style with a box
// keeps its box (its alignment inside it stays); one without gets a wrapping width only when it
// wraps. A zero box height means "any height": only the width is fitted.
TextFit fitText(const std::string& utf8, const TextStyle& given, const Size& box,
                float floorScale = kFitFloorScale, const Measure& measureWith = {});

}  // namespace eng::text
