#pragma once

#include "engine/base/Geometry.h"
#include "engine/text/TextFit.h"

namespace eng {

class Label;

// What a screen gives a TrueType label: its size and box (zero: none), and the room it must
// stay in (the box, a button, a background).
struct LabelPlace {
    float fontSize = 24;
    Size dimensions;
    Size room;
};

// Lays `label`'s current text out to stay inside `place.room` (see text::fitText): as given when
// it fits (the same pixels as without fitting), else wrapped, smaller, or cut with an ellipsis.
// Call it again after the text changes. Returns how it fitted.
text::TextFit fitLabel(Label* label, const LabelPlace& place);

// A bitmap-font or character-map number: scaled down (never up) so it is at most `maxWidth` wide;
// returns the scale.
float fitLabelWidth(Label* label, float maxWidth);

}  // namespace eng
