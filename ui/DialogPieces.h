#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Label.h"
#include "ui/MySprite.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// Pieces the game's dialogs share.

// `text` in the current language's font.
eng::Label* zek_CreateLanguageText(const std::string& text, float fontSize,
                                   const eng::Size& box = eng::Size::ZERO,
                                   eng::TextHAlignment hAlign = eng::TextHAlignment::CENTER,
                                   eng::TextVAlignment vAlign = eng::TextVAlignment::CENTER);

// Fits a label made with a box (zek_CreateLanguageText) into that box: wrapped, smaller or cut
// only when the text does not fit as given (eng::fitLabel).
void zek_FitToOwnBox(eng::Label* label, float fontSize);

// True when the current language reads from right to left: an icon or check box whose side is
// free goes at the reading start, the right.
bool zek_IsRightToLeft();

// A text link: an invisible button of `size` (press effect 2) showing `text` in the language
// font, underlined by the frame `lineFrame`, with the icon `iconFrame` before it (on the left, on
// the right in a right-to-left language). With a `room`, the text is fitted into it; the button
// grows to the text when the text is wider or taller, so what shows is what takes the tap.
MySprite* zek_CreateTextLink(const eng::Size& size, const std::string& text, float fontSize,
                             const eng::Color3B& color, const char* lineFrame, const char* iconFrame,
                             MySprite::ClickCallback callback, const eng::Size& room = eng::Size::ZERO);

// Rooms for the texts of two links side by side at x = -offset and +offset on a panel `width`
// wide (inner edge `margin`), each with an icon `iconWidth` wide beside its text and `gap` free
// between the two: the given widths when they fit, else shared so neither link crosses the panel
// or its neighbour.
void zek_ShareLinkRow(float panelWidth, float margin, float offset, float iconWidth, float gap,
                      float& leftWidth, float& rightWidth);

// The yes/no question of the quit and restart dialogs, on the small panel: the worded title,
// the text box with the question and the two buttons. Adds the dim, the panel and the swallowing
// listener to `dialog` and returns the panel; null only without a dialog.
eng::Sprite* zek_BuildQuestionPanel(eng::Node* dialog, const char* titlePrefix, const char* textKey,
                                    MySprite::ClickCallback left, MySprite::ClickCallback right);

// Shows `frameName` on `sprite` when the frame is cached; otherwise logs once and keeps the look.
void zek_ShowFrameIfCached(eng::Sprite* sprite, const std::string& frameName);
