#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Texture2D;

// A region of a texture shown by sprites. `rect` is in texture pixels with a top-left origin and
// has the displayed (unrotated) size; when `rotated`, the region is stored turned 90 degrees
// clockwise and covers rect.size.height x rect.size.width pixels of the texture. `offset` is the
// trimmed image's centre relative to the original's centre (y up); `originalSize` the size
// before trimming.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize) {
        return initWithTexture(texture, rect, rotated, offset, originalSize);
    }

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    // Cap insets for 9-slice sprites, in the frame's displayed pixels (zero = none given).
    void setCenterRect(const Rect& rect) { _centerRect = rect; }
    const Rect& getCenterRect() const { return _centerRect; }

    SpriteFrame() = default;

private:
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    Rect _centerRect;
};

}  // namespace eng
