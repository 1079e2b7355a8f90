#pragma once

#include "engine/base/Geometry.h"

namespace eng {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

// The frame (pixels of the window or surface) and the design resolution the game lays out in.
class View {
public:
    void setFrameSize(const Size& frame);
    const Size& getFrameSize() const { return _frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The frame size until a design resolution is set.
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }

    // Pixels per design unit.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design area lands in the frame, in pixels from the bottom-left corner.
    const Rect& getViewPortRect() const { return _viewport; }
    // The part of the design area that is visible.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // A frame point in pixels with a top-left origin (as windows report them) to design units
    // with a bottom-left origin.
    Vec2 framePointToDesign(const Vec2& pixel) const;

private:
    void update();

    Size _frameSize{360, 720};
    Size _designSize{360, 720};
    bool _designSet = false;
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1;
    float _scaleY = 1;
    Rect _viewport{0, 0, 360, 720};
};

}  // namespace eng
