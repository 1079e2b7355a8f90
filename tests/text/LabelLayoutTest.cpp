/*
 * Checks text measuring without drawing a frame: parsing of bitmap font descriptions, UTF-8
 * decoding, and the content size and quad count labels report for bitmap, character-map and
 * TrueType fonts. The parser and decoder tests work on literals alone, while the label tests run
 * on the fixture, which sets the asset root their paths are relative to. Size and quad count are
 * read straight after each setter, so a label must bring its layout up to date when asked, not on
 * the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/text/BMFont.h"
#include "tests/text/TextAssets.h"

using namespace eng;

namespace {

using LabelLayoutTest = TextAssetsTest;

TEST(BMFontParse, ReadsCharsKerningsAndThePage) {
    BMFontData font;
    std::string error;
    // The input mixes forms the parser must accept: a quoted name with a space, a CRLF line end,
    // several spaces between fields, and a char line with no page field.
    ASSERT_TRUE(
        BMFontData::parse("info face=\"Score Digits\" size=40\n"
                          "common lineHeight=48 base=40 scaleW=64 scaleH=64 pages=1\r\n"
                          "page id=0 file=\"sz.png\"\n"
                          "chars count=2\n"
                          "char id=48 x=1 y=2 width=20 height=30 xoffset=-1 yoffset=5 xadvance=22 page=0\n"
                          "char id=49   x=22 y=2 width=12 height=30 xoffset=2 yoffset=5 xadvance=14\n"
                          "kerning first=48 second=49 amount=-2\n",
                          font, &error))
        << error;
    EXPECT_EQ(font.face, "Score Digits");
    EXPECT_EQ(font.lineHeight, 48);
    EXPECT_EQ(font.base, 40);
    EXPECT_EQ(font.pageFile, "sz.png");
    ASSERT_NE(font.glyph('0'), nullptr);
    EXPECT_EQ(font.glyph('0')->xoffset, -1);
    EXPECT_EQ(font.glyph('1')->x, 22);
    EXPECT_EQ(font.glyph('2'), nullptr);
    EXPECT_EQ(font.kerning('0', '1'), -2);
    // Kerning belongs to an ordered pair, so 1 then 0 has none although 0 then 1 has -2.
    EXPECT_EQ(font.kerning('1', '0'), 0);
}

TEST(BMFontParse, RejectsFilesItCannotUseNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A missing section is reported by what is absent; a malformed number is reported by its line,
    // counted from 1, as with y=zz on the third.
    for (const Case& c : std::vector<Case>{
             {"page id=0 file=\"a.png\"\n", "no common line"},
             {"common lineHeight=10 base=8\n", "no page 0"},
             {"common lineHeight=10 base=8\npage id=0 file=\"a.png\"\nchar id=48 x=1 y=zz\n", "line 3"},
             {"common lineHeight=x base=8\n", "line 1"},
         }) {
        BMFontData font;
        std::string error;
        EXPECT_FALSE(BMFontData::parse(c.text, font, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
    EXPECT_EQ(decodeUtf8("a\u00e9\u4f60\U0001F600"), (std::u32string{U'a', 0xE9, 0x4F60, 0x1F600}));
    // The literal is split because a hex escape would take the following b as another digit. The
    // sequence cut short after two of its three bytes gives one U+FFFD per byte, not one for the
    // whole.
    EXPECT_EQ(decodeUtf8("a\xff"
                         "b\xe4\xbd"),
              (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
}

// blocks.fnt: four 14-unit glyphs with an advance of 16 and a kerning 1->2 of -4.
TEST_F(LabelLayoutTest, BitmapFontAdvancesWithKerningAndExtraSpacing) {
    Label* label = Label::createWithBMFont("data/blocks.fnt", "0123");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(4 * 16 - 4, 30));
    label->setAdditionalKerning(-3);
    // Extra spacing goes between glyphs only: four glyphs have three gaps, so 60 - 9 = 51.
    EXPECT_EQ(label->getContentSize(), Size(4 * 16 - 4 - 3 * 3, 30));
    EXPECT_EQ(label->getQuadCount(), 4u);
    label->setString("01\n2");
    // The wider line counts: 01 is 32 - 3 = 29, and two lines of 30 make 60. The 1 and 2 now sit
    // on different lines, so their kerning plays no part.
    EXPECT_EQ(label->getContentSize(), Size(16 * 2 - 3, 60));
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
}

TEST_F(LabelLayoutTest, MissingFontsAndCharactersAreLoggedOnce) {
    std::vector<std::string> lines;
    logging::setCapture([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(Label::createWithBMFont("data/none.fnt", "1"), nullptr);
    EXPECT_EQ(Label::createWithBMFont("data/none.fnt", "1"), nullptr);
    Label* label = Label::createWithBMFont("data/blocks.fnt", "0x0x");
    // The capture holds a reference to the local vector, so it is removed before the first ASSERT
    // that could leave the test early.
    logging::setCapture({});
    ASSERT_NE(label, nullptr);
    // Each 0 gives a quad; x has no glyph and is logged once though it occurs twice.
    EXPECT_EQ(label->getQuadCount(), 2u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("data/none.fnt"), std::string::npos);
    EXPECT_NE(lines[1].find("U+0078"), std::string::npos);
}

// cells.png: 12 x 16 cells in a 3 x 2 grid, '0'..'5'.
TEST_F(LabelLayoutTest, CharacterMapCellsFromTheFirstCharacter) {
    Label* label = Label::createWithCharMap("data/cells.png", 12, 16, '0');
    ASSERT_NE(label, nullptr);
    label->setString("0415");
    EXPECT_EQ(label->getContentSize(), Size(48, 16));
    EXPECT_EQ(label->getQuadCount(), 4u);
    label->setString("9");  // past the last cell
    EXPECT_EQ(label->getQuadCount(), 0u);
    // A cell 100 wide does not fit in a sheet of 3 x 12 = 36, so no label is made.
    EXPECT_EQ(Label::createWithCharMap("data/cells.png", 100, 16, '0'), nullptr);
    EXPECT_EQ(Label::createWithCharMap("data/none.png", 12, 16, '0'), nullptr);
}

TEST_F(LabelLayoutTest, TrueTypeSizeFollowsTextBoxAndFont) {
    Label* label = Label::createWithTTF("Score", "fonts/dejavu/DejaVuSans.ttf", 30);
    ASSERT_NE(label, nullptr);
    Size small = label->getContentSize();
    EXPECT_GT(small.width, 60);
    label->setFontSize(60);
    EXPECT_NEAR(label->getContentSize().width, small.width * 2, 4);
    label->setDimensions(480, 70);
    // With dimensions set, the content size is the box itself, whatever the text measures.
    EXPECT_EQ(label->getContentSize(), Size(480, 70));
    label->setString("");
    EXPECT_EQ(label->getQuadCount(), 0u);

    Label* system = Label::createWithSystemFont("Hi", "sans", 22);
    ASSERT_NE(system, nullptr);
    EXPECT_GT(system->getContentSize().width, 10);
}

}  // namespace
