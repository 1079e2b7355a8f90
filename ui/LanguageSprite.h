#pragma once

namespace eng {
class Sprite;
}

// The current language's version of a worded image: the cached frame prefix + stem + ".png",
// else the English one, else an empty sprite that draws nothing. Never opens a file.
eng::Sprite* createLanguageSprite(const char* prefix);
