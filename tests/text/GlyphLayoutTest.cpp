// A single line of text as placed glyphs: drawing each glyph alone where the layout puts it
// gives the picture the whole line is drawn as, and the texts that need the whole picture say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/desktop/PangoTextRasterizer.h"
#include "engine/render/TextAtlas.h"
#include "engine/text/TextRasterizer.h"
#include "tests/support/GlyphAssembly.h"
#include "tests/text/TextAssets.h"

using namespace eng;
using namespace eng::text;

namespace {

using GlyphLayoutTest = TextAssetsTest;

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

// The glyphs composited as a label drawn from them shows them.
Image assemble(const GlyphLayout& laid) {
    return gametest::assembleGlyphs(laid, [](const eng::text::GlyphKey& key) { return rasterizeGlyph(key); });
}

// Channels that differ between two images of the same size, and by how much at most.
std::pair<size_t, int> difference(const Image& a, const Image& b) {
    size_t differing = 0;
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        const int d = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
        differing += d ? 1 : 0;
        largest = std::max(largest, d);
    }
    return {differing, largest};
}

// The glyphs that draw something (a space that keeps coming back is left out of a line).
std::vector<GlyphLayout::Placed> inked(const GlyphLayout& laid) {
    std::vector<GlyphLayout::Placed> glyphs;
    for (const GlyphLayout::Placed& placed : laid.glyphs) {
        if (!rasterizeGlyph(placed.key).image.empty())
            glyphs.push_back(placed);
    }
    return glyphs;
}

struct Case {
    const char* text;
    const char* font;
    float size;
    Size box;
    HAlign align;
};

TEST_F(GlyphLayoutTest, GlyphsDrawnWhereTheLayoutPutsThemMakeTheWholePicture) {
    const Case cases[] = {
        {"Score 001234", "sans", 28, {}, HAlign::Left},
        {"Line 07 score 000959 frame 00042", "sans", 20, {}, HAlign::Left},
        {"AVAWAY To Wa fi ffl", "fonts/dejavu/DejaVuSans.ttf", 33.5f, {}, HAlign::Left},
        {"Best: 98,765!", "fonts/dejavu/DejaVuSans-Bold.ttf", 30, {}, HAlign::Left},
        {"Play again", "sans", 26, Size(300, 60), HAlign::Center},
        {"Ünïcödé façade", "sans", 24, Size(280, 0), HAlign::Right},
        {"最高分", "sans", 24, {}, HAlign::Left},
        {"12 最高分", "sans", 24, {}, HAlign::Left},
        {"最高分 12345", "sans", 24, {}, HAlign::Left},
        {"jjj", "sans", 40, {}, HAlign::Left},  // ink left of the line's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextStyle style = styleOf(c.font, c.size, c.box, c.align, VAlign::Center);
        GlyphLayout laid;
        ASSERT_TRUE(layoutGlyphs(c.text, style, laid));
        const RasterizedText whole = rasterize(c.text, style);
        ASSERT_EQ(laid.width, whole.image.width);
        ASSERT_EQ(laid.height, whole.image.height);
        EXPECT_EQ(laid.extents.size, whole.size);
        EXPECT_EQ(laid.extents.logical, whole.logical);
        EXPECT_EQ(laid.extents.ink, whole.ink);
        EXPECT_EQ(laid.extents.lineCount, 1);
        const auto [differing, largest] = difference(assemble(laid), whole.image);
        EXPECT_EQ(differing, 0u) << "largest difference " << largest;
    }
}

// A plain line is put together from words, spaces and digit pairs laid out before; the result
// must be the line Pango lays out whole, glyph for glyph (of the glyphs with ink), and once its
// pieces of several glyphs come back as one glyph each, fewer glyphs making the same picture.
TEST_F(GlyphLayoutTest, ALinePutTogetherFromPiecesIsTheLineLaidOutWhole) {
    struct Line {
        const char* text;
        const char* font;
        float size;
        const char* language;
    };
    const Line lines[] = {
        {"Score 001234", "sans", 28, ""},
        {"Line 07 score 000959 frame 00042", "sans", 20, ""},
        {"  two  spaces ", "sans", 24, ""},
        {"AVAWAY To 1/2 x2 = 10%", "fonts/dejavu/DejaVuSans.ttf", 33.5f, ""},
        {"Best: 98,765!", "fonts/dejavu/DejaVuSans-Bold.ttf", 30, ""},
        {"fi office 1100", "fonts/noto/NotoSans-Regular.ttf", 26, "tr"},
        {"Level 12", "fonts/noto/NotoSans-Regular.ttf", 26, "de"},
        {"jj 9", "sans", 40, ""},  // ink left of the line's start, an odd digit alone
    };
    for (const Line& line : lines) {
        for (float boxHeight : {0.f, 61.f}) {
            SCOPED_TRACE(std::string(line.text) + " in a box " + std::to_string(boxHeight) + " high");
            TextStyle style = styleOf(line.font, line.size, Size(0, boxHeight), HAlign::Left, VAlign::Center);
            style.language = line.language;
            GlyphLayout pieces, whole;
            ASSERT_TRUE(layoutGlyphsWholeWithPango(line.text, style, whole));
            const RasterizedText picture = rasterize(line.text, style);
            forgetPiecesWithPango();
            // The first line lays its pieces out, glyph by glyph; by the last, its pieces of
            // several glyphs are given as one glyph each.
            for (int use = 1; use <= kPieceUsesBeforeOneGlyph; ++use) {
                SCOPED_TRACE("use " + std::to_string(use));
                ASSERT_TRUE(layoutGlyphsWithPango(line.text, style, pieces));
                EXPECT_EQ(pieces.extents.size, whole.extents.size);
                EXPECT_EQ(pieces.extents.logical, whole.extents.logical);
                EXPECT_EQ(pieces.extents.ink, whole.extents.ink);
                EXPECT_EQ(pieces.width, whole.width);
                EXPECT_EQ(pieces.height, whole.height);
                const auto [differing, largest] = difference(assemble(pieces), picture.image);
                EXPECT_EQ(differing, 0u) << "largest difference " << largest;
                if (use == kPieceUsesBeforeOneGlyph) {
                    EXPECT_LT(pieces.glyphs.size(), whole.glyphs.size());
                }
                if (use > 1)
                    continue;
                const std::vector<GlyphLayout::Placed> got = inked(pieces), expected = inked(whole);
                ASSERT_EQ(got.size(), expected.size());
                for (size_t g = 0; g < expected.size(); ++g) {
                    EXPECT_TRUE(got[g].key == expected[g].key) << "glyph " << g;
                    EXPECT_EQ(got[g].x, expected[g].x) << "glyph " << g;
                    EXPECT_EQ(got[g].y, expected[g].y) << "glyph " << g;
                }
            }
        }
    }
}

// Pieces drawn as one keep to a share of the text pages, so that single glyphs always find
// room: past it, a word that keeps coming back stays glyph by glyph, still the same picture.
// Run in a child process, since the share it uses up is kept for the process.
TEST_F(GlyphLayoutTest, PiecesDrawnAsOneKeepToTheirShareOfThePages) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto fill = [] {
        const TextStyle style = styleOf("sans", 200);
        long pixels = 0;
        int asOne = 0, glyphByGlyph = 0;
        for (char a = 'A'; a <= 'Z' && glyphByGlyph < 3; ++a) {
            const std::string word = std::string("Q") + a + "W";
            GlyphLayout laid;
            for (int use = 0; use < kPieceUsesBeforeOneGlyph; ++use) {
                if (!layoutGlyphsWithPango(word, style, laid))
                    std::_Exit(2);
            }
            if (laid.glyphs.size() == 1) {
                if (glyphByGlyph > 0)
                    std::_Exit(3);  // once refused, refused for good
                ++asOne;
                const GlyphImage image = rasterizeGlyph(laid.glyphs[0].key);
                pixels += long(image.image.width) * image.image.height;
            } else {
                ++glyphByGlyph;
            }
            if (difference(assemble(laid), rasterize(word, style).image).first != 0)
                std::_Exit(4);
        }
        const long share = long(TextAtlas::kPageSize) * TextAtlas::kPageSize;
        std::_Exit(asOne > 1 && glyphByGlyph > 0 && pixels <= share ? 0 : 5);
    };
    EXPECT_EXIT(fill(), ::testing::ExitedWithCode(0), "");
}

TEST_F(GlyphLayoutTest, TextsThatNeedTheWholePictureAreNotGivenAsGlyphs) {
    const std::pair<const char*, TextStyle> cases[] = {
        {"two\nlines", styleOf("sans", 24)},
        {"a sentence long enough to wrap in its box", styleOf("sans", 24, Size(120, 0))},
        {"\u0627\u0644\u0639\u0628 \u0645\u0631\u0629", styleOf("fonts/noto/NotoSansArabic-Regular.ttf", 24)},
        {"Score \u0627\u0644\u0639\u0628", styleOf("sans", 24)},  // a right-to-left run inside
    };
    for (const auto& [text, style] : cases) {
        SCOPED_TRACE(text);
        GlyphLayout laid;
        EXPECT_FALSE(layoutGlyphs(text, style, laid));
        EXPECT_TRUE(laid.glyphs.empty());
    }
    TextStyle cut = styleOf("sans", 24, Size(80, 0));
    cut.maxLines = 1;
    GlyphLayout laid;
    EXPECT_FALSE(layoutGlyphs("far too long for one line", cut, laid));
}

}  // namespace
