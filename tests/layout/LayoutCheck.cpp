/*
 * Finds texts on a screen that are cut, run out of their container or collide with something else.
 * Pictures turns a sprite's texture and rectangle back into a file or frame name and measures its
 * opaque part. checkScreen uses it to flatten the node tree into a list of things in world
 * coordinates, then compares each text with the other things and appends an Offender for each
 * fault. Atlas frames must be loaded before Pictures is built, because their names are gathered
 * only there; textures loaded later are picked up on demand.
 */
#include "tests/layout/LayoutCheck.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tools/assetgen/Places.h"

namespace layout {

namespace {

// Overhangs and overlaps up to this many units are not reported.
constexpr float kSlack = 0.5f;
// Alpha at or above which a pixel counts as drawn.
constexpr uint8_t kOpaque = 48;

// Makes a rectangle usable as part of a map key: origin (2, 4) and size 64 by 32 become
// "2,4,64,32".
std::string rectKey(const eng::Rect& r) {
    std::ostringstream s;
    s << r.origin.x << ',' << r.origin.y << ',' << r.size.width << ',' << r.size.height;
    return s.str();
}

// Gives the upright box around the transformed rectangle. All four corners are needed because a
// node may be rotated or flipped: a 100 by 100 square turned by 45 degrees gives a box about 141
// wide.
eng::Rect worldRect(const eng::Node* node, const eng::Rect& local) {
    const eng::Vec2 corners[] = {
        node->convertToWorldSpace(local.origin),
        node->convertToWorldSpace(eng::Vec2(local.origin.x + local.size.width, local.origin.y)),
        node->convertToWorldSpace(eng::Vec2(local.origin.x, local.origin.y + local.size.height)),
        node->convertToWorldSpace(
            eng::Vec2(local.origin.x + local.size.width, local.origin.y + local.size.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const eng::Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

float right(const eng::Rect& r) {
    return r.origin.x + r.size.width;
}
float top(const eng::Rect& r) {
    return r.origin.y + r.size.height;
}

// How far `inner` reaches outside `outer` (0 when inside).
float overflow(const eng::Rect& inner, const eng::Rect& outer) {
    // The result is the worst single side, not a sum. An inner box from x 95 to 108 in an outer
    // one from 0 to 100 gives 8, if its height fits.
    return std::max({0.0f, outer.origin.x - inner.origin.x, right(inner) - right(outer),
                     outer.origin.y - inner.origin.y, top(inner) - top(outer)});
}

// How deep two rectangles overlap (0 when apart).
float overlap(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(right(a), right(b)) - std::max(a.origin.x, b.origin.x);
    const float h = std::min(top(a), top(b)) - std::max(a.origin.y, b.origin.y);
    // The smaller side of the shared area counts, so boxes sharing a strip 30 wide and 4 high
    // overlap by 4. Boxes that merely touch give 0.
    return w > 0 && h > 0 ? std::min(w, h) : 0.0f;
}

// The size stops at zero instead of turning negative: a 10-wide box inset by 12 gets width 0, not
// -14.
eng::Rect inset(const eng::Rect& r, float by) {
    return eng::Rect(r.origin.x + by, r.origin.y + by, std::max(0.0f, r.size.width - 2 * by),
                     std::max(0.0f, r.size.height - 2 * by));
}

// The search starts at the parent, so a node is not its own ancestor, and a null `of` gives false.
bool isAncestor(const eng::Node* maybe, const eng::Node* of) {
    for (const eng::Node* n = of ? of->getParent() : nullptr; n; n = n->getParent()) {
        if (n == maybe) {
            return true;
        }
    }
    return false;
}

// A hidden or zero-scaled parent hides its whole subtree, so the check climbs to the root. Opacity
// is not looked at.
bool shownInTree(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0) {
            return false;
        }
    }
    return true;
}

std::string shortText(const std::string& text) {
    // At most 24 characters, cut before a character's first byte.
    size_t end = 0;
    for (size_t chars = 0; end < text.size(); ++end) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. The loop stops at
        // the first byte of the 25th character, so 24 two-byte letters keep all their 48 bytes and
        // gain no dots.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && chars++ == 24) {
            break;
        }
    }
    std::string out = text.substr(0, end);
    // Line breaks become spaces so that a name in a report stays on one line.
    for (char& c : out) {
        c = c == '\n' ? ' ' : c;
    }
    return "\"" + out + (end < text.size() ? "...\"" : "\"");
}

// A drawn thing on the screen.
struct Thing {
    const eng::Node* node = nullptr;
    // A file or frame name for known pictures, the shortened text for labels, and a kind with its
    // size for the rest.
    std::string name;
    eng::Rect logical;    // for containment
    eng::Rect ink;        // for overlaps
    bool isText = false;  // a text label or a worded picture
    bool cut = false;
    // How far the text runs past its box, or a nominal 1 when the label itself reports the cut and
    // gives no distance.
    float cutBy = 0;
    float frameInset = 0;  // what a container keeps free along its edges (a panel's frame)
    // World rectangles of a panel's jewels. Only panels have them, so checkScreen also uses a
    // non-empty list to tell that a thing is a panel.
    std::vector<eng::Rect> ornaments;
    bool decoration = false;  // never an obstacle (full-screen masks, backgrounds, glows)
    bool boxOnly = false;     // holds texts, covers nothing
};

// Panels: their frame, and the two jewels at the ends of their title band, measured where the
// generator draws them (tools/assetgen/Places.h).
struct PanelArt {
    // Compared for equality with the name from Pictures, so it must match the manifest's spelling
    // exactly.
    const char* file;
    assetgen::places::PanelArt art;
};
constexpr PanelArt kPanels[] = {{"img/bg_revive.png", assetgen::places::kRevivePanel},
                                {"img/bg_dialog.png", assetgen::places::kDialogPanel},
                                {"img/bg_dialog_small.png", assetgen::places::kSmallPanel}};
constexpr float kPanelFrame = 12, kJewelSize = assetgen::places::kOrnamentBox;

bool isDecoration(const std::string& name) {
    static const char* const kDecor[] = {"mask.9.png",           "img/bg_game.jpg",  "img/plant_top.png",
                                         "img/plant_bottom.png", "bottom_light.png", "flash.png",
                                         "setting_line.png",     "label_line.png",   "over/play_shadow.png"};
    // A match anywhere in the name is enough, so entries without a folder also match names that
    // have one.
    return std::any_of(std::begin(kDecor), std::end(kDecor),
                       [&](const char* d) { return name.find(d) != std::string::npos; });
}

}  // namespace

// Reads the asset manifest into lookup tables. A missing or malformed manifest leaves them empty,
// and pictures are then named by their size only. Of the three keys read, only "languages" may be
// absent.
Pictures::Pictures() {
    std::ifstream in(GAME_TEST_DATA_DIR "/../../assets/manifest.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (!doc.IsObject()) {
        return;
    }
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    if (doc.HasMember("languages")) {
        for (const auto& l : doc["languages"].GetArray()) {
            _languages.emplace_back(l.GetString());
        }
    }
    for (const auto& file : doc["files"].GetArray()) {
        const std::string name = file.GetString();
        // The length test comes first because size() - 4 would wrap around for shorter names.
        if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".png") == 0 ||
                                name.compare(name.size() - 4, 4, ".jpg") == 0)) {
            _files.push_back(name);
        }
    }
    findFiles();
    for (const auto& atlas : doc["atlases"].GetObject()) {
        for (const auto& frame : atlas.value.GetArray()) {
            const std::string name = frame.GetString();
            // Frames whose atlas is not loaded are passed over, so they have no entry in
            // _frameNames.
            if (!frames.hasSpriteFrame(name)) {
                continue;
            }
            const eng::SpriteFrame* f = frames.getSpriteFrameByName(name);
            // A sprite knows its texture and rectangle but not its frame's name, so that pair is
            // the key. If two names share one rectangle, the later one wins.
            _frameNames[{f->getTexture(), rectKey(f->getRect())}] = name;
        }
    }
}

void Pictures::findFiles() {
    eng::TextureCache& textures = eng::TextureCache::getInstance();
    for (const std::string& name : _files) {
        // Textures already known keep their entry, and with it any decoded image, so this can be
        // called again at any time. The image starts empty and is filled by opaqueRect on first
        // need.
        if (eng::Texture2D* t = textures.getTextureForKey(name); t && !_pages.count(t)) {
            _pages[t] = {name, eng::Image()};
        }
    }
}

// An atlas frame's name is preferred, then the file of the whole texture, and an empty string if
// neither is known.
std::string Pictures::nameOf(const eng::Sprite* sprite) {
    const eng::Texture2D* texture = sprite->getTexture();
    if (!_pages.count(texture)) {
        findFiles();  // a picture loaded since
    }
    auto frame = _frameNames.find({texture, rectKey(sprite->getTextureRect())});
    if (frame != _frameNames.end()) {
        return frame->second;
    }
    auto page = _pages.find(texture);
    return page != _pages.end() ? page->second.first : std::string();
}

// A picture holds words if its name ends in a language stem: with the stem "en", "title_en.png"
// does and "title_en.jpg" does not. checkScreen then judges it like a label.
bool Pictures::isWorded(const eng::Sprite* sprite) {
    const std::string name = nameOf(sprite);
    return std::any_of(_languages.begin(), _languages.end(), [&](const std::string& stem) {
        const std::string tail = "_" + stem + ".png";
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    });
}

// Returns the box around the drawn pixels in the sprite's own coordinates, or the whole content
// box when nothing can be measured. It does not look for new textures itself, so nameOf should
// have been called for the sprite first.
eng::Rect Pictures::opaqueRect(const eng::Sprite* sprite) {
    const eng::Size size = sprite->getContentSize();
    const eng::Rect whole(0, 0, size.width, size.height);
    const eng::Texture2D* texture = sprite->getTexture();
    auto page = _pages.find(texture);
    if (page == _pages.end()) {
        return whole;
    }
    const eng::Rect r = sprite->getTextureRect();
    const std::string key = page->second.first + "#" + rectKey(r);
    // The pixel scan below is slow, so its result is kept for each file and rectangle.
    auto known = _opaque.find(key);
    if (known != _opaque.end()) {
        return known->second;
    }
    eng::Image& image = page->second.second;
    // The decoded file stays with its page, so the other frames of an atlas reuse it. If loading
    // fails the image stays empty and the whole box is returned.
    if (image.empty()) {
        image = eng::Image::loadAsset(page->second.first);
    }
    eng::Rect result = whole;
    if (!image.empty() && r.size.width > 0 && r.size.height > 0) {
        const int x0 = int(r.origin.x), y0 = int(r.origin.y);
        const int w = int(r.size.width), h = int(r.size.height);
        // The limits start inverted. If no pixel reaches kOpaque, maxX is still -1 after the scan
        // and the whole box stands.
        int minX = w, minY = h, maxX = -1, maxY = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int px = x0 + x, py = y0 + y;
                // The bounds test covers rectangles that reach past the decoded image; index 3 is
                // the alpha channel.
                if (px < image.width && py < image.height && image.pixel(px, py)[3] >= kOpaque) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        if (maxX >= 0) {
            // Image rows run down; node space runs up. The frame fills the content box.
            const float sx = size.width / r.size.width, sy = size.height / r.size.height;
            // The + 1 turns the last row into its lower edge. In a 100-high frame at scale 1 with
            // drawn rows 10 to 29, y is 100 - 30 = 70 and the height is 20.
            result = eng::Rect(float(minX) * sx, (r.size.height - float(maxY + 1)) * sy,
                               float(maxX - minX + 1) * sx, float(maxY - minY + 1) * sy);
        }
    }
    _opaque[key] = result;
    return result;
}

// Works in two passes: the first collects what is shown, the second judges the texts, since a text
// may collide with something that comes later in the tree. Results are appended to out, so one
// list can serve several screens.
void checkScreen(const std::string& screen, eng::Node* root, Pictures& pictures, std::vector<Offender>& out) {
    std::vector<Thing> things;
    std::vector<const eng::Node*> stack{root};
    while (!stack.empty()) {
        const eng::Node* node = stack.back();
        stack.pop_back();
        // Children are pushed before the node is judged, because a node that is skipped here, such
        // as a plain container, can still hold visible ones.
        for (const eng::Node* child : node->getChildren()) {
            stack.push_back(child);
        }
        if (!shownInTree(node)) {
            continue;
        }
        Thing t;
        t.node = node;
        if (const auto* label = dynamic_cast<const eng::Label*>(node)) {
            if (label->getString().empty()) {
                continue;
            }
            t.isText = true;
            t.name = shortText(label->getString());
            t.logical = worldRect(label, label->getTextRect());
            t.ink = worldRect(label, label->getInkRect());
            const eng::Rect content = worldRect(label, eng::Rect(eng::Vec2::ZERO, label->getContentSize()));
            const float beyond = overflow(t.logical, content);
            // A box of its own is the label's image: text beyond it is not drawn. A bitmap font's
            // quads and a label without a box draw whatever they lay out.
            const bool boxed = label->getDimensions().width > 0 && label->getQuadCount() <= 1;
            // A 200-wide box whose text runs 4 units past it counts as cut by 4. The tolerance
            // here is a full unit, not kSlack.
            t.cut = label->isTextCut() || (boxed && beyond > 1.0f);
            t.cutBy = label->isTextCut() ? 1.0f : beyond;
        } else if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
            if (sprite->getContentSize().width <= 0) {
                continue;
            }
            if (!sprite->getTexture()) {
                // An invisible button: a box for the texts it holds, nothing to cover.
                t.name = "button " + std::to_string(int(sprite->getContentSize().width)) + "x" +
                         std::to_string(int(sprite->getContentSize().height));
                t.ink = t.logical = worldRect(sprite, eng::Rect(eng::Vec2::ZERO, sprite->getContentSize()));
                t.boxOnly = true;
                // Pushed here, past the decoration test below, so even a very wide invisible
                // button still limits the texts it holds.
                things.push_back(t);
                continue;
            }
            t.name = pictures.nameOf(sprite);
            if (t.name.empty()) {
                t.name = "picture " + std::to_string(int(sprite->getContentSize().width)) + "x" +
                         std::to_string(int(sprite->getContentSize().height));
            }
            t.isText = pictures.isWorded(sprite);
            // Transparent margins are left out, so a text over a picture's empty corner does not
            // count as touching it.
            t.ink = worldRect(sprite, pictures.opaqueRect(sprite));
            t.logical = t.ink;
            for (const PanelArt& panel : kPanels) {
                if (t.name == panel.file) {
                    const eng::Size s = sprite->getContentSize();
                    t.frameInset = kPanelFrame;
                    // The art measures from the top while node space runs up: in a 500-high panel,
                    // a header centre 60 from the top lies at y 440. Each jewel's square is then
                    // laid out around its centre.
                    const float y = s.height - float(panel.art.headerCentreFromTop);
                    for (bool rightJewel : {false, true}) {
                        const float x = float(assetgen::places::ornamentCentreX(panel.art, rightJewel));
                        t.ornaments.push_back(worldRect(
                            sprite,
                            eng::Rect(x - kJewelSize / 2, y - kJewelSize / 2, kJewelSize, kJewelSize)));
                    }
                }
            }
            if (t.name == "game/best_bg.png" || t.name == "game/score_bg.png") {
                t.frameInset = 5;  // the capsule's rim
            }
        } else if (const auto* nine = dynamic_cast<const eng::Scale9Sprite*>(node)) {
            t.name = "nine-slice " + std::to_string(int(nine->getContentSize().width)) + "x" +
                     std::to_string(int(nine->getContentSize().height));
            t.ink = t.logical = worldRect(nine, eng::Rect(eng::Vec2::ZERO, nine->getContentSize()));
        } else {
            continue;
        }
        // Texts are never decoration, however wide. A nine-slice is named after its size, so only
        // its width can make it one.
        t.decoration = !t.isText && (isDecoration(t.name) || t.ink.size.width >= 719);
        things.push_back(t);
    }

    for (const Thing& t : things) {
        if (!t.isText) {
            continue;
        }
        auto add = [&](const std::string& what, float by) {
            out.push_back(Offender{screen, t.name, what, by});
        };
        if (t.cut) {
            add("cut", t.cutBy);
        }
        for (const Thing& s : things) {
            // Skips the text itself, decorations, and whatever hangs below the text in the tree.
            if (&s == &t || s.decoration || isAncestor(t.node, s.node)) {
                continue;
            }
            // An invisible button matters only to the texts inside it; others may lie across it
            // freely.
            if (s.boxOnly && !isAncestor(s.node, t.node)) {
                continue;
            }
            // A text is held by its ancestors, and also by a thing it merely lies on, such as a
            // label placed over a button as its sibling.
            const bool holds = isAncestor(s.node, t.node) || overflow(t.logical, s.ink) <= kSlack;
            if (holds && !s.isText) {
                // A container: the text stays inside it, clear of its frame and ornaments.
                const float beyond = overflow(t.logical, inset(s.ink, s.frameInset));
                if (beyond > kSlack) {
                    add("outside " + s.name, beyond);
                }
                for (const eng::Rect& ornament : s.ornaments) {
                    // The ink is used here because empty room around the letters hides nothing.
                    if (float depth = overlap(t.ink, ornament); depth > kSlack) {
                        add("covers an ornament of " + s.name, depth);
                    }
                }
                // A container must not reach the neighbour test below, where each text inside it
                // would count as an overlap.
                continue;
            }
            if (!s.ornaments.empty() && overlap(t.ink, s.ink) > 0) {
                // Partly on a panel: it runs out of it.
                add("outside " + s.name, overflow(t.logical, inset(s.ink, s.frameInset)));
                continue;
            }
            if (s.boxOnly) {
                continue;
            }
            // A neighbour: icon, button, another text.
            const float depth = overlap(t.ink, s.ink);
            // Each of two colliding texts meets the other in this loop. The address order within
            // the vector lets only the later one report, so texts at places 2 and 5 give one
            // entry, under the name of the one at 5.
            if (depth > kSlack && (!s.isText || &s < &t || !t.isText)) {
                add("overlaps " + s.name, depth);
            }
        }
    }
}

}  // namespace layout
