/*
 * Builds small node trees, draws them off screen and checks the resulting pixels, covering
 * nine-slice panels, clipping, progress timers, render textures, rotated atlas frames and texture
 * filters. A typical test makes a root node, hangs the nodes under test on it, turns the tree into
 * an image with gametest::renderToImage and then probes single pixels, pixel blocks or a stored
 * golden picture. Node coordinates grow upwards while image rows grow downwards, so a world y has
 * to be flipped against the image height before it is compared. The animation test draws nothing:
 * it steps an action by hand and asks the sprite which frame it shows.
 */
#include "engine/actions/ProgressActions.h"
#include "engine/desktop/GLContext.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Animation.h"
#include "engine/render/Texture2D.h"
#include "tests/render/RenderFixture.h"

using eng::Color4B;
using eng::Vec2;
using gametest::pixelAt;

namespace {

// Compares channel by channel, alpha included, so that small rounding differences between drivers
// do not fail a test. With the default tolerance 252 still matches 255, while 251 does not.
bool near(const Color4B& a, const Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// kYellow and kCentre are the border and the middle of nine.png as the nine-slice test expects
// them; the other colours are shared by several tests.
const Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255), kYellow(255, 220, 0, 255), kCentre(200, 30, 30, 255);

// True when every pixel of the image row span [x0, x1) x [y0, y1) (top-left origin) is `c`.
bool filled(const eng::Image& image, int x0, int y0, int x1, int y1, const Color4B& c) {
    // The upper bounds are exclusive, so spans that share an edge do not overlap. An empty span
    // returns true without looking at a pixel.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!near(pixelAt(image, x, y), c))
                return false;
    return true;
}

}  // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class NodeRenderTest : public RenderTest {};

TEST_F(NodeRenderTest, NineSliceKeepsCornersAtEverySize) {
    auto* root = eng::Node::create();
    // A wide panel, a square one, and one exactly as wide as its two 6-pixel borders, which leaves
    // its centre no width.
    const eng::Size sizes[] = {{60, 30}, {24, 24}, {12, 40}};
    float x = 2;
    for (const eng::Size& size : sizes) {
        auto* panel = eng::Scale9Sprite::create("nine.png", eng::Rect(6, 6, 12, 12));
        ASSERT_NE(panel, nullptr);
        panel->setAnchorPoint(eng::Vec2::ANCHOR_TOP_LEFT);
        panel->setPreferredSize(size);
        // The anchor is the top left corner and the image is 48 high, so y 46 puts the top edge of
        // each panel at image row 2.
        panel->setPosition(x, 46);
        root->addChild(panel);
        // Leaves a gap of 4 pixels: the panels start at x 2, then 2 + 60 + 4 = 66, then 66 + 24 +
        // 4 = 94.
        x += size.width + 4;
    }
    eng::Image image = gametest::renderToImage(*root, 112, 48);
    EXPECT_TRUE(gametest::matchesGolden(image, "render/golden/nine_slice.png"));
    // The wide panel: the 3x3 corner marker and the 6-pixel border keep their size.
    EXPECT_TRUE(filled(image, 2, 2, 5, 5, kBlack));
    // Column 6 lies just past the marker (columns 2 to 4) but still inside the border, so a marker
    // stretched along with the panel would show here.
    EXPECT_TRUE(near(pixelAt(image, 6, 3), kYellow));
    EXPECT_TRUE(filled(image, 8, 2, 62, 8, kYellow));
    // The panel covers columns 2 to 62 and rows 2 to 32; taking 6 off each side leaves 8 to 56 and
    // 8 to 26 for the stretched centre.
    EXPECT_TRUE(filled(image, 8, 8, 56, 26, kCentre));
    EXPECT_TRUE(filled(image, 56, 8, 62, 26, kYellow));
    // The narrow one (12 wide, corners of 6 + 6): no centre column left, the border meets.
    EXPECT_TRUE(filled(image, 96, 8, 102, 38, kYellow));
}

TEST_F(NodeRenderTest, NestedClippingPanelsShowOnlyTheirIntersection) {
    auto* root = eng::Node::create();
    // The rectangles are 40 wide and high: outer spans 8 to 48 and inner 24 to 64 on both axes, so
    // they share 24 to 48.
    auto* outer = eng::ClippingRectangleNode::create(eng::Rect(8, 8, 40, 40));
    auto* inner = eng::ClippingRectangleNode::create(eng::Rect(24, 24, 40, 40));
    auto* fill = eng::LayerColor::create(Color4B(0, 255, 0, 255), 64, 64);
    auto* beside = eng::LayerColor::create(Color4B(0, 0, 255, 255), 64, 8);
    root->addChild(outer);
    outer->addChild(inner);
    outer->addChild(beside);  // clipped by the outer panel only
    inner->addChild(fill);
    eng::Image image = gametest::renderToImage(*root, 64, 64);
    EXPECT_TRUE(gametest::matchesGolden(image, "render/golden/nested_clipping.png"));
    // World (24..48) x (24..48) is green: image rows 16..40.
    EXPECT_TRUE(filled(image, 24, 16, 48, 40, kGreen));
    // World (50, 43): inside the inner rectangle but right of the outer one, so it fails if the
    // inner clip replaces the outer instead of being cut by it.
    EXPECT_TRUE(near(pixelAt(image, 50, 20), kBlack));
    // World (20, 33): inside the outer rectangle but left of the inner one.
    EXPECT_TRUE(near(pixelAt(image, 20, 30), kBlack));
    // The blue strip (world y 0..8) lies outside the outer panel's y range.
    EXPECT_TRUE(filled(image, 0, 56, 64, 64, kBlack));
    // A disabled panel clips nothing.
    inner->setClippingEnabled(false);
    // Both must be off for the green fill to reach its full 64 x 64. The blue strip then shows as
    // well, drawn over the green in the bottom eight rows, which is why the check stops at row 56.
    outer->setClippingEnabled(false);
    image = gametest::renderToImage(*root, 64, 64);
    EXPECT_TRUE(filled(image, 0, 0, 64, 56, kGreen));
}

TEST_F(NodeRenderTest, StencilClippingFollowsTheMaskAlpha) {
    auto* root = eng::Node::create();
    // Adds one 32-pixel cell: a disc used as stencil, centred on the clip's origin, and a white
    // square of the same extent behind it. Where white shows is thus decided by the stencil alone.
    auto makeClip = [&](float threshold, bool inverted, float x) {
        auto* stencil = eng::Sprite::create("disc.png");
        auto* clip = eng::ClippingNode::create(stencil);
        clip->setAlphaThreshold(threshold);
        clip->setInverted(inverted);
        clip->setPosition(x, 16);
        auto* fill = eng::LayerColor::create(Color4B(255, 255, 255, 255), 32, 32);
        // A colour layer is placed by its lower left corner, a sprite by its centre; the offset of
        // half the size lines the two up.
        fill->setPosition(-16, -16);
        clip->addChild(fill);
        root->addChild(clip);
    };
    makeClip(0.5f, false, 16);  // the disc
    makeClip(1.0f, false, 48);  // no alpha test: the whole quad of the stencil
    makeClip(0.5f, true, 80);   // everything but the disc
    eng::Image image = gametest::renderToImage(*root, 96, 32);
    EXPECT_TRUE(gametest::matchesGolden(image, "render/golden/stencil_clipping.png"));
    EXPECT_TRUE(near(pixelAt(image, 16, 16), kWhite));
    // A corner of the first cell, where the disc is transparent and the alpha test rejects the
    // stencil. The same corner of the second cell, at x 33, must be white.
    EXPECT_TRUE(near(pixelAt(image, 1, 1), kBlack));
    EXPECT_TRUE(near(pixelAt(image, 33, 1), kWhite));
    EXPECT_TRUE(near(pixelAt(image, 80, 16), kBlack));
    EXPECT_TRUE(near(pixelAt(image, 65, 1), kWhite));
}

TEST_F(NodeRenderTest, NestedStencilsIntersect) {
    // The outer stencil is a column 20 wide, the inner one a band 20 high, both from the origin.
    // They share the square 0 to 20, which is image rows 12 to 32.
    auto* outer = eng::ClippingNode::create(eng::LayerColor::create(Color4B::WHITE, 20, 32));
    auto* innerStencil = eng::LayerColor::create(Color4B::WHITE, 32, 20);
    auto* inner = eng::ClippingNode::create(innerStencil);
    inner->addChild(eng::LayerColor::create(Color4B(255, 0, 0, 255), 32, 32));
    outer->addChild(inner);
    eng::Image image = gametest::renderToImage(*outer, 32, 32);
    EXPECT_TRUE(filled(image, 0, 12, 20, 32, kRed));
    // World (25, 11) is inside the band but outside the column; the next probe, world (10, 26), is
    // the other way round. Together they show that both stencils cut.
    EXPECT_TRUE(near(pixelAt(image, 25, 20), kBlack));
    EXPECT_TRUE(near(pixelAt(image, 10, 5), kBlack));
}

// quad.png: red top-left, green top-right, blue bottom-left, white bottom-right.
TEST_F(NodeRenderTest, ProgressBarAtHalfInEachDirection) {
    struct Bar {
        // The rate picks the axis along which the bar changes, and the midpoint the edge it grows
        // from: midpoint x 0 with rate (1, 0) fills from the left over the full height.
        Vec2 midpoint, rate;
        int x0, y0, x1, y1;  // the shown half in the 16x16 cell, image rows
    } bars[] = {
        {{0, 0.5f}, {1, 0}, 0, 0, 8, 16},   // grows left to right
        {{1, 0.5f}, {1, 0}, 8, 0, 16, 16},  // right to left
        {{0.5f, 0}, {0, 1}, 0, 8, 16, 16},  // bottom to top
        {{0.5f, 1}, {0, 1}, 0, 0, 16, 8},   // top to bottom
    };
    auto* root = eng::Node::create();
    int cell = 0;
    for (const Bar& bar : bars) {
        auto* timer = eng::ProgressTimer::create(eng::Sprite::create("quad.png"));
        timer->setType(eng::ProgressTimer::Type::BAR);
        timer->setMidpoint(bar.midpoint);
        timer->setBarChangeRate(bar.rate);
        timer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        // The bars are 16 wide and stand 20 apart, so four of them fit the 80-pixel image with a
        // black gap after each.
        timer->setPosition(float(cell++ * 20), 0);
        // Driven the way the game drives it: by a progress action.
        auto* action = eng::ProgressFromTo::create(1, 0, 100);
        // No action manager runs here, so the test binds the target itself before calling update.
        // Half of the way from 0 to 100 must set the percentage to 50.
        action->startWithTarget(timer);
        action->update(0.5f);
        EXPECT_FLOAT_EQ(timer->getPercentage(), 50);
        root->addChild(timer);
    }
    eng::Image image = gametest::renderToImage(*root, 80, 16);
    EXPECT_TRUE(gametest::matchesGolden(image, "render/golden/progress_bars.png"));
    // Indexed by row and then column, from the top left, in quarters of 8 x 8 pixels.
    const Color4B quadrant[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    cell = 0;
    for (const Bar& bar : bars) {
        int shown = 0, hidden = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                Color4B p = pixelAt(image, cell * 20 + x, y);
                bool inside = x >= bar.x0 && x < bar.x1 && y >= bar.y0 && y < bar.y1;
                // A shown pixel must carry the colour of its own quarter, so a bar that squeezes
                // the picture instead of cutting it fails as well.
                if (inside)
                    shown += near(p, quadrant[y / 8][x / 8]);
                else
                    hidden += near(p, kBlack);
            }
        // A cell has 16 x 16 = 256 pixels, and at 50 percent half of them, 128, are shown and 128
        // hidden. Counting rather than stopping at the first miss tells how far off a bar is.
        EXPECT_EQ(shown, 128) << "bar " << cell;
        EXPECT_EQ(hidden, 128) << "bar " << cell;
        ++cell;
    }
}

TEST_F(NodeRenderTest, RadialProgressSweepsClockwiseFromTwelve) {
    // No type is set, so this also checks that a new timer is radial. Scale 2 makes the 16-pixel
    // picture fill the 32 x 32 image, with its centre at (16, 16).
    auto* timer = eng::ProgressTimer::create(eng::Sprite::create("quad.png"));
    timer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    timer->setScale(2);
    timer->setPercentage(25);
    eng::Image image = gametest::renderToImage(*timer, 32, 32);
    EXPECT_TRUE(near(pixelAt(image, 24, 8), kGreen));  // top-right quarter shown
    EXPECT_TRUE(near(pixelAt(image, 8, 8), kBlack));
    EXPECT_TRUE(near(pixelAt(image, 24, 24), kBlack));
    timer->setReverseDirection(true);
    image = gametest::renderToImage(*timer, 32, 32);
    EXPECT_TRUE(near(pixelAt(image, 8, 8), kRed));  // counter-clockwise: top-left quarter
    EXPECT_TRUE(near(pixelAt(image, 24, 8), kBlack));
    // 62.5 percent is 225 degrees: two full quarters and 45 degrees of the third, whose edge runs
    // along the diagonal of the bottom-right quarter. (20, 30) lies below that diagonal and (30,
    // 20) above it.
    timer->setPercentage(62.5f);
    image = gametest::renderToImage(*timer, 32, 32);
    EXPECT_TRUE(near(pixelAt(image, 8, 24), kBlue));    // top-left, bottom-left, then half of bottom-right
    EXPECT_TRUE(near(pixelAt(image, 20, 30), kWhite));  // below the 7.30 line
    EXPECT_TRUE(near(pixelAt(image, 30, 20), kBlack));
}

namespace {
// Draws a sprite into a render texture in the middle of a frame.
class RenderIntoTexture : public eng::Node {
public:
    // Neither pointer is retained, so both objects must outlive the frames this node is drawn in,
    // and both must be set before the first one.
    eng::RenderTexture* target = nullptr;
    eng::Node* content = nullptr;
    // Ignores the transform handed in, so the content lands in the texture at its own position,
    // wherever this node stands in the tree.
    void draw(eng::Renderer&, const eng::AffineTransform&, uint32_t) override { target->render(*content); }
};
}  // namespace

TEST_F(NodeRenderTest, RenderTextureKeepsOrientationAndReadsBack) {
    // The render texture is created and drawn before renderToImage is first called, so the GL
    // context has to be there already.
    ASSERT_TRUE(eng::desktop::GLContext::getInstance().ensureOffscreen());
    auto* rt = eng::RenderTexture::create(16, 16);
    ASSERT_NE(rt, nullptr);
    auto* sprite = eng::Sprite::create("quad.png");
    sprite->setPosition(8, 8);
    rt->render(*sprite);
    eng::Image picture = rt->newImage();
    EXPECT_TRUE(near(pixelAt(picture, 2, 2), kRed));
    EXPECT_TRUE(near(pixelAt(picture, 13, 13), kWhite));
    const std::string file = GAME_BINARY_DIR "/render-texture.png";
    ASSERT_TRUE(rt->saveToFile(file));
    eng::Image saved = eng::Image::loadFile(file);
    // Stops here if the file was not read back at its size, before a pixel is looked up in it.
    ASSERT_EQ(saved.width, 16);
    EXPECT_TRUE(near(pixelAt(saved, 13, 2), kGreen));

    // Drawn inside a frame, then shown by its own sprite: still the right way up, and the
    // frame around it goes on drawing into its own target.
    rt->render(*eng::LayerColor::create(Color4B(0, 0, 0, 0), 16, 16), Color4B(0, 0, 0, 0));
    auto* root = eng::Node::create();
    // The texture has just been cleared to transparent, so the quad's colours checked below can
    // come only from this node's draw within the frame.
    auto* painter = new RenderIntoTexture();
    painter->autorelease();
    painter->target = rt;
    painter->content = sprite;
    // Goes in ahead of the render texture's own node, so the texture is filled before it is shown.
    root->addChild(painter);
    // Centred in the image, the texture covers 8 to 24 on both axes; image pixel (10, 10) is pixel
    // (2, 2) of the texture.
    rt->setPosition(16, 16);
    root->addChild(rt);
    root->addChild(eng::LayerColor::create(Color4B(0, 0, 255, 255), 4, 4));
    eng::Image image = gametest::renderToImage(*root, 32, 32);
    EXPECT_TRUE(near(pixelAt(image, 10, 10), kRed));
    EXPECT_TRUE(near(pixelAt(image, 21, 10), kGreen));
    EXPECT_TRUE(near(pixelAt(image, 10, 21), kBlue));
    EXPECT_TRUE(near(pixelAt(image, 1, 30), kBlue));  // drawn after the texture pass
}

TEST_F(NodeRenderTest, AnimateShowsEachFrameForItsDelayAndCanRestoreTheFirst) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    auto& frames = eng::SpriteFrameCache::getInstance();
    auto* animation = eng::Animation::create();
    for (const char* name : {"test/plain.png", "test/rotated.png", "test/trimmed.png"})
        animation->addSpriteFrameWithName(name);
    animation->addSpriteFrameWithName("test/missing.png");  // skipped
    animation->setDelayPerUnit(0.1f);
    // Three frames of 0.1 each; the name that was not found adds no time.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    eng::AnimationCache::getInstance().addAnimation(animation, "walk");

    auto* sprite = eng::Sprite::create("quad.png");
    auto shows = [&](const char* name) {
        return sprite->isFrameDisplayed(frames.getSpriteFrameByName(name));
    };
    auto* animate = eng::Animate::create(eng::AnimationCache::getInstance().getAnimation("walk"));
    // No action manager holds the action, so the test keeps its own reference until the release at
    // the end.
    animate->retain();
    animate->startWithTarget(sprite);
    // Half a delay keeps clear of the switch between frames. Each further step is one whole delay
    // and moves on by one frame, and the last one finishes the action.
    animate->step(0.05);
    EXPECT_TRUE(shows("test/plain.png"));
    animate->step(0.1);
    EXPECT_TRUE(shows("test/rotated.png"));
    animate->step(0.1);
    EXPECT_TRUE(shows("test/trimmed.png"));
    animate->step(0.1);
    EXPECT_TRUE(animate->isDone());
    animate->stop();
    EXPECT_TRUE(shows("test/trimmed.png"));  // the last frame stays by default

    // Set on the animation that the action already uses; it must count from the next start without
    // building a new action.
    animation->setRestoreOriginalFrame(true);
    auto* fresh = eng::Sprite::create("quad.png");
    const eng::Rect whole = fresh->getTextureRect();
    animate->startWithTarget(fresh);
    animate->step(0.15);
    // Makes sure the animation did change the sprite; otherwise the check after stop would pass
    // without anything being restored.
    EXPECT_NE(fresh->getTextureRect(), whole);
    animate->stop();
    EXPECT_EQ(fresh->getTextureRect(), whole);
    // The frames come from the atlas, so the texture has to be put back along with the rectangle.
    EXPECT_EQ(fresh->getTexture(), eng::TextureCache::getInstance().getTextureForKey("quad.png"));
    animate->release();
    // The cache is shared by the whole process, so the entry is removed before other tests run.
    eng::AnimationCache::getInstance().removeAllAnimations();
}

// A frame stored rotated in its atlas must draw exactly like the same picture stored plainly,
// through every node that maps texture coordinates itself.
TEST_F(NodeRenderTest, RotatedFramesDrawLikePlainOnesInNineSliceAndProgress) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    // Draws the same three nodes with the given frame: a nine-slice in columns 0 to 40, a bar from
    // 44 and a radial timer from 64. The two images can then be compared pixel by pixel.
    auto build = [](const char* frame) {
        auto* root = eng::Node::create();
        auto* panel = eng::Scale9Sprite::createWithSpriteFrameName(frame, eng::Rect(4, 4, 8, 8));
        panel->setPreferredSize(eng::Size(40, 24));
        panel->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        root->addChild(panel);
        auto* bar = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameName(frame));
        bar->setType(eng::ProgressTimer::Type::BAR);
        bar->setMidpoint(Vec2(0, 0.5f));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(75);
        bar->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        bar->setPosition(44, 0);
        root->addChild(bar);
        auto* radial = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameName(frame));
        // 60 percent is 216 degrees, so the edge of the sweep cuts through a quarter at a slant
        // and does not run along a side of the picture.
        radial->setPercentage(60);
        radial->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        radial->setPosition(64, 0);
        root->addChild(radial);
        return gametest::renderToImage(*root, 80, 24);
    };
    eng::Image plain = build("test/plain.png");
    eng::Image rotated = build("test/rotated.png");
    int mismatches = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x)
            mismatches += !near(pixelAt(plain, x, y), pixelAt(rotated, x, y), 8);
    EXPECT_EQ(mismatches, 0);
    // Two blank images would match as well; this shows that something was drawn.
    EXPECT_TRUE(near(pixelAt(plain, 1, 1), kRed));
}

TEST_F(NodeRenderTest, NearestFilterKeepsHardEdgesWhenScaledUp) {
    auto* sprite = eng::Sprite::create("quad.png");
    // The filter belongs to the texture, which other sprites of the same picture share, not to the
    // sprite.
    sprite->getTexture()->setFilter(eng::Texture2D::Filter::Nearest);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setScale(4);
    auto* root = eng::Node::create();
    root->addChild(sprite);
    eng::Image image = gametest::renderToImage(*root, 64, 64);
    // Either side of the red/green border, one screen pixel apart: no blend in between.
    EXPECT_TRUE(near(pixelAt(image, 31, 10), kRed));
    EXPECT_TRUE(near(pixelAt(image, 32, 10), kGreen));
    sprite->getTexture()->setFilter(eng::Texture2D::Filter::Linear);
    image = gametest::renderToImage(*root, 64, 64);
    Color4B blended = pixelAt(image, 31, 10);
    // At scale 4 the centre of column 31 falls at 31.5 / 4 = 7.875 in the texture, between the
    // texel centres 7.5 (red) and 8.5 (green). Linear filtering mixes in about 0.375 of green,
    // roughly 96 of 255, well past both limits.
    EXPECT_GT(blended.g, 20);
    EXPECT_LT(blended.r, 250);
}
