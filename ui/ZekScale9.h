#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "ui/MySprite.h"

namespace eng {
class Scale9Sprite;
}

// A 9-slice sprite from the cached frame `name`, else from the image file `name`; sized to
// `preferredSize` when both sides are above 0. Null when neither exists.
eng::Scale9Sprite* zek_CreateScale9Sprite(const std::string& name, const eng::Size& preferredSize);

// An invisible button of `size` carrying `background` (resized to it, centred, tinted).
MySprite* zek_Create9ScaleMySprite(const eng::Size& size, eng::Scale9Sprite* background,
                                   MySprite::ClickCallback callback, EClickEffect effect,
                                   const eng::Color3B& color);
