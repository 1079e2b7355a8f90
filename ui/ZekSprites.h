#pragma once

#include <string>

namespace eng {
class Sprite;
class SpriteFrame;
}  // namespace eng

// Sprites from asset names: a cached sprite-frame name or an image file, whichever exists.
// None of these returns null; a missing picture gives an empty sprite (or frame) that draws
// nothing.

// The frame `name` from the cache, else a sprite of the image file `name`, else an empty sprite.
// With `track`, the name counts towards the texture limit (MySpriteTextures).
eng::Sprite* zek_CreateSprite(const std::string& name, bool track = false);
// The cached frame `name`, else the frame of the image file `name`, else zek_EmptySpriteFrame().
eng::SpriteFrame* zek_GetSpriteFrame(const std::string& name);
// The frame of an empty sprite, made once and kept for the life of the process.
eng::SpriteFrame* zek_EmptySpriteFrame();
// Two copies of the image joined side by side (horizontal) or one above the other, the second
// mirrored across the seam; the copies carry tags 1 and 2 inside a sprite of the joined size.
eng::Sprite* zek_CreateFlipSprite(const std::string& name, bool horizontal);
// Drops the texture cached under `name` and, when asked, the sprite frame of that name.
void zek_RemoveTexture(const std::string& name, bool alsoRemoveFrame);
