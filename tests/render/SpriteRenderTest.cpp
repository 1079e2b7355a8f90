/*
 * Draws small scenes of sprites into images and checks single pixels, a golden picture, a second
 * drawing of the same thing or the renderer's draw statistics. Other tests ask the caches and the
 * plist parser directly, without comparing a whole picture. Tests that use atlas frames load
 * atlas.plist themselves, because the fixture empties the caches around each test. Node positions
 * count y upwards from the bottom, while image rows count down from the top, so a sprite placed
 * high shows at a small y in pixelAt.
 */
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Plist.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "tests/render/RenderFixture.h"

using eng::Color4B;
using gametest::pixelAt;

namespace {

// Compares channel by channel, so the differences do not add up: with a tolerance of 3, 252 passes
// for 255 and 251 does not.
bool near(const Color4B& a, const Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255),
    kBlack(0, 0, 0, 255);

}  // namespace

class SpriteRenderTest : public RenderTest {};

// Each quarter of the picture has its own colour, so a mirrored, turned or upside-down drawing
// puts a wrong colour at one of the sampled points at least.
TEST_F(SpriteRenderTest, ImageKeepsItsOrientationOnScreen) {
    auto* root = eng::Node::create();
    auto* sprite = eng::Sprite::create("quad.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(16, 16);
    root->addChild(sprite);
    eng::Image image = gametest::renderToImage(*root, 32, 32);
    // Image rows run top to bottom: the sprite covers 8..24 in both directions.
    EXPECT_TRUE(near(pixelAt(image, 10, 10), kRed));
    EXPECT_TRUE(near(pixelAt(image, 21, 10), kGreen));
    EXPECT_TRUE(near(pixelAt(image, 10, 21), kBlue));
    EXPECT_TRUE(near(pixelAt(image, 21, 21), kWhite));
    // Outside 8..24, so the background shows: the sprite is not drawn larger than its image.
    EXPECT_TRUE(near(pixelAt(image, 4, 4), kBlack));
}

// The same picture stored plainly, stored rotated, and flipped twice must look the same.
TEST_F(SpriteRenderTest, RotatedAndDoublyFlippedFramesShowTheSamePicture) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    auto* root = eng::Node::create();
    auto* plain = eng::Sprite::createWithSpriteFrameName("test/plain.png");
    auto* rotated = eng::Sprite::createWithSpriteFrameName("test/rotated.png");
    auto* flipped = eng::Sprite::createWithSpriteFrameName("test/rotated.png");
    ASSERT_TRUE(plain && rotated && flipped);
    // Flipping in both directions equals half a turn, and the rotation by 180 degrees undoes it,
    // so the picture has to come out as it went in.
    flipped->setFlippedX(true);
    flipped->setFlippedY(true);
    flipped->setRotation(180);
    // Centres 8, 24 and 40 give each 16 pixel wide sprite its own cell: 0..16, 16..32 and 32..48.
    // The loop compares the first cell with the pixels 16 and 32 further right.
    plain->setPosition(8, 8);
    rotated->setPosition(24, 8);
    flipped->setPosition(40, 8);
    root->addChild(plain);
    root->addChild(rotated);
    root->addChild(flipped);
    eng::Image image = gametest::renderToImage(*root, 48, 16);
    int mismatches = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            mismatches += !near(pixelAt(image, x, y), pixelAt(image, x + 16, y), 8);
            mismatches += !near(pixelAt(image, x, y), pixelAt(image, x + 32, y), 8);
        }
    EXPECT_EQ(mismatches, 0);
    // Three empty cells would match each other too; this shows that something was drawn, and the
    // right way up.
    EXPECT_TRUE(near(pixelAt(image, 2, 2), kRed));
}

TEST_F(SpriteRenderTest, TrimmedFrameKeepsItsPlaceInTheUntrimmedSize) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    auto* sprite = eng::Sprite::createWithSpriteFrameName("test/trimmed.png");
    ASSERT_NE(sprite, nullptr);
    // The atlas holds only the 8x8 square, but layout goes by the size before trimming.
    EXPECT_EQ(sprite->getContentSize(), eng::Size(16, 16));
    sprite->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
    auto* root = eng::Node::create();
    root->addChild(sprite);
    eng::Image image = gametest::renderToImage(*root, 16, 16);
    // The cyan 8x8 square filled the top-right quarter of the 16x16 source.
    EXPECT_TRUE(near(pixelAt(image, 12, 3), Color4B(0, 255, 255, 255)));
    EXPECT_TRUE(near(pixelAt(image, 3, 3), kBlack));
    EXPECT_TRUE(near(pixelAt(image, 12, 12), kBlack));
    // The flip mirrors the whole 16x16 area, not the square in its place: columns 8..16 move to
    // 0..8.
    sprite->setFlippedX(true);
    image = gametest::renderToImage(*root, 16, 16);
    EXPECT_TRUE(near(pixelAt(image, 3, 3), Color4B(0, 255, 255, 255)));
}

TEST_F(SpriteRenderTest, AnchorsRotationScaleOpacityAndCascadingOpacity) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    auto* root = eng::LayerColor::create(Color4B(40, 40, 60, 255), 96, 96);
    // Returns the sprite, so a call can go on to set the one property it is there to show.
    auto add = [&](eng::Node* parent, eng::Sprite* s, float x, float y) {
        s->setPosition(x, y);
        parent->addChild(s);
        return s;
    };
    // With its top right corner at (12, 12) the 16x16 sprite spans -4..12, so the target's edges
    // cut it on two sides.
    add(root, eng::Sprite::create("quad.png"), 12, 12)->setAnchorPoint(eng::Vec2::ANCHOR_TOP_RIGHT);
    add(root, eng::Sprite::create("quad.png"), 48, 16)->setRotation(45);
    add(root, eng::Sprite::createWithSpriteFrameName("test/rotated.png"), 80, 16)->setScale(1.5f, 0.75f);
    add(root, eng::Sprite::create("quad.png"), 16, 48)->setOpacity(128);
    // Cascading: the child shows at 50% of 50%; without cascading it stays opaque.
    auto* parent = add(root, eng::Sprite::create("quad.png"), 48, 48);
    parent->setCascadeOpacityEnabled(true);
    // Child positions count from the parent's bottom left corner, here (40, 40). The child's
    // centre lands at (64, 48) and it spans 56..72, just right of the parent, so the two do not
    // blend into each other.
    add(parent, eng::Sprite::create("quad.png"), 24, 8)->setOpacity(128);
    // Set after the child was added, so the change has to reach a child already there: 128 * 128 /
    // 255 is about 64.
    parent->setOpacity(128);
    auto* tinted = add(root, eng::Sprite::createWithSpriteFrameName("test/plain.png"), 24, 80);
    tinted->setColor(eng::Color3B{255, 128, 0});
    tinted->setScale(2);
    eng::Image image = gametest::renderToImage(*root, 96, 96);
    EXPECT_TRUE(gametest::matchesGolden(image, "render/golden/sprites.png"));
    // Half-opaque red over the background, premultiplied blending: (255*128 + 40*127) / 255.
    Color4B half = pixelAt(image, 10, 44);
    // That is 37720 / 255 = 147.9. The sprite covers columns 8..24 and rows 40..56, and (10, 44)
    // lies in its red quarter.
    EXPECT_NEAR(half.r, 148, 3);
}

TEST_F(SpriteRenderTest, SpritesOfOneTextureAreOneDrawCall) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    auto* root = eng::Node::create();
    for (int i = 0; i < 10; ++i)
        root->addChild(eng::Sprite::createWithSpriteFrameName(i % 2 ? "test/plain.png" : "test/rotated.png"));
    // The image is not needed; drawing it fills the statistics read next.
    gametest::renderToImage(*root, 16, 16);
    EXPECT_EQ(gametest::goldenRenderer().getLastFrameStats().drawCalls, 1u);
    EXPECT_EQ(gametest::goldenRenderer().getLastFrameStats().quads, 10u);
    // Another texture in between breaks the batch: atlas, quad.png, atlas.
    root->addChild(eng::Sprite::create("quad.png"));
    // It shares the atlas with the first ten, but joining their batch would draw it before
    // quad.png and change what covers what.
    root->addChild(eng::Sprite::createWithSpriteFrameName("test/plain.png"));
    gametest::renderToImage(*root, 16, 16);
    EXPECT_EQ(gametest::goldenRenderer().getLastFrameStats().drawCalls, 3u);
}

TEST_F(SpriteRenderTest, AtlasReaderSkipsBadFramesAndRefusesBadFiles) {
    auto& cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("atlas.plist"));
    // A frame reaching outside the texture is dropped, the rest are kept.
    EXPECT_FALSE(cache.hasSpriteFrame("test/outside.png"));
    auto* rotated = cache.getSpriteFrameByName("test/rotated.png");
    ASSERT_NE(rotated, nullptr);
    EXPECT_TRUE(rotated->isRotated());
    // Measured between centres: the square's centre is at (12, 12), that of the 16x16 source at
    // (8, 8).
    EXPECT_EQ(cache.getSpriteFrameByName("test/trimmed.png")->getOffset(), eng::Vec2(4, 4));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("missing.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("quad.png"));  // not XML
    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("no/such/frame.png"), nullptr);
    EXPECT_EQ(eng::Sprite::create("missing.png"), nullptr);
}

TEST_F(SpriteRenderTest, TextureCacheDecodesJpegSharesTexturesAndRefusesCorruptFiles) {
    auto& cache = eng::TextureCache::getInstance();
    eng::Texture2D* jpeg = cache.addImage("red.jpg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->getPixelsWide(), 8);
    // The same pointer means the second request was answered from the cache, without another
    // texture.
    EXPECT_EQ(cache.addImage("red.jpg"), jpeg);
    EXPECT_EQ(cache.addImage("corrupt.png"), nullptr);
    // The path leads back to a file that exists, so only the step out of the root can be the
    // reason for refusing it.
    EXPECT_EQ(cache.addImage("../render/quad.png"), nullptr);  // outside the asset root
    auto* root = eng::Node::create();
    auto* sprite = eng::Sprite::create("red.jpg");
    sprite->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
    root->addChild(sprite);
    // JPEG is lossy, hence a wider tolerance than for the PNG files.
    EXPECT_TRUE(near(pixelAt(gametest::renderToImage(*root, 8, 8), 4, 4), kRed, 6));
}

TEST(PlistText, PointsSizesAndRectsAsToolsWriteThem) {
    struct Case {
        const char* text;
        bool ok;
        eng::Rect rect;
    } cases[] = {
        {"{{1,2},{3,4}}", true, {1, 2, 3, 4}},
        {"{{ 10 , -2 },{ 0.5,4 }}", true, {10, -2, 0.5f, 4}},
        {"{{1,2},{3}}", false, {}},
        {"{{1,2},{3,4,5}}", false, {}},
        {"{{1,x},{3,4}}", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        eng::Rect rect;
        EXPECT_EQ(eng::plist::parseRect(c.text, rect), c.ok) << c.text;
        // After a refusal the test makes no demand on what `rect` holds.
        if (c.ok) {
            EXPECT_EQ(rect, c.rect) << c.text;
        }
    }
    eng::Vec2 point;
    EXPECT_TRUE(eng::plist::parsePoint("{-4,4}", point));
    EXPECT_EQ(point, eng::Vec2(-4, 4));
    eng::Size size;
    EXPECT_FALSE(eng::plist::parseSize("{4}", size));

    eng::plist::Value root;
    EXPECT_TRUE(
        eng::plist::parse("<plist><dict><key>n</key><integer>7</integer><key>b</key><true/>"
                          "<key>s</key><string>12.5</string><key>a</key><array><real>1</real></array>"
                          "</dict></plist>",
                          root));
    EXPECT_EQ(root.numberOr("n", 0), 7);
    EXPECT_TRUE(root.boolOr("b", false));
    EXPECT_EQ(root.numberOr("s", 0), 12.5);  // numbers written as strings count
    // An array does not count as a number, even with a single number in it, so the fallback comes
    // back.
    EXPECT_EQ(root.numberOr("a", -1), -1);
    EXPECT_EQ(root.numberOr("missing", 3), 3);
    EXPECT_FALSE(eng::plist::parse("<plist><dict><key>k</key></dict></plist>", root));  // key without value
    EXPECT_FALSE(eng::plist::parse("<dict/>", root));
}

// A sprite keeps its texture coordinates from one draw to the next: each change of what they
// come from shows in the next draw as it does in a sprite drawn first with the change.
TEST_F(SpriteRenderTest, ChangesAfterADrawShowInTheNextOne) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    auto fromFile = [] { return eng::Sprite::create("quad.png"); };
    // Makes a new texture on each call. The last case changes the texture itself, and with a
    // shared one the second sprite would start out already changed.
    auto fromPixels = [] {
        const uint8_t pixels[2 * 2 * 4] = {255, 0, 0,   255, 0,   255, 0,   255,
                                           0,   0, 255, 255, 255, 255, 255, 255};
        return eng::Sprite::createWithTexture(eng::Texture2D::createWithRGBA(pixels, 2, 2, true));
    };
    // `make` runs twice for each case, once for a sprite drawn before the change and once for one
    // that is not, and `change` is applied to both.
    struct Case {
        const char* name;
        std::function<eng::Sprite*()> make;
        std::function<void(eng::Sprite&)> change;
    } cases[] = {
        {"flipped in x", fromFile, [](eng::Sprite& s) { s.setFlippedX(true); }},
        {"flipped in y", fromFile, [](eng::Sprite& s) { s.setFlippedY(true); }},
        {"another region", fromFile, [](eng::Sprite& s) { s.setTextureRect(eng::Rect(8, 0, 8, 8)); }},
        {"another frame", [] { return eng::Sprite::createWithSpriteFrameName("test/plain.png"); },
         [](eng::Sprite& s) { s.setSpriteFrame("test/trimmed.png"); }},
        {"its texture made larger", fromPixels,
         [](eng::Sprite& s) {
             // Texture coordinates are texel positions divided by the texture's size, so the
             // growth from 2 to 4 moves them: texel column 2 was at 2/2 = 1 and is now at 2/4 =
             // 0.5.
             std::vector<uint8_t> pixels(4 * 4 * 4, 255);
             // Clears only the red channel of the first texel; the rest of the buffer stays 255.
             pixels[0] = 0;  // one cyan texel where the red one was
             s.getTexture()->updateWithRGBA(pixels.data(), 4, 4);
         }},
    };
    auto draw = [](eng::Sprite* sprite) {
        auto* root = eng::Node::create();
        sprite->setPosition(16, 16);
        // Taken anew at each draw, so the sprite fills the 32 pixel target whatever its content
        // width: 16 gives a scale of 2, 8 gives 4.
        sprite->setScale(32 / sprite->getContentSize().width);
        root->addChild(sprite);
        eng::Image image = gametest::renderToImage(*root, 32, 32);
        // Frees the sprite from this root, so the next draw can add it to another.
        sprite->removeFromParent();
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* drawnBefore = c.make();
        ASSERT_NE(drawnBefore, nullptr);
        // Holds the sprite through both draws and its removal from the first root; the release
        // below pairs with it.
        drawnBefore->retain();
        const eng::Image before = draw(drawnBefore);
        c.change(*drawnBefore);
        const eng::Image after = draw(drawnBefore);
        drawnBefore->release();
        eng::Sprite* fresh = c.make();
        c.change(*fresh);
        const eng::Image expected = draw(fresh);
        ASSERT_EQ(after.pixels.size(), expected.pixels.size());
        // Compared inside EXPECT_TRUE, so a failure does not print whole pixel arrays.
        EXPECT_TRUE(after.pixels == expected.pixels);
        // Without this a change that did nothing to either sprite would pass, as both pictures
        // would still agree.
        EXPECT_FALSE(after.pixels == before.pixels) << "the change shows";
    }
}
