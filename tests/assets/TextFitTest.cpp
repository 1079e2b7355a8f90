// Texts shown in fixed boxes must fit them in every language: a translation that needs one more
// line than the box holds is cut off on screen.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/text/TextRasterizer.h"

namespace {

namespace fs = std::filesystem;

// One text to check: its key in the language files, the font size and box width it is laid out
// with, and the greatest number of lines that may result.
struct BoxedText {
    const char* key;
    float fontSize;
    float width;
    int maxLines;
};

// The revive offer's tip: 30 points in a 480 x 70 box holds two lines.
const BoxedText kBoxedTexts[] = {{"get_more_revive_tips", 30, 480, 2}};

// Gives an empty string for a file that can't be loaded, a key that isn't there and a value that
// is blank, so the caller tests for all three at once. With duplicate keys the first one wins.
std::string valueOf(const fs::path& file, const char* key) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(file.string().c_str()) != tinyxml2::XML_SUCCESS)
        return {};
    const tinyxml2::XMLElement* root = doc.RootElement();
    // A document without a root element gives a null item at once, and the loop body never runs.
    for (const tinyxml2::XMLElement* item = root ? root->FirstChildElement() : nullptr; item;
         item = item->NextSiblingElement()) {
        const char* k = item->Attribute("key");
        if (k && std::string(k) == key)
            return item->Attribute("value") ? item->Attribute("value") : "";
    }
    return {};
}

TEST(TextFit, BoxedTextsFitTheirBoxesInEveryLanguage) {
    const fs::path tree = GAME_BINARY_DIR "/assets";
    ASSERT_TRUE(fs::exists(tree / "db/language")) << "the asset tree is built by the 'assets' target";
    // The asset root belongs to a shared instance, so the old one is kept and put back after the
    // loop.
    std::string savedRoot = eng::FileUtils::getInstance().getAssetRoot();
    eng::FileUtils::getInstance().setAssetRoot(tree.string());
    int files = 0;
    for (const auto& entry : fs::directory_iterator(tree / "db/language")) {
        if (entry.path().extension() != ".xml")
            continue;
        ++files;
        for (const BoxedText& boxed : kBoxedTexts) {
            std::string text = valueOf(entry.path(), boxed.key);
            ASSERT_FALSE(text.empty()) << entry.path().filename() << " lacks " << boxed.key;
            eng::text::TextStyle style;
            style.font = "fonts/arialbd.ttf";
            style.size = boxed.fontSize;
            // Only the width goes into the style. The line limit stays out of it and is compared
            // with the resulting line count: for the revive tip 2 lines pass and 3 fail.
            style.box = eng::Size(boxed.width, 0);
            style.hAlign = eng::text::HAlign::Center;
            eng::text::RasterizedText laid = eng::text::rasterize(text, style);
            EXPECT_LE(laid.lineCount, boxed.maxLines)
                << entry.path().filename() << " " << boxed.key << ": \"" << text << "\"";
        }
    }
    // Also catches a directory with no language files, where the loop would have checked nothing.
    // A new language needs this number raised.
    EXPECT_EQ(files, 16);
    eng::FileUtils::getInstance().setAssetRoot(savedRoot);
}

}  // namespace
