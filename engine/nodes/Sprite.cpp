/*
 * Turns a texture region into one textured quad per draw. The factories go through makeSprite() to
 * an init method, and these end in setTexture() plus setTextureRect(), which fix the image, the
 * region and the content size. draw() then asks makeQuad() for corner positions and colours, and
 * makeQuad() takes texture coordinates from a small cache that the region and flip setters
 * invalidate. The texture and the frame are reference counted and held by the sprite.
 */
#include "engine/nodes/Sprite.h"

#include <algorithm>

#include "engine/base/Redraw.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

Sprite::Sprite() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Sprite::~Sprite() {
    safeRelease(_texture);
    safeRelease(_frame);
}

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

// Shared by the factories: allocates, runs the given init and hands over an autoreleased sprite.
// If init returns false, the sprite is deleted and the caller gets null.
template <typename Init>
static Sprite* makeSprite(Init init) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && init(*sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::create(const std::string& filename) {
    return makeSprite([&](Sprite& s) { return s.initWithFile(filename); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture)
        return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture)
        return false;
    setTexture(texture);
    // A plain region counts as untrimmed, so its own size becomes the content size.
    setTextureRect(rect, false, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Sprite::defaultBlend() {
    // A blend mode chosen through setBlendFunc() survives texture changes. Otherwise it follows
    // the texture's alpha, and a sprite without a texture counts as premultiplied.
    if (!_blendSet)
        _blend = !_texture || _texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                                : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture)
        return;
    // The new texture is retained before the old one is released. The cached texture coordinates
    // need no reset here, since updateTextureCoordinates() compares the texture's size itself.
    if (texture)
        texture->retain();
    safeRelease(_texture);
    _texture = texture;
    defaultBlend();
    Redraw::request();
}

void Sprite::setTexture(const std::string& filename) {
    if (Texture2D* texture = TextureCache::getInstance().addImage(filename)) {
        // The old frame no longer describes what is shown, so it is dropped, and its trim offset
        // is cleared below. If the file can't be loaded, the sprite keeps its present look.
        safeRelease(_frame);
        setTexture(texture);
        _frameOffset = Vec2::ZERO;
        setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()), false, texture->getContentSize());
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    if (rect != _rect || rotated != _rotated) {
        Redraw::request();
        // No texture is -1 pixels wide, so this forces the next updateTextureCoordinates() to
        // compute again.
        _uvTextureWide = -1;
    }
    _rect = rect;
    _rotated = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    // Taken before the old frame is released, so that setting the frame already held is harmless.
    frame->retain();
    safeRelease(_frame);
    _frame = frame;
    setTexture(frame->getTexture());
    // The offset moves the quad but not its texture coordinates, so a change needs a redraw and no
    // cache reset.
    if (frame->getOffset() != _frameOffset)
        Redraw::request();
    _frameOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name))
        setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (_frame || !_texture)
        return _frame;
    // Builds the frame on first request from the current texture, region and offset, and keeps it
    // with a reference that the destructor gives back. Without a texture the result is null.
    auto* self = const_cast<Sprite*>(this);
    self->_frame = SpriteFrame::createWithTexture(_texture, _rect, _rotated, _frameOffset, _contentSize);
    if (self->_frame)
        self->_frame->retain();
    return _frame;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares texture and region rather than pointers, so two frame objects cut from the same
    // place count as the same frame.
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect;
}

void Sprite::setFlippedX(bool flipped) {
    Redraw::request();
    if (flipped != _flippedX)
        _uvTextureWide = -1;
    _flippedX = flipped;
}

void Sprite::setFlippedY(bool flipped) {
    Redraw::request();
    if (flipped != _flippedY)
        _uvTextureWide = -1;
    _flippedY = flipped;
}

void Sprite::updateTextureCoordinates() const {
    // A missing texture counts as 1 by 1, which keeps the divisions below away from zero.
    const int wide = _texture ? _texture->getPixelsWide() : 1;
    const int high = _texture ? _texture->getPixelsHigh() : 1;
    if (wide == _uvTextureWide && high == _uvTextureHigh)
        return;
    _uvTextureWide = wide;
    _uvTextureHigh = high;
    const float tw = float(wide), th = float(high);
    const float w = _rect.size.width, h = _rect.size.height;
    float u0 = _rect.origin.x / tw, v0 = _rect.origin.y / th;
    // Displayed corners' texture coordinates: (u, v) pairs for tl, tr, bl, br.
    float tl[2], tr[2], bl[2], br[2];
    if (!_rotated) {
        // For a 100 by 100 texture and a 30 by 40 region at (10, 20), u runs from 0.1 to 0.4 and v
        // from 0.2 to 0.6.
        float u1 = (_rect.origin.x + w) / tw, v1 = (_rect.origin.y + h) / th;
        tl[0] = u0, tl[1] = v0, tr[0] = u1, tr[1] = v0;
        bl[0] = u0, bl[1] = v1, br[0] = u1, br[1] = v1;
    } else {
        // Stored turned clockwise: the displayed top-left is the stored top-right.
        float u1 = (_rect.origin.x + h) / tw, v1 = (_rect.origin.y + w) / th;
        // Width and height trade places in the texture. The same 30 by 40 region at (10, 20) now
        // covers u 0.1 to 0.5 and v 0.2 to 0.5, with the displayed top-left at (0.5, 0.2) and the
        // top-right at (0.5, 0.5).
        tl[0] = u1, tl[1] = v0, tr[0] = u1, tr[1] = v1;
        bl[0] = u0, bl[1] = v0, br[0] = u0, br[1] = v1;
    }
    // The corners are already in displayed order here, so a flip is a plain swap that works the
    // same for rotated regions.
    if (_flippedX) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (_flippedY) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    const float corners[8] = {tl[0], tl[1], tr[0], tr[1], bl[0], bl[1], br[0], br[1]};
    std::copy(corners, corners + 8, _cornerUV);
}

Quad Sprite::makeQuad(const AffineTransform& transform) const {
    Quad quad;
    // Where the trimmed image sits inside the untrimmed content rectangle.
    float w = _rect.size.width, h = _rect.size.height;
    // The offset is measured from centre to centre, so a flip mirrors it. With a content width of
    // 100, a trimmed width of 60 and an offset of 5, the image starts at 20 + 5 = 25, or at 15
    // when flipped.
    float ox = (_contentSize.width - w) / 2 + _frameOffset.x * (_flippedX ? -1 : 1);
    float oy = (_contentSize.height - h) / 2 + _frameOffset.y * (_flippedY ? -1 : 1);
    Renderer::setQuadPositions(quad, transform, Rect(ox, oy, w, h));

    updateTextureCoordinates();
    quad.tl.u = _cornerUV[0], quad.tl.v = _cornerUV[1];
    quad.tr.u = _cornerUV[2], quad.tr.v = _cornerUV[3];
    quad.bl.u = _cornerUV[4], quad.bl.v = _cornerUV[5];
    quad.br.u = _cornerUV[6], quad.br.v = _cornerUV[7];
    // The alpha flag must match the one defaultBlend() uses, or colour and blend mode would
    // disagree about premultiplication.
    Color4B color = Renderer::quadColor(_displayedColor, _displayedOpacity,
                                        !_texture || _texture->hasPremultipliedAlpha());
    quad.tl.color = quad.tr.color = quad.bl.color = quad.br.color = color;
    return quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) {
    // Nothing visible to draw: no texture yet, an empty region or full transparency.
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0 || _displayedOpacity == 0)
        return;
    renderer.submitQuad(_texture, makeQuad(transform), _blend);
}

}  // namespace eng
