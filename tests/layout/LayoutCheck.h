#pragma once

// The layout check: where every text and worded picture of a built screen lies, against the
// pictures around it. Geometry in world units, y up.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace eng {
class Node;
class Sprite;
class Texture2D;
}  // namespace eng

namespace layout {

struct Offender {
    std::string screen;
    std::string item;
    std::string what;  // "cut", "outside X", "overlaps X", "touches an ornament of X"
    float by = 0;      // how far, in design units (the worst is the largest)
};

// Opaque extents of sprite pictures, read once from the asset files.
class Pictures {
public:
    Pictures();
    // The sprite's opaque part in its own node space (its content box when unknown).
    eng::Rect opaqueRect(const eng::Sprite* sprite);
    // The frame or file a sprite shows ("" when unknown).
    std::string nameOf(const eng::Sprite* sprite);
    bool isWorded(const eng::Sprite* sprite);

private:
    void findFiles();

    std::vector<std::string> _files;
    std::map<const eng::Texture2D*, std::pair<std::string, eng::Image>> _pages;
    std::map<std::pair<const void*, std::string>, std::string> _frameNames;  // (texture, rect) -> name
    std::map<std::string, eng::Rect> _opaque;
    std::vector<std::string> _languages;
};

// Checks the tree under `root` as drawn now; appends what does not fit to `out`.
void checkScreen(const std::string& screen, eng::Node* root, Pictures& pictures, std::vector<Offender>& out);

}  // namespace layout
