// TrueType labels on shared text pages: they batch, a line of text is drawn from cached glyphs
// (a changed text draws only its new ones), a text drawn whole is rewritten in its own slot,
// slots never overlap, and the pages come back after the GL context is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/desktop/GLContext.h"
#include "engine/desktop/PangoTextRasterizer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/render/GLObjects.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextAtlas.h"
#include "engine/text/TextRasterizer.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/GoldenImage.h"

using eng::Label;
using eng::TextAtlas;

namespace {

using TextAtlasTest = RenderTest;

Label* scoreLabel(const std::string& text, float x, float y) {
    Label* label = Label::createWithSystemFont(text, "sans", 24);
    label->setPosition(x, y);
    return label;
}

bool overlap(const TextAtlas::Slot& a, const TextAtlas::Slot& b) {
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(TextAtlasTest, ThirtySixLabelsAreOneDrawCall) {
    eng::Node* root = eng::Node::create();
    for (int i = 0; i < 36; ++i) {
        const int row = i / 4;
        root->addChild(
            scoreLabel("Item " + std::to_string(i * 37), float(60 + (i % 4) * 120), float(20 + row * 40)));
    }
    gametest::renderToImage(*root, 480, 380);
    EXPECT_EQ(gametest::goldenRenderer().getLastFrameStats().drawCalls, 1u);
}

// A rasterizer that only draws whole texts, as one without glyph layout (the phone's) does.
class WholeTextsOnly : public eng::text::TextRasterizer {
public:
    eng::text::RasterizedText rasterize(const std::string& utf8, const eng::text::TextStyle& style) override {
        return pango.rasterize(utf8, style);
    }
    eng::text::TextExtents measure(const std::string& utf8, const eng::text::TextStyle& style) override {
        return pango.measure(utf8, style);
    }
    std::string registerFontFile(const std::string& assetName) override {
        return pango.registerFontFile(assetName);
    }

private:
    eng::text::PangoTextRasterizer pango;
};

TEST_F(TextAtlasTest, AChangedTextDrawsOnlyGlyphsNotDrawnBefore) {
    eng::GlyphCache& glyphs = eng::GlyphCache::getInstance();
    TextAtlas& atlas = TextAtlas::getInstance();
    eng::text::forgetPiecesWithPango();
    eng::Node* root = eng::Node::create();
    // A size no other test here uses, so that every glyph starts out new.
    Label* score = Label::createWithSystemFont("Level", "sans", 27);
    score->setPosition(100, 30);
    root->addChild(score);
    gametest::renderToImage(*root, 200, 60);
    EXPECT_FALSE(score->isDrawnFromGlyphs());  // a text set at creation is drawn whole
    EXPECT_EQ(score->getQuadCount(), 1u);
    score->setString("Score 100");
    gametest::renderToImage(*root, 200, 60);
    EXPECT_TRUE(score->isDrawnFromGlyphs());
    EXPECT_FALSE(score->getAtlasSlot().valid());
    EXPECT_EQ(score->getQuadCount(), 8u);  // the space has no ink
    struct Step {
        const char* text;
        size_t newImages;
        size_t quads;
    };
    // Pieces: "Score", " ", the digit pairs ("10", "0"). "1" and "0" are drawn already; at its
    // third use a piece of several glyphs is drawn once more as one image ("Score", "10", later
    // "91"), then known; "9" is new, then known; "Best" brings "B", "s" and "t".
    static_assert(eng::text::kPieceUsesBeforeOneGlyph == 3, "the steps count on it");
    const Step steps[] = {{"Score 101", 0, 8}, {"Score 109", 3, 3}, {"Score 910", 0, 4},
                          {"Best 910", 3, 7},  {"Score 911", 1, 3}, {"Score 109", 0, 3}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        const size_t rasterized = glyphs.rasterized(), uploads = atlas.subUploads();
        score->setString(step.text);
        gametest::renderToImage(*root, 200, 60);
        EXPECT_EQ(glyphs.rasterized() - rasterized, step.newImages);
        EXPECT_EQ(atlas.subUploads() - uploads, step.newImages);
        EXPECT_EQ(score->getQuadCount(), step.quads);
    }
}

// A rasterizer whose every glyph is a 2 x 2 square of one grey.
class SquareGlyphs : public WholeTextsOnly {
public:
    explicit SquareGlyphs(uint8_t grey) : _grey(grey) {}
    eng::text::GlyphImage rasterizeGlyph(const eng::text::GlyphKey&) override {
        eng::text::GlyphImage glyph;
        glyph.image.width = glyph.image.height = 2;
        glyph.image.premultiplied = true;
        glyph.image.pixels.assign(16, _grey);
        return glyph;
    }

private:
    uint8_t _grey;
};

TEST_F(TextAtlasTest, AnotherRasterizersGlyphsAreDrawnAfresh) {
    // Two rasterizers may give the same key to different glyphs: the kept one is the first's.
    eng::GlyphCache& glyphs = eng::GlyphCache::getInstance();
    const eng::text::GlyphKey key{7001, 42, 0, 0};
    auto pixelsOf = [](const eng::GlyphCache::Entry* entry) {  // the image's first red
        if (!entry || !entry->slot.valid())
            return -1;
        const auto& page = TextAtlas::getInstance().pagePixels(entry->slot.page);
        const auto x = size_t(std::lround(entry->u0 * float(TextAtlas::kPageSize)));
        const auto y = size_t(std::lround(entry->v0 * float(TextAtlas::kPageSize)));
        return int(page[(y * size_t(TextAtlas::kPageSize) + x) * 4]);
    };
    eng::text::setTextRasterizer(std::make_shared<SquareGlyphs>(90));
    EXPECT_EQ(pixelsOf(glyphs.find(key)), 90);
    const size_t drawn = glyphs.rasterized();
    EXPECT_EQ(pixelsOf(glyphs.find(key)), 90);
    EXPECT_EQ(glyphs.rasterized(), drawn);  // kept
    eng::text::setTextRasterizer(std::make_shared<SquareGlyphs>(200));
    EXPECT_EQ(pixelsOf(glyphs.find(key)), 200);
    EXPECT_EQ(glyphs.rasterized(), drawn + 1);
    eng::text::setTextRasterizer(std::make_shared<eng::text::PangoTextRasterizer>());
}

TEST_F(TextAtlasTest, GlyphsDrawTheSamePictureAsTheWholeText) {
    size_t quads = 0;
    auto picture = [&quads](const std::string& text, float x) {
        eng::Node* root = eng::Node::create();
        Label* label = Label::createWithSystemFont("", "sans", 28);
        label->setString(text);  // drawn from glyphs when the rasterizer gives them
        label->setPosition(x, 30);
        label->setTextColor(eng::Color4B(255, 200, 80, 255));
        root->addChild(label);
        quads = label->getQuadCount();
        return gametest::renderToImage(*root, 320, 60, eng::Color4B(30, 40, 90, 255));
    };
    const std::string texts[] = {"Score 001234", "AVAWAY fi To", "Line 07 frame 00042"};
    for (const std::string& text : texts) {
        eng::text::forgetPiecesWithPango();
        size_t firstQuads = 0;
        // Glyph by glyph at first; the later rounds draw its words and digit pairs as one glyph each.
        for (int round = 0; round < 2; ++round) {
            for (float x : {160.f, 160.5f, 160.25f}) {  // whole and fractional positions on screen
                SCOPED_TRACE(text + " at x " + std::to_string(x) + ", round " + std::to_string(round));
                const eng::Image fromGlyphs = picture(text, x);
                firstQuads = firstQuads ? firstQuads : quads;
                eng::text::setTextRasterizer(std::make_shared<WholeTextsOnly>());
                const eng::Image whole = picture(text, x);
                eng::text::setTextRasterizer(std::make_shared<eng::text::PangoTextRasterizer>());
                size_t differing = 0;
                int largest = 0;
                for (size_t i = 0; i < whole.pixels.size(); ++i) {
                    differing += whole.pixels[i] != fromGlyphs.pixels[i] ? 1 : 0;
                    largest = std::max(largest, std::abs(int(whole.pixels[i]) - int(fromGlyphs.pixels[i])));
                }
                EXPECT_EQ(differing, 0u) << largest;
            }
        }
        picture(text, 160);
        EXPECT_LT(quads, firstQuads) << text;
    }
}

// A label's quads are kept while it stands still; whatever moves or tints it draws it anew.
TEST_F(TextAtlasTest, ALabelMovedOrTintedAfterADrawShowsTheChange) {
    struct Change {
        const char* what;
        void (*apply)(Label&);
    };
    const Change changes[] = {
        {"moved", [](Label& l) { l.setPosition(130, 25); }},
        {"scaled", [](Label& l) { l.setScale(1.5f); }},
        {"rotated", [](Label& l) { l.setRotation(10); }},
        {"text colour", [](Label& l) { l.setTextColor(eng::Color4B(255, 0, 0, 255)); }},
        {"node colour", [](Label& l) { l.setColor(eng::Color3B::GREEN); }},
        {"opacity", [](Label& l) { l.setOpacity(100); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        eng::Node* root = eng::Node::create();
        Label* label = scoreLabel("", 100, 30);
        label->setString("Score 4321");
        root->addChild(label);
        gametest::renderToImage(*root, 220, 60);
        ASSERT_TRUE(label->isDrawnFromGlyphs());
        change.apply(*label);
        const eng::Image changed = gametest::renderToImage(*root, 220, 60);

        eng::Node* fresh = eng::Node::create();
        Label* same = scoreLabel("", 100, 30);
        same->setString("Score 4321");
        change.apply(*same);
        fresh->addChild(same);
        EXPECT_EQ(changed.pixels, gametest::renderToImage(*fresh, 220, 60).pixels);
    }
}

// A changed text that then stands still goes back to one quad, with the same pixels.
TEST_F(TextAtlasTest, ATextThatStandsStillIsDrawnWholeAgain) {
    eng::Node* root = eng::Node::create();
    Label* label = scoreLabel("Score 0", 100, 30);
    root->addChild(label);
    label->setString("Score 77");
    const eng::Image fromGlyphs = gametest::renderToImage(*root, 200, 60);
    for (int draw = 1; draw < Label::kDrawsBeforeWhole - 1; ++draw)
        gametest::renderToImage(*root, 200, 60);
    EXPECT_TRUE(label->isDrawnFromGlyphs());
    const eng::Image whole = gametest::renderToImage(*root, 200, 60);
    EXPECT_FALSE(label->isDrawnFromGlyphs());
    EXPECT_TRUE(label->getAtlasSlot().valid());
    EXPECT_EQ(label->getQuadCount(), 1u);
    EXPECT_EQ(whole.pixels, fromGlyphs.pixels);
    label->setString("Score 78");  // changing again: glyphs again
    gametest::renderToImage(*root, 200, 60);
    EXPECT_TRUE(label->isDrawnFromGlyphs());
}

// Text of several lines is drawn whole into its slot.
TEST_F(TextAtlasTest, AChangedTextIsRewrittenInItsSlotAndSentAsASubUpload) {
    eng::Node* root = eng::Node::create();
    Label* score = scoreLabel("Score\n100", 100, 30);
    Label* neighbour = scoreLabel("Best\n900", 100, 80);
    root->addChild(score);
    root->addChild(neighbour);
    gametest::renderToImage(*root, 200, 110);
    const TextAtlas::Slot before = score->getAtlasSlot();
    ASSERT_TRUE(before.valid());
    ASSERT_FALSE(overlap(before, neighbour->getAtlasSlot()));
    const std::vector<uint8_t> pageBefore = TextAtlas::getInstance().pagePixels(before.page);
    const size_t uploads = TextAtlas::getInstance().subUploads();

    score->setString("Score\n101");
    const eng::Image shown = gametest::renderToImage(*root, 200, 110);
    const TextAtlas::Slot after = score->getAtlasSlot();
    EXPECT_EQ(after.page, before.page);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(TextAtlas::getInstance().subUploads(), uploads + 1);

    // The slot holds the new text's pixels inside its border; nothing outside it changed.
    eng::text::TextStyle style;
    style.size = 24;
    const eng::Image raster = eng::text::rasterize("Score\n101", style).image;
    const std::vector<uint8_t>& page = TextAtlas::getInstance().pagePixels(after.page);
    const size_t stride = size_t(TextAtlas::kPageSize) * 4;
    for (int row = 0; row < raster.height; ++row)
        ASSERT_EQ(std::memcmp(&page[size_t(after.y + 1 + row) * stride + size_t(after.x + 1) * 4],
                              raster.pixel(0, row), size_t(raster.width) * 4),
                  0)
            << "row " << row;
    for (int y = 0; y < TextAtlas::kPageSize; ++y) {
        if (y >= after.y && y < after.y + after.height)
            continue;
        ASSERT_EQ(std::memcmp(&page[size_t(y) * stride], &pageBefore[size_t(y) * stride], stride), 0)
            << "row " << y;
    }
    EXPECT_EQ(shown.width, 200);
}

TEST_F(TextAtlasTest, SlotsNeverOverlapAsImagesComeAndGo) {
    TextAtlas& atlas = TextAtlas::getInstance();
    std::vector<TextAtlas::Slot> slots(120);
    auto image = [](int w, int h) {
        eng::Image i;
        i.width = w;
        i.height = h;
        i.pixels.assign(size_t(w) * size_t(h) * 4, 200);
        return i;
    };
    auto checkAll = [&] {
        for (size_t a = 0; a < slots.size(); ++a) {
            for (size_t b = a + 1; b < slots.size(); ++b) {
                if (slots[a].valid() && slots[b].valid()) {
                    ASSERT_FALSE(overlap(slots[a], slots[b])) << a << " and " << b;
                }
            }
        }
    };
    for (size_t i = 0; i < slots.size(); ++i)
        ASSERT_TRUE(atlas.store(slots[i], image(int(20 + (i * 37) % 300), int(12 + (i * 11) % 40))));
    checkAll();
    for (size_t i = 0; i < slots.size(); i += 3)
        atlas.release(slots[i]);
    for (size_t i = 0; i < slots.size(); i += 2)  // grown, shrunk and new ones
        ASSERT_TRUE(atlas.store(slots[i], image(int(30 + (i * 53) % 400), int(10 + (i * 7) % 50))));
    checkAll();
    for (TextAtlas::Slot& s : slots)
        atlas.release(s);
    // Wider than a page: the caller keeps a texture of its own.
    TextAtlas::Slot wide;
    EXPECT_FALSE(atlas.store(wide, image(TextAtlas::kPageSize + 10, 20)));
    EXPECT_FALSE(wide.valid());
}

TEST_F(TextAtlasTest, PagesAreRebuiltFromTheirPixelsAfterTheContextIsLost) {
    eng::Node* root = eng::Node::create();
    root->addChild(scoreLabel("Level 12", 80, 30));
    Label* score = scoreLabel("Score 4567", 80, 70);
    root->addChild(score);
    gametest::renderToImage(*root, 160, 100);
    // A text changed after the page went up reaches the GPU as a sub-upload; a new context must
    // bring back that text, not the page as it first went up.
    score->setString("Score 4568");
    const eng::Image before = gametest::renderToImage(*root, 160, 100);
    std::string error;
    ASSERT_TRUE(eng::desktop::GLContext::getInstance().replaceContext(&error)) << error;
    eng::GLObjects::rebuildAfterContextLoss();
    const eng::Image after = gametest::renderToImage(*root, 160, 100);
    EXPECT_EQ(before.pixels, after.pixels);
}

TEST_F(TextAtlasTest, ALabelTooWideForAPageStillDraws) {
    eng::Node* root = eng::Node::create();
    Label* wide = Label::createWithSystemFont(std::string(120, 'W'), "sans", 30);
    wide->setAnchorPoint(eng::Vec2(0, 0));
    root->addChild(wide);
    EXPECT_FALSE(wide->getAtlasSlot().valid());
    const eng::Image image = gametest::renderToImage(*root, 200, 40);
    size_t lit = 0;
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        lit += image.pixels[i] > 128 ? 1 : 0;
    EXPECT_GT(lit, 100u);
}

}  // namespace
