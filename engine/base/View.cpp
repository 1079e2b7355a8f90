/*
 * Maps a design area onto a pixel frame. Changing the frame, the design size or the policy asks
 * for a redraw and runs update(), which derives the scales and the centred viewport; the visible
 * area and point conversion are computed from those on demand.
 */
#include "engine/base/View.h"

#include "engine/base/Redraw.h"

#include <algorithm>

namespace eng {

void View::setFrameSize(const Size& frame) {
    Redraw::request();
    _frameSize = frame;
    // Until a design size is set it follows the frame, which keeps the scale at 1.
    if (!_designSet)
        _designSize = frame;
    update();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    Redraw::request();
    if (width <= 0 || height <= 0)
        return;
    _designSize = {width, height};
    _designSet = true;
    _policy = policy;
    update();
}

void View::update() {
    if (_designSize.width <= 0 || _designSize.height <= 0)
        return;
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    switch (_policy) {
        case ResolutionPolicy::SHOW_ALL:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::NO_BORDER:
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            // The height sets the scale and the design width is refitted: a 640x960 design in a
            // 1080x1920 frame gets scale 2 and width 540.
            _scaleX = _scaleY;
            _designSize.width = _frameSize.width / _scaleX;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designSize.height = _frameSize.height / _scaleY;
            break;
        case ResolutionPolicy::EXACT_FIT:
            break;
    }
    float w = _designSize.width * _scaleX;
    float h = _designSize.height * _scaleY;
    // A 360x640 design in a 720x1440 frame gives SHOW_ALL scale 2 and bars of 80 pixels below and
    // above; NO_BORDER takes 2.25, is 810 pixels wide and starts at x = -45.
    _viewport = Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Size View::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
    }
    return _designSize;
}

Vec2 View::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return {(_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2};
    }
    return Vec2::ZERO;
}

Vec2 View::framePointToDesign(const Vec2& pixel) const {
    float fromBottom = _frameSize.height - pixel.y;
    return {(pixel.x - _viewport.origin.x) / _scaleX, (fromBottom - _viewport.origin.y) / _scaleY};
}

}  // namespace eng
