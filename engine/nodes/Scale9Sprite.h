#pragma once

#include <string>

#include "engine/base/Redraw.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

class SpriteFrame;

// A 9-slice sprite: the corners keep their size, the edges stretch along one axis and the centre
// along both, so a small frame makes a panel of any size. Cap insets are the centre rectangle
// in the frame's pixels, top-left origin; a zero rectangle takes the middle third. When the
// preferred size is smaller than the corners, the corners shrink to fit. Trimmed frames are used
// as stored (9-slice art is not trimmed).
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    ~Scale9Sprite() override;

    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    bool init(SpriteFrame* frame, const Rect& capInsets) { return initWithSpriteFrame(frame, capInsets); }

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _frame; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    // The drawn size; the same as the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The frame's own size.
    Size getOriginalSize() const;

    void setBlendFunc(const BlendFunc& blend) {
        _blend = blend;
        Redraw::request();
    }

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

    Scale9Sprite();

private:
    SpriteFrame* _frame = nullptr;
    Rect _capInsets;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
