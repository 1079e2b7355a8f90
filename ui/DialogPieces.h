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

// A text link: an invisible button of `size` (press effect 2) showing `text` in the language
// font, underlined by the frame `lineFrame`, with the icon `iconFrame` to its left.
MySprite* zek_CreateTextLink(const eng::Size& size, const std::string& text, float fontSize,
                             const eng::Color3B& color, const char* lineFrame, const char* iconFrame,
                             MySprite::ClickCallback callback);

// The yes/no question of the quit and restart dialogs, on the small panel: the worded title,
// the text box with the question and the two buttons. Adds the mask, the panel and the swallowing
// listener to `dialog`; null with nothing added when the mask cannot be made.
eng::Sprite* zek_BuildQuestionPanel(eng::Node* dialog, const char* titlePrefix, const char* textKey,
                                    MySprite::ClickCallback left, MySprite::ClickCallback right);

// Shows `frameName` on `sprite` when the frame is cached; otherwise logs once and keeps the look.
void zek_ShowFrameIfCached(eng::Sprite* sprite, const std::string& frameName);
