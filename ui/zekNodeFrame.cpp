/*
 * Builds a framed container by running one local helper for the background and, if named, the
 * overlay; the helper creates, centres and attaches a 9-slice sprite.
 */
#include "ui/zekNodeFrame.h"

#include "engine/nodes/Scale9Sprite.h"
#include "ui/ZekScale9.h"

zekNodeFrame* zekNodeFrame::create(const eng::Size& size, const std::string& background,
                                   const std::string& overlay) {
    return eng::makeAutoreleased<zekNodeFrame>(size, background, overlay);
}

bool zekNodeFrame::init(const eng::Size& size, const std::string& background, const std::string& overlay) {
    setContentSize(size);
    auto place = [this, &size](const std::string& name, int z) -> eng::Scale9Sprite* {
        eng::Scale9Sprite* sprite = zek_CreateScale9Sprite(name, size);
        // A picture that cannot be made leaves its layer null while init still succeeds, so
        // callers of getBackground() and getOverlay() must expect null.
        if (sprite) {
            sprite->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
            sprite->setPosition(size.width / 2, size.height / 2);
            addChild(sprite, z);
        }
        return sprite;
    };
    _background = place(background, kBackgroundZOrder);
    if (!overlay.empty()) {
        _overlay = place(overlay, kOverlayZOrder);
    }
    return true;
}
