/*
 * Checks text drawing on real fonts: image size, pixel format, wrapping, alignment, writing
 * direction, glyph fallback, and missing fonts or broken input. The fixture points the shared
 * FileUtils at a system font folder for the length of a test, so styles can name fonts by relative
 * path. A typical test builds a style with styleOf, rasterizes a short string and measures where
 * the visible pixels lie. The limits are mostly ranges, which leaves room for small differences in
 * how a font is drawn.
 */
#include "engine/text/TextRasterizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

using namespace eng;
using namespace eng::text;

namespace {

// Debian's font files stand in for the app's: the asset root is their folder.
class TextRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root must be read before it is overwritten, since TearDown puts this value back.
        // FileUtils is a singleton, so a root left changed would reach later tests in the same
        // process.
        previousRoot = FileUtils::getInstance().getAssetRoot();
        FileUtils::getInstance().setAssetRoot("/usr/share/fonts/truetype");
    }
    void TearDown() override { FileUtils::getInstance().setAssetRoot(previousRoot); }

    std::string previousRoot;
};

// With the default box the image width follows the text, while a box such as Size(200, 0) fixes
// the width at 200.
TextStyle styleOf(const std::string& font, float size, Size box = {}, HAlign h = HAlign::Left,
                  VAlign v = VAlign::Top) {
    TextStyle style;
    style.font = font;
    style.size = size;
    style.box = box;
    style.hAlign = h;
    style.vAlign = v;
    return style;
}

// Columns that hold any visible pixel, as [first, last]; {-1, -1} when none.
std::pair<int, int> inkColumns(const Image& image) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x) {
        for (int y = 0; y < image.height; ++y) {
            // Alpha above 64 of 255 counts as ink, so faint antialiased edges do not widen the
            // range. One such pixel settles a column, hence the break.
            if (image.pixel(x, y)[3] > 64) {
                if (first < 0) {
                    first = x;
                }
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(TextRasterizerTest, DrawsWhitePremultipliedGlyphsSizedToTheText) {
    RasterizedText shortText = rasterize("Hi", styleOf("dejavu/DejaVuSans.ttf", 30));
    RasterizedText longText = rasterize("Hi there, player", styleOf("dejavu/DejaVuSans.ttf", 30));
    EXPECT_GT(longText.size.width, shortText.size.width * 3);
    EXPECT_NEAR(shortText.size.height, 35, 4);  // DejaVu's line is about 1.16 em
    // The measured width can be fractional while an image has whole pixels, so it rounds up: 34.2
    // would need 35 columns.
    EXPECT_EQ(shortText.image.width, int(std::ceil(shortText.size.width)));
    EXPECT_TRUE(shortText.image.premultiplied);

    bool sawInk = false;
    for (int i = 0; i < shortText.image.width * shortText.image.height; ++i) {
        const uint8_t* p = &shortText.image.pixels[size_t(i) * 4];
        // White at half coverage is stored as about 128, 128, 128, 128, so the three colours must
        // match and stay within alpha. ASSERT stops at the first bad pixel instead of reporting
        // thousands.
        ASSERT_LE(p[0], p[3]) << "premultiplied colour cannot exceed alpha";
        ASSERT_EQ(p[0], p[1]);
        ASSERT_EQ(p[1], p[2]);
        sawInk = sawInk || p[3] == 255;
    }
    EXPECT_TRUE(sawInk);
    EXPECT_EQ(shortText.unknownGlyphs, 0);
}

TEST_F(TextRasterizerTest, WrapsInsideTheBoxWidthAndAlignsVertically) {
    TextStyle style{"dejavu/DejaVuSans.ttf", 24, Size(200, 0), HAlign::Center, VAlign::Top, 0, ""};
    RasterizedText wrapped = rasterize("one two three four five six seven eight", style);
    EXPECT_EQ(wrapped.image.width, 200);
    EXPECT_GE(wrapped.lineCount, 3);
    auto [first, last] = inkColumns(wrapped.image);
    // The first column is -1 only when nothing visible was drawn, so this also proves that there
    // is ink.
    EXPECT_GE(first, 0);
    EXPECT_LT(last, 200);

    // Vertical alignment in a tall box: the ink moves from the top to the bottom rows.
    auto inkRowRange = [](const Image& image) {
        // The row counterpart of inkColumns, with the same alpha limit; it gives {-1, -1} for a
        // blank image.
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.pixel(x, y)[3] > 64) {
                    if (top < 0) {
                        top = y;
                    }
                    bottom = y;
                    break;
                }
            }
        }
        return std::pair{top, bottom};
    };
    for (auto [align, expectTop] :
         std::vector<std::pair<VAlign, bool>>{{VAlign::Top, true}, {VAlign::Bottom, false}}) {
        // A line is about 28 units high (24 * 1.16), so at the bottom of the box it starts near
        // row 72. Neither letter of "Go" reaches far below the baseline, so the ink ends a few
        // rows above 100, which is why the limit is 85.
        RasterizedText boxed =
            rasterize("Go", styleOf("dejavu/DejaVuSans.ttf", 24, Size(100, 100), HAlign::Left, align));
        EXPECT_EQ(boxed.image.height, 100);
        auto [top, bottom] = inkRowRange(boxed.image);
        if (expectTop) {
            EXPECT_LT(top, 15);
        } else {
            EXPECT_GT(bottom, 85);
        }
    }
}

TEST_F(TextRasterizerTest, HorizontalAlignmentPlacesLinesInTheBox) {
    // The three column ranges do not overlap in the 300-wide box, so text with the wrong alignment
    // cannot pass for another. The centre range, 90 to 210, is symmetric about 150.
    for (auto [align, expectLeft, expectRight] : std::vector<std::tuple<HAlign, int, int>>{
             {HAlign::Left, 0, 60}, {HAlign::Center, 90, 210}, {HAlign::Right, 240, 300}}) {
        // The same place on screen for Latin and for right-to-left Arabic.
        for (const char* word : {"ab", "\u0628\u0628"}) {
            RasterizedText text =
                rasterize(word, styleOf("noto/NotoSansArabic-Regular.ttf", 24, Size(300, 0), align));
            auto [first, last] = inkColumns(text.image);
            EXPECT_GE(first, expectLeft) << int(align) << " " << word;
            EXPECT_LE(last, expectRight) << int(align) << " " << word;
        }
    }
}

// Trailing spaces stay at the logical end of the line: at the right of Latin text, at the left
// of Arabic text, because an Arabic paragraph runs right to left.
TEST_F(TextRasterizerTest, ArabicRunsRightToLeft) {
    // The check works only if the spaces count in the image width and fill more than half of it,
    // which pushes the letters wholly into one half.
    const std::string spaces(12, ' ');
    RasterizedText latin = rasterize("abc" + spaces, styleOf("noto/NotoSansArabic-Regular.ttf", 30));
    RasterizedText arabic =
        rasterize("\u0633\u0644\u0627\u0645" + spaces, styleOf("noto/NotoSansArabic-Regular.ttf", 30));
    EXPECT_EQ(arabic.unknownGlyphs, 0);
    auto [latinFirst, latinLast] = inkColumns(latin.image);
    auto [arabicFirst, arabicLast] = inkColumns(arabic.image);
    EXPECT_LT(latinLast, latin.image.width / 2);
    EXPECT_GT(arabicFirst, arabic.image.width / 2);
}

// DejaVu has no Chinese: fontconfig falls back to a font that has it instead of drawing boxes.
TEST_F(TextRasterizerTest, FallsBackToAFontWithChineseGlyphs) {
    RasterizedText chinese = rasterize("\u4f60\u597d\u4e16\u754c", styleOf("dejavu/DejaVuSans.ttf", 30));
    EXPECT_EQ(chinese.unknownGlyphs, 0);
    EXPECT_NEAR(chinese.size.width, 120, 8);  // four full-width characters of 30 units
    auto [first, last] = inkColumns(chinese.image);
    EXPECT_LT(first, 10);
    // Three characters of 30 units end at column 90, so ink beyond 105 shows that the fourth is
    // drawn too.
    EXPECT_GT(last, 105);
}

TEST_F(TextRasterizerTest, FontFilesRegisterOnceAndMissingOnesFallBackWithOneLogLine) {
    // The result is a font name, not the path, and a second call for the same file must give the
    // same name.
    EXPECT_EQ(registerFontFile("dejavu/DejaVuSans-Bold.ttf"), "DejaVu Sans Bold");
    EXPECT_EQ(registerFontFile("dejavu/DejaVuSans-Bold.ttf"), "DejaVu Sans Bold");

    std::vector<std::string> lines;
    logging::setCapture([&lines](const std::string& line) { lines.push_back(line); });
    RasterizedText first = rasterize("x", styleOf("fonts/missing.ttf", 20));
    RasterizedText second = rasterize("x", styleOf("fonts/missing.ttf", 20));
    // The capture holds a reference to the local vector, so it is cleared before the ASSERT below
    // can leave the test and destroy that vector.
    logging::setCapture({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fonts/missing.ttf"), std::string::npos);
    EXPECT_GT(first.size.width, 0);
    EXPECT_EQ(first.size, second.size);
}

TEST_F(TextRasterizerTest, EmptyAndInvalidTextStillGiveAnImage) {
    RasterizedText empty = rasterize("", styleOf("sans", 20));
    EXPECT_EQ(empty.size.width, 0);
    // Empty text measures zero wide, yet the image keeps at least one pixel each way, so callers
    // get no zero-sized picture.
    EXPECT_GE(empty.image.width, 1);
    EXPECT_GE(empty.image.height, 1);
    // The bytes ff and fe never occur in valid UTF-8; the readable "ok" before them must still
    // give the text a width.
    RasterizedText invalid = rasterize(std::string("ok\xff\xfe"), styleOf("sans", 20));
    EXPECT_GT(invalid.size.width, 0);
}

// The extension decides, in either letter case. This is a plain TEST because names are judged
// without an asset root.
TEST(FontNames, FilesAreToldFromFamilies) {
    EXPECT_TRUE(isFontFileName("fonts/arialbd.ttf"));
    EXPECT_TRUE(isFontFileName("a.OTF"));
    EXPECT_TRUE(isFontFileName("wqy/wqy-microhei.ttc"));
    EXPECT_FALSE(isFontFileName("sans"));
    EXPECT_FALSE(isFontFileName("DengXian"));
}

}  // namespace
