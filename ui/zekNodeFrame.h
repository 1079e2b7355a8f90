#pragma once

#include <string>

#include "engine/nodes/Node.h"

namespace eng {
class Scale9Sprite;
}

// A framed container: a 9-slice background and an optional 9-slice overlay, both the node's
// size; content added to it goes between them.
class zekNodeFrame : public eng::Node {
public:
    static constexpr int kBackgroundZOrder = -10;
    static constexpr int kOverlayZOrder = 100;

    // `background` and `overlay` are frame names or image files; an empty overlay means none.
    static zekNodeFrame* create(const eng::Size& size, const std::string& background,
                                const std::string& overlay = "");
    bool init(const eng::Size& size, const std::string& background, const std::string& overlay);

    using eng::Node::addChild;

    eng::Scale9Sprite* getBackground() const { return _background; }
    eng::Scale9Sprite* getOverlay() const { return _overlay; }

    zekNodeFrame() = default;

private:
    eng::Scale9Sprite* _background = nullptr;  // children, not retained
    eng::Scale9Sprite* _overlay = nullptr;
};
