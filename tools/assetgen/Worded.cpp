// Pictures with words, one per shipped language: prefix + file stem + ".png".
#include <future>
#include <string>
#include <vector>

#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Stages.h"
#include "tools/assetgen/Text.h"
#include "tools/assetgen/WordedPictures.h"

namespace assetgen {

namespace {

// Draws the words of each entry in kPictures once per language and adds them as frames of that
// entry's atlas. styleFor turns a look and its free room into a text style; generateWorded sets
// the language and renders, with one worker per language sharing the tree.
TextStyle styleFor(Look look, int maxWidth, int maxHeight) {
    TextStyle t;
    t.maxWidth = maxWidth;
    t.maxHeight = maxHeight;
    switch (look) {
        case Look::Title:
            t.size = 56;
            t.top = hex(0xFFF8DC);
            t.bottom = hex(0xF6B93B);
            t.outline = hex(0x2A1250);
            break;
        case Look::BigTitle:
            t.size = 72;
            t.top = hex(0xFFF8DC);
            t.bottom = hex(0xF6A623);
            t.outline = hex(0x3A1450);
            t.outlineWidth = 6;
            break;
        // OnRed and OnGreen keep the default white top, so the letters fade from white to cream.
        case Look::OnRed:
            t.size = 44;
            t.outline = darken(ui::kRed, 0.6);
            t.bottom = ui::kCream;
            break;
        case Look::OnGreen:
            t.size = 44;
            t.outline = darken(ui::kGreen, 0.6);
            t.bottom = ui::kCream;
            break;
        case Look::Disabled:
            t.size = 44;
            t.top = hex(0xE6E4EE);
            t.bottom = hex(0xBEBBCC);
            t.outline = darken(ui::kGrey, 0.55);
            t.shadowAlpha = 0.3;
            break;
        case Look::Score:
            t.size = 48;
            t.top = hex(0xEAF8FF);
            t.bottom = hex(0x7FD4FF);
            t.outline = hex(0x0F1E5A);
            break;
        case Look::Best:
            t.size = 48;
            t.top = hex(0xFFF8DC);
            t.bottom = hex(0xF6B93B);
            t.outline = hex(0x3A1450);
            break;
    }
    return t;
}

}  // namespace

void generateWorded(AssetTree& tree, const WordTable& words) {
    // One thread per language: Pango gives each thread its own font map, and the tree's
    // frame list is locked. A failure in any of them is rethrown here.
    std::vector<std::future<void>> workers;
    for (const std::string& stem : words.stems) {
        workers.push_back(std::async(std::launch::async, [&tree, &words, stem] {
            for (const WordedPicture& p : kPictures) {
                // The look's size is a starting point: renderText shrinks the text to fit the
                // room, so a long Title can end below 56 pixels.
                TextStyle t = styleFor(p.look, p.place.maxWidth(), p.place.maxHeight);
                t.language = words.language(stem);
                // The words sheet looks the frame up by this same name, such as
                // "over/title_english.png" for the stem "english".
                tree.addFrame(p.atlas, std::string(p.prefix) + stem + ".png",
                              renderText(words.text(p.key, stem), t));
            }
        }));
    }
    // The first failure in stem order is the one thrown; the remaining futures still wait for
    // their threads as the vector is destroyed, so no worker outlives the tree.
    for (auto& w : workers)
        w.get();
}

}  // namespace assetgen
