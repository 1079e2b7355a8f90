#pragma once

#include <string>

#include "engine/base/Redraw.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

class SpriteFrame;
class Texture2D;

// A textured rectangle: a whole image file, a region of a texture, or a sprite frame from the
// cache. Its content size is the frame's original (untrimmed) size; trimmed frames are placed by
// their offset. An empty sprite draws nothing until it gets a frame.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    virtual void setSpriteFrame(SpriteFrame* frame);
    // A frame from the cache; an unknown name leaves the sprite as it is.
    void setSpriteFrame(const std::string& name);
    // The frame the sprite shows now (made on demand for texture sprites).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    virtual void setTexture(Texture2D* texture);
    // Shows the whole of a new image file.
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture; }
    // The texture region (texture pixels, top-left origin, displayed size), whether it is stored
    // rotated, and the untrimmed size that becomes the content size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) {
        _blend = blend;
        _blendSet = true;
        Redraw::request();
    }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

    // The quad in node space with texture coordinates and the displayed colour (for subclasses
    // and batching helpers).
    Quad makeQuad(const AffineTransform& transform) const;

    Sprite();

protected:
    void defaultBlend();

    Texture2D* _texture = nullptr;
    SpriteFrame* _frame = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _frameOffset;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendSet = false;

private:
    // The corners' texture coordinates (u, v for tl, tr, bl, br) of the last quad made, kept
    // while the region, its turn, the flips and the texture's size stay: makeQuad runs for every
    // sprite every frame.
    void updateTextureCoordinates() const;
    mutable float _cornerUV[8] = {};
    mutable int _uvTextureWide = -1;
    mutable int _uvTextureHigh = -1;
};

}  // namespace eng
