#include "engine/nodes/LabelFit.h"

#include <algorithm>

#include "engine/nodes/Label.h"

namespace eng {

text::TextFit fitLabel(Label* label, const LabelPlace& place) {
    text::TextStyle given;
    if (!label) {
        return {};
    }
    given.font = label->getFontName();
    given.size = place.fontSize;
    given.box = place.dimensions;
    given.hAlign = toTextAlign(label->getHorizontalAlignment());
    given.vAlign = toTextAlign(label->getVerticalAlignment());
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
    const float scale = width > maxWidth && width > 0 ? std::max(0.01f, maxWidth / width) : 1.0f;
    label->setScale(scale);
    return scale;
}

}  // namespace eng
