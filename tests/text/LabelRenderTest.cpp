#include <gtest/gtest.h>

#include <algorithm>

#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "tests/support/GoldenImage.h"
#include "tests/text/TextAssets.h"

using namespace eng;

namespace {

using LabelRenderTest = TextAssetsTest;

Label* boxedLabel(Node& root, const std::string& text, const std::string& font, TextHAlignment align,
                  float y) {
    Label* label = Label::createWithTTF(text, font, 22, Size(220, 80), align, TextVAlignment::CENTER);
    label->setPosition(120, y);
    root.addChild(label);
    return label;
}

// One reference picture: wrapped Latin, right-to-left Arabic and Chinese, each in a box of
// 220 x 80 (the boxes are drawn so alignment shows), in three text colours.
TEST_F(LabelRenderTest, TrueTypeLabelsWrapInLatinArabicAndChinese) {
    Node* root = Node::create();
    for (float y : {50.f, 150.f, 250.f}) {
        auto* box = LayerColor::create(Color4B(40, 40, 70, 255), 220, 80);
        box->setPosition(10, y - 40);
        root->addChild(box);
    }
    boxedLabel(*root, "The quick brown fox jumps over the lazy dog", "fonts/dejavu/DejaVuSans.ttf",
               TextHAlignment::LEFT, 250)
        ->setTextColor(Color4B(255, 240, 185, 255));
    boxedLabel(*root,
               "\u0627\u0644\u0639\u0628 \u0645\u0631\u0629 \u0623\u062e\u0631\u0649 "
               "\u0644\u0644\u062d\u0635\u0648\u0644 \u0639\u0644\u0649 \u0646\u062a\u064a\u062c\u0629 "
               "\u0623\u0641\u0636\u0644",
               "fonts/noto/NotoSansArabic-Regular.ttf", TextHAlignment::RIGHT, 150)
        ->setTextColor(Color4B(191, 130, 138, 255));
    // DejaVu lacks Chinese: the glyphs come from fontconfig's fallback.
    boxedLabel(*root,
               "\u89c2\u770b\u89c6\u9891\u83b7\u5f97\u66f4\u591a\u590d\u6d3b\u673a\u4f1a\uff0c\u7ee7\u7eed"
               "\u6e38\u620f",
               "fonts/dejavu/DejaVuSans.ttf", TextHAlignment::CENTER, 50);
    Image image = gametest::renderToImage(*root, 240, 300);
    EXPECT_TRUE(gametest::matchesGolden(image, "text/golden/ttf_labels.png"));
}

// Blocks of 14 with an advance of 16: a spacing of -5 makes neighbours overlap by 3 (and the
// font's own -4 between "1" and "2" by 7); later glyphs are drawn over earlier ones.
TEST_F(LabelRenderTest, BitmapFontLabelWithNegativeKerning) {
    Node* root = Node::create();
    Label* plain = Label::createWithBMFont("data/blocks.fnt", "0123");
    Label* tight = Label::createWithBMFont("data/blocks.fnt", "0123");
    ASSERT_TRUE(plain && tight);
    tight->setAdditionalKerning(-5);
    plain->setPosition(48, 56);
    tight->setPosition(48, 20);
    tight->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    root->addChild(plain);
    root->addChild(tight);
    Label* cells = Label::createWithCharMap("data/cells.png", 12, 16, '0');
    ASSERT_NE(cells, nullptr);
    cells->setString("5320");
    cells->setAdditionalKerning(2);
    cells->setPosition(48, 8);
    root->addChild(cells);
    Image image = gametest::renderToImage(*root, 96, 80);
    EXPECT_TRUE(gametest::matchesGolden(image, "text/golden/bitmap_labels.png"));
    // Two draw calls: the font page and the character map.
    EXPECT_EQ(gametest::goldenRenderer().getLastFrameStats().drawCalls, 2u);
}

// hanging.fnt: a line 8 high whose one 24-high glyph starts 4 above it, so the glyph's middle
// is the line's bottom. Anchored at its bottom on y = 40, the block runs from 52 down to 28.
TEST_F(LabelRenderTest, BitmapGlyphsMayStartAboveTheirLine) {
    Node* root = Node::create();
    Label* label = Label::createWithBMFont("data/hanging.fnt", "0");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(16, 8));
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    label->setPosition(32, 40);
    root->addChild(label);
    Image image = gametest::renderToImage(*root, 64, 80);
    const Color4B background = gametest::pixelAt(image, 0, 0);
    int top = -1, bottom = -1;  // in world units, y up
    for (int row = 0; row < image.height; ++row) {
        bool ink = false;
        for (int x = 0; x < image.width; ++x) {
            const Color4B p = gametest::pixelAt(image, x, row);
            ink = ink || p.r != background.r || p.g != background.g || p.b != background.b;
        }
        if (ink) {
            const int y = image.height - 1 - row;
            top = std::max(top, y);
            bottom = bottom < 0 ? y : std::min(bottom, y);
        }
    }
    EXPECT_EQ(top, 51);
    EXPECT_EQ(bottom, 28);
}

}  // namespace
