/*
 * Fits labels into limited room: fitLabel has text::fitText work out a style and writes it back to
 * the label, while fitLabelWidth changes only the scale.
 */
#include "engine/nodes/LabelFit.h"

#include <algorithm>

#include "engine/nodes/Label.h"

namespace eng {

namespace {

text::HAlign toText(TextHAlignment align) {
    return align == TextHAlignment::CENTER  ? text::HAlign::Center
           : align == TextHAlignment::RIGHT ? text::HAlign::Right
                                            : text::HAlign::Left;
}

text::VAlign toText(TextVAlignment align) {
    return align == TextVAlignment::CENTER   ? text::VAlign::Center
           : align == TextVAlignment::BOTTOM ? text::VAlign::Bottom
                                             : text::VAlign::Top;
}

}  // namespace

text::TextFit fitLabel(Label* label, const LabelPlace& place) {
    text::TextStyle given;
    if (!label) {
        return {};
    }
    given.font = label->getFontName();
    given.size = place.fontSize;
    given.box = place.dimensions;
    given.hAlign = toText(label->getHorizontalAlignment());
    given.vAlign = toText(label->getVerticalAlignment());
    // Starts from the size and box in `place`, not from the label's current ones, so an earlier
    // shrink does not carry over when the text gets shorter.
    text::TextFit fit = text::fitText(label->getString(), given, place.room);
    label->setMaxLines(fit.style.maxLines);
    label->setFontSize(fit.style.size);
    label->setDimensions(fit.style.box.width, fit.style.box.height);
    return fit;
}

float fitLabelWidth(Label* label, float maxWidth) {
    if (!label) {
        return 1;
    }
    const float width = label->getContentSize().width;
    // A width of 200 with a maxWidth of 150 gives 0.75. The floor of 0.01 keeps the scale positive
    // when maxWidth is zero or negative.
    const float scale = width > maxWidth && width > 0 ? std::max(0.01f, maxWidth / width) : 1.0f;
    label->setScale(scale);
    return scale;
}

}  // namespace eng
