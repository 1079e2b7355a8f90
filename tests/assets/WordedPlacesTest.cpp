// The worded pictures against the places the screens show them in (tools/assetgen/Places.h),
// and the top bar's digits against the line the top bar stands them on.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "tests/assets/AssetReaders.h"
#include "tools/assetgen/WordedPictures.h"

using namespace asset_test;

namespace {

// Every frame's source size, by name, over all atlases of the manifest.
std::map<std::string, std::pair<int, int>> frameSizes() {
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& [atlas, expected] : loadManifest().atlases) {
        auto root = loadPlist(assetRoot() + "/" + atlas);
        if (!root || !root->get("frames"))
            continue;
        for (const auto& [name, f] : root->get("frames")->entries) {
            const PlistValue* source = f->get("sourceSize");
            std::vector<int> size = source ? plistNumbers(source->text) : std::vector<int>{};
            if (size.size() == 2)
                sizes[name] = {size[0], size[1]};
        }
    }
    return sizes;
}

}  // namespace

TEST(WordedPlaces, EveryPictureFitsItsPlaceInEveryLanguage) {
    const auto sizes = frameSizes();
    const Manifest manifest = loadManifest();
    ASSERT_FALSE(manifest.languages.empty());
    for (const assetgen::WordedPicture& p : assetgen::kPictures) {
        // The room is open on both sides of the anchor, and a title has room for a word.
        EXPECT_GT(p.place.maxWidth(), 100) << p.prefix;
        for (const std::string& stem : manifest.languages) {
            const std::string name = p.prefix + stem + ".png";
            auto it = sizes.find(name);
            ASSERT_NE(it, sizes.end()) << name;
            EXPECT_LE(it->second.first, p.place.maxWidth()) << name;
            EXPECT_LE(it->second.second, p.place.maxHeight) << name;
        }
    }
}

TEST(WordedPlaces, PanelTitlesKeepClearOfTheJewelsAndTheCloseButton) {
    using namespace assetgen::places;
    // A title centred on the band may reach no jewel: half its room from the centre stays
    // inside the inner edges of both, and left of the settings' close button.
    for (const auto& [panel, place] :
         {std::pair{kRevivePanel, kSettingTitle}, std::pair{kSmallPanel, kQuestionTitle},
          std::pair{kDialogPanel, kRateTitle}}) {
        const double half = place.maxWidth() / 2.0;
        EXPECT_LE(panel.width / 2.0 + half, rightOrnamentStart(panel) - kClearance);
        EXPECT_GE(panel.width / 2.0 - half, leftOrnamentEnd(panel) + kClearance);
    }
    EXPECT_LE(kRevivePanel.width / 2.0 + kSettingTitle.maxWidth() / 2.0,
              kRevivePanel.width / 2.0 + kGemCloseFromCentreX - kGemCloseDiameter / 2.0 - kClearance);
    // Beside a sign: the words start clear of it.
    EXPECT_GE(kSettingButtonWords.anchorX - kSettingButtonWords.maxWidth() / 2.0,
              kWideButtonWidth * kWideButtonSignAt + kSignSize / 2.0 + kClearance);
}

// The top bar stands its labels by their bottom edge on its boxes' middle: the digits' middle
// is the line's bottom (within a pixel of rounding).
TEST(WordedPlaces, TopBarDigitsHaveTheirMiddleOnTheLineBottom) {
    std::istringstream in(readFile(assetRoot() + "/img/sz.fnt"));
    std::string line;
    int lineHeight = -1, digits = 0;
    std::map<int, double> middles;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag, field;
        fields >> tag;
        std::map<std::string, int> v;
        while (fields >> field) {
            const size_t eq = field.find('=');
            if (eq != std::string::npos && field[eq + 1] != '"')
                v[field.substr(0, eq)] = std::stoi(field.substr(eq + 1));
        }
        if (tag == "common")
            lineHeight = v["lineHeight"];
        if (tag == "char" && v["id"] >= '0' && v["id"] <= '9') {
            ++digits;
            // The glyph's picture pads the face equally above and below; the shadow sits
            // inside the padding.
            middles[v["id"]] = v["yoffset"] + v["height"] / 2.0;
        }
    }
    ASSERT_GT(lineHeight, 0);
    EXPECT_EQ(digits, 10);
    for (const auto& [id, middle] : middles)
        EXPECT_NEAR(middle, lineHeight, 1.5) << char(id);
}
