/*
 * Draws a sprite frame as up to nine quads, so that a panel can take sizes other than the frame's.
 * The setters just store the frame, the insets and the blend mode; draw() works out the slices
 * anew each time from those and the content size. It cuts the frame at four x and four y
 * positions, finds the matching cuts in node space, and submits the slices that have an area in
 * one call. The frame is reference counted and held until it is replaced or the sprite is
 * destroyed.
 */
#include "engine/nodes/Scale9Sprite.h"

#include "engine/base/Redraw.h"

#include <algorithm>

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

Scale9Sprite::Scale9Sprite() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scale9Sprite::~Scale9Sprite() {
    safeRelease(_frame);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return nullptr;
    return createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame)
        return nullptr;
    return makeAutoreleased<Scale9Sprite>(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame)
        return false;
    // The frame goes first because it also picks the blend mode; the content size then starts out
    // as the frame's own size, so nothing is stretched until a caller resizes it.
    setSpriteFrame(frame);
    setCapInsets(capInsets);
    setContentSize(frame->getRect().size);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    Redraw::request();
    if (!frame)
        return;
    // Retained before the old one is released, so that setting the same frame again can't destroy
    // it in between.
    frame->retain();
    safeRelease(_frame);
    _frame = frame;
    // Each new frame picks the blend mode again, so a custom one has to be set after the frame.
    _blend = frame->getTexture()->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                          : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    Redraw::request();
    _capInsets = capInsets;
}

Size Scale9Sprite::getOriginalSize() const {
    return _frame ? _frame->getRect().size : Size::ZERO;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) {
    if (!_frame || _displayedOpacity == 0 || _contentSize.width <= 0 || _contentSize.height <= 0)
        return;
    Texture2D* texture = _frame->getTexture();
    const Rect& rect = _frame->getRect();
    const float fw = rect.size.width, fh = rect.size.height;
    Rect centre = _capInsets;
    // An empty centre falls back to the middle third here, at draw time, so _capInsets keeps what
    // the caller set and the default follows a later change of frame.
    if (centre.size.width <= 0 || centre.size.height <= 0)
        centre = Rect(fw / 3, fh / 3, fw / 3, fh / 3);
    // Frame-space cuts (x to the right, y down from the top) and the matching node-space ones.
    float left = std::clamp(centre.getMinX(), 0.f, fw),
          right = std::clamp(fw - centre.getMaxX(), 0.f, fw - left);
    // The far border is limited to what the near one leaves, so the two never overlap. With a
    // frame 40 high and a centre from y 10 to 30, top is 10 and bottom is 40 - 30 = 10.
    float top = std::clamp(centre.getMinY(), 0.f, fh),
          bottom = std::clamp(fh - centre.getMaxY(), 0.f, fh - top);
    const float fx[4] = {0, left, fw - right, fw};
    const float fy[4] = {0, top, fh - bottom, fh};
    const float w = _contentSize.width, h = _contentSize.height;
    // Borders shrink when the node is too small for them: with left and right at 10 and a width of
    // 10, sx is 0.5, both become 5 and the middle column vanishes.
    float sx = left + right > w ? w / (left + right) : 1.f;
    float sy = top + bottom > h ? h / (top + bottom) : 1.f;
    const float nx[4] = {0, left * sx, w - right * sx, w};
    // Runs from h down to 0 because node y points up while frame y points down.
    const float ny[4] = {h, h - top * sy, bottom * sy, 0};  // node y of each frame cut

    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    const bool rotated = _frame->isRotated();
    // Texture coordinates of a frame-space point (stored turned clockwise when rotated).
    auto uv = [&](float x, float y, Vertex& v) {
        if (rotated) {
            // With rect at (0, 0) and fh 20, the frame's top-left point (0, 0) is found at (20, 0)
            // in the texture, the stored top-right.
            v.u = (rect.origin.x + (fh - y)) / tw;
            v.v = (rect.origin.y + x) / th;
        } else {
            v.u = (rect.origin.x + x) / tw;
            v.v = (rect.origin.y + y) / th;
        }
    };
    const Color4B color =
        Renderer::quadColor(_displayedColor, _displayedOpacity, texture->hasPremultipliedAlpha());
    Quad quads[9];
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Slices without area in the frame or in the node are left out, for instance the left
            // column when the left inset is 0. count therefore may stay below 9.
            if (fx[col + 1] <= fx[col] || fy[row + 1] <= fy[row] || nx[col + 1] <= nx[col] ||
                ny[row] <= ny[row + 1])
                continue;
            Quad& q = quads[count++];
            auto corner = [&](Vertex& v, int c, int r) {
                Vec2 p = transform.apply(Vec2(nx[c], ny[r]));
                v.x = p.x;
                v.y = p.y;
                v.color = color;
                uv(fx[c], fy[r], v);
            };
            corner(q.tl, col, row);
            corner(q.tr, col + 1, row);
            corner(q.bl, col, row + 1);
            corner(q.br, col + 1, row + 1);
            // Stretched slices sample half a texel inside their cuts, or linear filtering
            // bleeds the neighbouring slice into their edges.
            if (col == 1 || row == 1) {
                // Only the stretched axis is pulled in. A middle column cut at 10 and 30 samples
                // from 10.5 to 29.5, while the four corner slices keep their exact cuts.
                float ix = col == 1 ? 0.5f : 0.f, iy = row == 1 ? 0.5f : 0.f;
                uv(fx[col] + ix, fy[row] + iy, q.tl);
                uv(fx[col + 1] - ix, fy[row] + iy, q.tr);
                uv(fx[col] + ix, fy[row + 1] - iy, q.bl);
                uv(fx[col + 1] - ix, fy[row + 1] - iy, q.br);
            }
        }
    }
    renderer.submitQuads(texture, quads, size_t(count), _blend);
}

}  // namespace eng
