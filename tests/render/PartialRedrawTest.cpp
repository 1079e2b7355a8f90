// Frames drawn only where they changed, on top of the picture kept from the frame before, must
// equal the same frames drawn whole; and they must really draw little when little changed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/desktop/GLContext.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/render/RenderFixture.h"

using eng::FrameDamage;

namespace {

// Side in pixels of both square targets. Half the picture, the limit for a small redraw, is 96 *
// 96 / 2 = 4608 pixels.
constexpr int kSize = 96;

// Draws a render texture in the middle of the frame, as the share picture does.
class TargetPainter : public eng::Node {
public:
    // Whoever sets it must retain it, since the destructor gives that reference back. It may stay
    // null as long as the node is not drawn.
    eng::Node* content = nullptr;  // owned
    ~TargetPainter() override {
        if (content)
            content->release();
    }
    void draw(eng::Renderer&, const eng::AffineTransform&, uint32_t) override {
        // A new texture every frame, so another framebuffer gets bound and drawn to while the
        // frame around it is still under way.
        auto* target = eng::RenderTexture::create(16, 16);
        target->render(*content);
    }
};

// Holds two renderers, each with a target of its own. The partial one builds on what its target
// holds from the frame before, so the two must stay paired and nothing else may draw into _kept.
// The other renderer draws in full and supplies the picture to compare with.
class PartialRedrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The framebuffers below need a GL context, so this has to come first.
        ASSERT_TRUE(eng::desktop::GLContext::getInstance().ensureOffscreen());
        ASSERT_TRUE(_kept.create(kSize, kSize));
        ASSERT_TRUE(_whole.create(kSize, kSize));
        // Set on this renderer alone; _wholeRenderer stays at its default and serves as the
        // reference.
        _partial.setPartialRedraw(true);
    }

    // Draws `root` in part into the kept picture and whole into another target; both pictures.
    std::pair<eng::Image, eng::Image> draw(eng::Node& root) {
        // Runs one complete frame of the tree with the given renderer into the given target and
        // reads it back. Both calls use the same size and clear colour, so a difference between
        // the images comes from how the frame was drawn.
        auto frame = [&](eng::Renderer& renderer, eng::FrameBuffer& target) {
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
            renderer.beginFrame(eng::Rect(0, 0, kSize, kSize), eng::Size(kSize, kSize),
                                eng::Color4B(20, 30, 40, 255));
            root.visit(renderer, eng::AffineTransform::IDENTITY, 0);
            renderer.endFrame();
            // Reads from the framebuffer that is bound, so it has to come after endFrame and
            // before the binding is reset.
            eng::Image image = eng::readFramebufferPixels(0, 0, kSize, kSize);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return image;
        };
        // Both renderers visit the tree in the same state; a test changes nodes between calls to
        // draw, not during one.
        eng::Image part = frame(_partial, _kept);
        eng::Image whole = frame(_wholeRenderer, _whole);
        return {std::move(part), std::move(whole)};
    }

    eng::FrameBuffer _kept;
    eng::FrameBuffer _whole;
    eng::Renderer _partial;
    eng::Renderer _wholeRenderer;
};

// An 8 x 8 opaque checkerboard with strong contrast between neighbours, so a stale or shifted
// pixel is easy to tell apart.
eng::Texture2D* checkerTexture(uint8_t shade) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // With shade 40 the odd squares get 40 and the even ones 255 - 40 = 215. A shade near
            // 128 would make the two almost equal.
            const uint8_t v = (x + y) % 2 ? shade : uint8_t(255 - shade);
            pixels.insert(pixels.end(), {v, uint8_t(v / 2), uint8_t(255 - v), 255});
        }
    return eng::Texture2D::createWithRGBA(pixels.data(), 8, 8, true);
}

}  // namespace

// Runs one tree through a chain of changes and after each one checks both the picture and how much
// was redrawn. The steps build on each other, so their order matters: a later step uses nodes that
// an earlier one created or moved.
TEST_F(PartialRedrawTest, EveryFrameEqualsTheWholeFrameAndDrawsOnlyWhatChanged) {
    auto* root = eng::Node::create();
    auto* texture = checkerTexture(40);
    auto* a = eng::Sprite::create("quad.png");
    a->setPosition(20, 20);
    root->addChild(a);
    auto* b = eng::Sprite::createWithTexture(texture);
    b->setScale(2);
    b->setPosition(70, 70);
    root->addChild(b);
    auto* c = eng::Sprite::create("quad.png");
    c->setPosition(26, 24);
    // Overlaps the first sprite and lets it shine through. When the lower one moves, the overlap
    // has to be drawn afresh from the clear colour up; drawing this sprite again over its own old
    // pixels would blend it twice.
    c->setOpacity(160);
    root->addChild(c);
    // Filled in by the steps below and captured by reference, so later steps see the nodes.
    eng::ClippingNode* clip = nullptr;
    TargetPainter* painter = nullptr;
    // Uses the same texture as b but joins the tree only when the stencil clip appears.
    auto* inside = eng::Sprite::createWithTexture(texture);
    inside->setPosition(8, 8);

    // What the partial renderer should report: everything redrawn, a rectangle smaller than half
    // the picture, or no drawing at all.
    enum class Expect { Whole, Region, Nothing };
    struct Step {
        const char* what;
        std::function<void()> change;
        Expect expect;
    };
    // Four bytes for each of 4 x 4 pixels, 64 in all; those not listed are zero.
    const uint8_t patch[4 * 4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255};
    const Step steps[] = {
        {"the first frame", [] {}, Expect::Whole},
        {"nothing changed", [] {}, Expect::Nothing},
        {"a sprite moves under a translucent one", [&] { a->setPosition(23, 18); }, Expect::Region},
        {"a sprite turns", [&] { b->setRotation(10); }, Expect::Region},
        {"a texture's pixels change in place", [&] { texture->updateRegion(2, 2, 4, 4, patch); },
         Expect::Region},
        {"the top sprite goes to the back", [&] { c->setLocalZOrder(-1); }, Expect::Region},
        {"a sprite goes", [&] { a->removeFromParent(); }, Expect::Region},
        {"a stencil clip appears",
         [&] {
             clip = eng::ClippingNode::create(eng::Sprite::create("disc.png"));
             // Pixels of the disc with an alpha below one half do not count as part of the
             // stencil.
             clip->setAlphaThreshold(0.5f);
             clip->setPosition(60, 20);
             clip->addChild(inside);
             root->addChild(clip);
         },
         Expect::Whole},
        {"content inside the stencil moves", [&] { inside->setPosition(5, 9); }, Expect::Region},
        {"the picture is forgotten", [&] { _partial.forgetKeptPicture(); }, Expect::Whole},
        {"a render target is drawn inside the frame",
         [&] {
             painter = new TargetPainter();
             painter->autorelease();
             painter->content = eng::Sprite::create("quad.png");
             painter->content->setPosition(8, 8);
             // Pairs with the release in the destructor of TargetPainter.
             painter->content->retain();
             root->addChild(painter);
         },
         Expect::Whole},
        {"the render target goes", [&] { painter->removeFromParent(); }, Expect::Whole},
        {"then frames compare again", [&] { b->setRotation(20); }, Expect::Region},
    };
    // Keeps the tree alive through all the steps, until the release at the end.
    root->retain();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const auto [part, whole] = draw(*root);
        // Two empty images would compare equal, so an empty read-back must fail first.
        ASSERT_FALSE(whole.empty());
        // Exact equality, without a tolerance: both renderers draw the same commands, so a redrawn
        // rectangle has to match to the last bit.
        EXPECT_TRUE(part.pixels == whole.pixels);
        const FrameDamage& damage = _partial.getLastFrameDamage();
        switch (step.expect) {
            case Expect::Whole:
                EXPECT_EQ(damage.kind, FrameDamage::Kind::Whole);
                break;
            case Expect::Nothing:
                EXPECT_EQ(damage.kind, FrameDamage::Kind::Nothing);
                // The picture was still compared above, so with no draw call it can come only from
                // what the target kept.
                EXPECT_EQ(_partial.getLastFrameStats().drawCalls, 0u);
                break;
            case Expect::Region:
                EXPECT_EQ(damage.kind, FrameDamage::Kind::Region);
                // Keeps the rectangle honest: a renderer that reported almost the whole picture as
                // a region would pass the pixel check but fail here.
                EXPECT_LT(damage.rect.area(), long(kSize) * kSize / 2);
                break;
        }
    }
    root->release();
}

// Looks at the rectangle itself: it must reach round both places of the moved sprite, and must
// stop well short of the one that stands still at 72 to 88.
TEST_F(PartialRedrawTest, TheDamageCoversTheOldAndNewPlaceOfWhatMovedAndNothingFarFromIt) {
    auto* root = eng::Node::create();
    root->retain();
    auto* still = eng::Sprite::create("quad.png");  // 16 x 16
    still->setPosition(80, 80);
    root->addChild(still);
    auto* moving = eng::Sprite::create("quad.png");
    moving->setPosition(20, 20);
    root->addChild(moving);
    // The first frame is drawn whole and sets the picture to compare with; the damage looked at
    // below is that of the second draw.
    draw(*root);
    moving->setPosition(30, 24);
    draw(*root);
    const FrameDamage& damage = _partial.getLastFrameDamage();
    ASSERT_EQ(damage.kind, FrameDamage::Kind::Region);
    // Old (12..28, 12..28) and new (22..38, 16..32), a pixel wider on each side.
    EXPECT_LE(damage.rect.x0, 12);
    EXPECT_LE(damage.rect.y0, 12);
    EXPECT_GE(damage.rect.x1, 38);
    EXPECT_GE(damage.rect.y1, 32);
    // Allows two pixels beyond the new place, 38 + 2 and 32 + 2, so the margin may not grow
    // unnoticed.
    EXPECT_LE(damage.rect.x1, 40);
    EXPECT_LE(damage.rect.y1, 34);
    root->release();
}

// A stencil level whose content cannot show is left out of the frame (no stencil clear, no
// stencil write, no batch); the whole renderer draws every level as submitted, so a wrong skip
// shows as a pixel that differs.
TEST_F(PartialRedrawTest, AStencilLevelThatShowsNothingIsNotDrawn) {
    // What the outer clip holds. Transparent content has alpha 0, hidden content is switched
    // invisible, and the nested kinds put a second clip inside the first, with or without content
    // of its own in the outer one.
    enum Content { Shown, Transparent, Hidden, NestedTransparent, NestedShown, OnlyNestedTransparent };
    struct Case {
        const char* what;
        bool inverted;
        bool stencilShown;
        Content content;
        // The backdrop is always one draw call, and a level adds one for its stencil and one for
        // its content: 1 + 2 = 3 with one level shown, 1 + 2 + 2 = 5 with two. An inverted level
        // with an empty stencil saves the stencil draw, which gives 2.
        unsigned levels, drawCalls;  // drawn in the first (whole) frame
    } cases[] = {
        {"content shown", false, true, Shown, 1, 3},
        {"content transparent", false, true, Transparent, 0, 1},
        {"content hidden", false, true, Hidden, 0, 1},
        {"inverted, content transparent", true, true, Transparent, 0, 1},
        {"nothing in the stencil", false, false, Shown, 0, 1},
        {"inverted, nothing in the stencil: the content shows everywhere", true, false, Shown, 1, 2},
        {"a nested level shows nothing, its outer one does", false, true, NestedTransparent, 1, 3},
        {"a nested level shows", false, true, NestedShown, 2, 5},
        {"the outer level holds only a nested one that shows nothing", false, true, OnlyNestedTransparent, 0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* root = eng::Node::create();
        root->retain();
        auto* backdrop = eng::Sprite::create("quad.png");
        backdrop->setPosition(70, 70);
        root->addChild(backdrop);
        auto* stencil = eng::Sprite::create("disc.png");
        // At opacity 0 no pixel of the disc passes the alpha threshold, so the stencil stays empty
        // although its sprite is still in place.
        stencil->setOpacity(c.stencilShown ? 255 : 0);
        auto* clip = eng::ClippingNode::create(stencil);
        clip->setAlphaThreshold(0.5f);
        clip->setInverted(c.inverted);
        clip->setPosition(30, 30);
        root->addChild(clip);
        auto fill = [](uint8_t alpha) {
            auto* layer = eng::LayerColor::create(eng::Color4B(200, 60, 20, alpha), 40, 40);
            // Centres the 40 x 40 layer on the clip's origin, so it reaches beyond the disc on all
            // sides.
            layer->setPosition(-20, -20);
            return layer;
        };
        // A second level inside the first, with a rectangle as its stencil; the alpha of its fill
        // decides whether it can show anything.
        auto nested = [&](uint8_t alpha) {
            auto* inner = eng::ClippingNode::create(eng::LayerColor::create(eng::Color4B::WHITE, 10, 30));
            inner->addChild(fill(alpha));
            return inner;
        };
        switch (c.content) {
            case Shown:
                clip->addChild(fill(255));
                break;
            case Transparent:
                clip->addChild(fill(0));
                break;
            case Hidden: {
                auto* hidden = fill(255);
                // Invisible at full alpha, where the case before is visible at alpha 0: two
                // separate ways in which content cannot show.
                hidden->setVisible(false);
                clip->addChild(hidden);
                break;
            }
            case NestedTransparent:
                clip->addChild(fill(255));
                clip->addChild(nested(0));
                break;
            case NestedShown:
                clip->addChild(fill(255));
                clip->addChild(nested(255));
                break;
            case OnlyNestedTransparent:
                clip->addChild(nested(0));
                break;
        }
        // Both renderers outlive the case, so without this the frame would be compared with the
        // tree of the case before and drawn in part, and the counts would not cover the whole
        // tree.
        _partial.forgetKeptPicture();
        const auto [part, whole] = draw(*root);
        ASSERT_FALSE(whole.empty());
        EXPECT_TRUE(part.pixels == whole.pixels);
        EXPECT_EQ(_partial.getLastFrameDamage().kind, FrameDamage::Kind::Whole);
        EXPECT_EQ(_partial.getLastFrameStats().stencilLevels, c.levels);
        EXPECT_EQ(_partial.getLastFrameStats().drawCalls, c.drawCalls);
        root->release();
    }
}

// The over screen's play button: it pulses, and a light sweep inside a stencil of its shape
// is transparent between its passes. Frames drawn in part leave the stencil out while the
// sweep cannot show in the part drawn.
TEST_F(PartialRedrawTest, AFrameDrawnInPartLeavesOutTheStencilOfContentThatCannotShowThere) {
    auto* root = eng::Node::create();
    root->retain();
    auto* button = eng::Sprite::create("disc.png");
    button->setPosition(40, 40);
    root->addChild(button);
    auto* clip = eng::ClippingNode::create(eng::Sprite::create("disc.png"));
    clip->setAlphaThreshold(0.05f);
    // A child of the button, so a change of the button's scale moves the stencil and the sweep
    // too.
    button->addChild(clip);
    auto* sweep = eng::Sprite::create("quad.png");
    // Starts out transparent, as between two passes; the first frame must therefore do without a
    // stencil level.
    sweep->setOpacity(0);
    clip->addChild(sweep);
    auto* far = eng::Sprite::create("quad.png");
    far->setPosition(85, 85);
    root->addChild(far);

    struct Step {
        const char* what;
        std::function<void()> change;
        // Counts for the part drawn: the button alone is 1 call, and with the sweep showing it is
        // button, stencil and sweep, 3. The first frame has 2, the button and the far sprite.
        unsigned levels, drawCalls;
    } steps[] = {
        {"the first frame", [] {}, 0, 2},
        {"the button pulses, the sweep transparent", [&] { button->setScale(0.95f); }, 0, 1},
        {"the sweep shows", [&] { sweep->setOpacity(200); }, 1, 3},
        {"the sweep moves", [&] { sweep->setPosition(6, 3); }, 1, 3},
        {"only something far from the sweep changes", [&] { far->setPosition(86, 84); }, 0, 1},
        {"the sweep fades out again", [&] { sweep->setOpacity(0); }, 0, 1},
    };
    // Changes add up from step to step: the sweep still shows at opacity 200 while the far sprite
    // moves, yet its level must be left out because it lies outside the part drawn.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const auto [part, whole] = draw(*root);
        ASSERT_FALSE(whole.empty());
        EXPECT_TRUE(part.pixels == whole.pixels);
        EXPECT_EQ(_partial.getLastFrameStats().stencilLevels, step.levels);
        EXPECT_EQ(_partial.getLastFrameStats().drawCalls, step.drawCalls);
    }
    // In the last step the sweep is transparent again, so this shows that the other renderer does
    // not skip the level and remains a sound reference.
    EXPECT_EQ(_wholeRenderer.getLastFrameStats().stencilLevels, 1u);  // drawn as submitted
    root->release();
}

// Content inside a stencil level can change only the pixels its level's stencil lets through,
// so its damage is cut to that stencil's bounds, and to those of every level around it that
// clips. A sprite crosses the stencils of each case, reaching beyond them, frame by frame;
// every frame drawn in part must equal the same frame drawn whole (a bound too tight leaves a
// pixel stale) and stay inside `within` (empty: anywhere).
TEST_F(PartialRedrawTest, ContentInsideAStencilDamagesOnlyWhereTheStencilLetsItShow) {
    using eng::PixelRect;
    // One clip of the nest. Its box is given in root coordinates, which works because the clips
    // themselves stay at the origin.
    struct Level {
        PixelRect box;  // its stencil, a rectangle
        bool inverted = false;
    };
    // Each box lies inside the one before, so in a nest the smallest stencil that is not inverted
    // sets the bound.
    const PixelRect big{8, 8, 88, 88}, medium{20, 20, 70, 70}, small{36, 34, 60, 58};
    // Seven equal levels use up all but one of the eight that can clip. One more is the last that
    // still cuts, and two more reach the level that cannot.
    const std::vector<Level> sevenBig(7, Level{big});
    auto levels = [](std::vector<Level> outer, std::initializer_list<Level> more) {
        outer.insert(outer.end(), more);
        return outer;
    };
    struct Case {
        const char* what;
        std::vector<Level> levels;  // outermost first; the sprite is inside the innermost
        // The box of the stencil that cuts, one pixel wider on each side: 36, 34, 60, 58 becomes
        // 35, 33, 61, 59.
        PixelRect within;
        // The stencil is shifted by 3 each frame, up to 36 + 15 = 51. Its right edge then is 51 +
        // 24 = 75, and with the extra pixel the bound for this case ends at 76.
        bool stencilMoves = false;  // the innermost stencil travels with the sprite
        // This clip cuts without the extra pixel. For 30 to 90 inside a stencil that ends at 70,
        // the bound runs from exactly 30 to 71.
        PixelRect scissor;          // a rectangle clip round the sprite inside the levels
        // The innermost stencil holds a level too deep to clip, whose own stencil and content
        // the renderer writes into the innermost's bit.
        bool deepLevelInStencil = false;
    } cases[] = {
        {"one level", {{small}}, {35, 33, 61, 59}, false, {}, false},
        {"an inverted level: the sprite shows outside its stencil", {{small, true}}, {}, false, {}, false},
        {"nested levels: the inner stencil cuts", {{medium}, {small}}, {35, 33, 61, 59}, false, {}, false},
        {"the inner level inverted: the outer stencil cuts",
         {{medium}, {small, true}},
         {19, 19, 71, 71},
         false,
         {},
         false},
        {"the outer level inverted: the inner stencil cuts",
         {{medium, true}, {small}},
         {35, 33, 61, 59},
         false,
         {},
         false},
        {"the stencil moves with the sprite", {{small}}, {35, 33, 76, 59}, true, {}, false},
        {"a rectangle clip inside the level", {{medium}}, {30, 40, 71, 50}, false, {30, 40, 90, 50}, false},
        {"nine levels: the ninth is too deep to clip",
         levels(sevenBig, {{big}, {small}}),
         {7, 7, 89, 89},
         false,
         {},
         false},
        {"a level too deep to clip inside the eighth's stencil",
         levels(sevenBig, {{small}}),
         {7, 7, 89, 89},
         false,
         {},
         true},
    };
    // Turns a rectangle into a white layer that covers it, by moving the layer's lower left corner
    // to x0, y0.
    auto box = [](const PixelRect& r) {
        auto* layer = eng::LayerColor::create(eng::Color4B::WHITE, float(r.x1 - r.x0), float(r.y1 - r.y0));
        layer->setPosition(float(r.x0), float(r.y0));
        return layer;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* root = eng::Node::create();
        root->retain();
        auto* backdrop = eng::Sprite::createWithTexture(checkerTexture(90));
        // 8 texels at scale 13 are 104 pixels, more than the 96 of the target, so the pattern lies
        // under every pixel and a stale one stands out.
        backdrop->setScale(13);
        backdrop->setPosition(48, 48);
        root->addChild(backdrop);
        eng::Node* parent = root;
        eng::Node* innermostStencil = nullptr;
        for (const Level& level : c.levels) {
            // Overwritten on each turn, so after the loop it is the stencil of the deepest level,
            // as parent is its clip.
            innermostStencil = box(level.box);
            auto* clip = eng::ClippingNode::create(innermostStencil);
            clip->setInverted(level.inverted);
            parent->addChild(clip);
            parent = clip;
        }
        // Has to run before the rectangle clip is added below, since it relies on parent still
        // being the innermost stencil clip.
        if (c.deepLevelInStencil) {
            auto* holder = eng::Node::create();
            // The holder takes the old stencil as a child before setStencil replaces it, so the
            // layer is still referenced when the clip lets go of it.
            holder->addChild(innermostStencil);
            // Both the stencil and the content of this level lie outside the small box, at x 64 to
            // 80 and 10 to 26. Cutting the damage to the small box would therefore leave out
            // pixels that can change, and the expected bound is the big box.
            auto* deep = eng::ClippingNode::create(box({64, 40, 80, 56}));
            deep->addChild(box({10, 36, 26, 52}));
            holder->addChild(deep);
            static_cast<eng::ClippingNode*>(parent)->setStencil(holder);
        }
        if (!c.scissor.empty()) {
            auto* rect = eng::ClippingRectangleNode::create(
                eng::Rect(float(c.scissor.x0), float(c.scissor.y0), float(c.scissor.x1 - c.scissor.x0),
                          float(c.scissor.y1 - c.scissor.y0)));
            parent->addChild(rect);
            parent = rect;
        }
        auto* sprite = eng::Sprite::create("quad.png");  // 32 x 32 at scale 2
        sprite->setScale(2);
        parent->addChild(sprite);
        // Starts the case with a whole frame, so that no picture of the previous tree is compared
        // with this one.
        _partial.forgetKeptPicture();
        for (int frame = 0; frame < 6; ++frame) {
            SCOPED_TRACE(frame);
            // The centre runs from 22 to 82 in steps of 12, so the 32-pixel sprite starts at 6 to
            // 38 and ends at 66 to 98. It enters and leaves the small box, and in height, 30 to
            // 62, it overlaps it on both sides.
            sprite->setPosition(float(22 + 12 * frame), 46);
            if (c.stencilMoves)
                innermostStencil->setPositionX(float(small.x0 + 3 * frame));
            const auto [part, whole] = draw(*root);
            ASSERT_FALSE(whole.empty());
            EXPECT_TRUE(part.pixels == whole.pixels);
            // The first frame is drawn whole and has no region to check.
            if (frame == 0)
                continue;
            const FrameDamage& damage = _partial.getLastFrameDamage();
            ASSERT_EQ(damage.kind, FrameDamage::Kind::Region);
            if (!c.within.empty()) {
                // The intersection equals the rectangle itself only if the rectangle lies entirely
                // inside the bound.
                EXPECT_TRUE(damage.rect.intersection(c.within) == damage.rect)
                    << damage.rect.x0 << "," << damage.rect.y0 << " - " << damage.rect.x1 << ","
                    << damage.rect.y1;
            }
        }
        root->release();
    }
}

// The over screen again: the button pulses in place over a background that stays. What the
// background leaves under the button is copied once the rectangle comes back the same, and put
// back in the frames after; a change among those first draws must be drawn, not put back stale.
TEST_F(PartialRedrawTest, UnchangedFirstDrawsUnderARectangleInPlaceArePutBackFromACopy) {
    auto* root = eng::Node::create();
    root->retain();
    auto* backdrop = eng::Sprite::createWithTexture(checkerTexture(90));
    backdrop->setScale(13);
    backdrop->setPosition(48, 48);
    root->addChild(backdrop);
    // A second draw under the button, at 45 to 51 on both axes, which can change without touching
    // the backdrop.
    auto* tile = eng::LayerColor::create(eng::Color4B(10, 200, 30, 255), 6, 6);
    tile->setPosition(45, 45);
    root->addChild(tile);
    auto* button = eng::Sprite::create("disc.png");
    button->setPosition(47.5f, 46.25f);
    root->addChild(button);

    // Drawn means a region in which every command is drawn again; PutBack means a region whose
    // first commands are replaced by the copy.
    enum class Expect { Whole, Drawn, PutBack };
    struct Step {
        const char* what;
        std::function<void()> change;
        // The damage covers the old and the new size, so going from 1 to 0.95 and back gives the
        // full-size button both times. The first time the rectangle is merely noted, the second
        // time it is copied, and from the third on the copy is used. After a change underneath,
        // the same sequence starts over.
        Expect expect;
    } steps[] = {
        {"the first frame", [] {}, Expect::Whole},
        {"the button shrinks", [&] { button->setScale(0.95f); }, Expect::Drawn},
        {"it grows back: the same rectangle again, what is under it is copied",
         [&] { button->setScale(1.0f); }, Expect::Drawn},
        {"it shrinks again: put back", [&] { button->setScale(0.95f); }, Expect::PutBack},
        {"less", [&] { button->setScale(0.97f); }, Expect::PutBack},
        {"the tile under the button changes",
         [&] {
             // The copy still holds the tile in its old colour, so it must be dropped; using it
             // again would bring back the old tile under the button.
             tile->setColor(eng::Color3B{250, 20, 90});
         },
         Expect::Drawn},
        {"the button pulses", [&] { button->setScale(1.0f); }, Expect::Drawn},
        {"back: copied again", [&] { button->setScale(0.97f); }, Expect::Drawn},
        {"the new tile is put back", [&] { button->setScale(0.98f); }, Expect::PutBack},
        {"the background moves under the button", [&] { backdrop->setPositionX(47); }, Expect::Whole},
        {"the button pulses after it", [&] { button->setScale(1.0f); }, Expect::Drawn},
        {"back", [&] { button->setScale(0.98f); }, Expect::Drawn},
        {"put back", [&] { button->setScale(0.99f); }, Expect::PutBack},
        {"the picture is forgotten", [&] { _partial.forgetKeptPicture(); }, Expect::Whole},
        {"the button pulses", [&] { button->setScale(0.95f); }, Expect::Drawn},
        {"back", [&] { button->setScale(0.99f); }, Expect::Drawn},
        {"a sprite passes above the button: the rectangle travels with it",
         [&] {
             auto* mover = eng::Sprite::create("quad.png");
             // The pointer is gone once this step has run, so the following steps find the sprite
             // by its name.
             mover->setName("mover");
             mover->setPosition(12, 80);
             root->addChild(mover);
         },
         Expect::Drawn},
        {"on", [&] { root->getChildByName("mover")->setPosition(20, 84); }, Expect::Drawn},
        {"on", [&] { root->getChildByName("mover")->setPosition(30, 86); }, Expect::Drawn},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const auto [part, whole] = draw(*root);
        ASSERT_FALSE(whole.empty());
        EXPECT_TRUE(part.pixels == whole.pixels);
        const FrameDamage& damage = _partial.getLastFrameDamage();
        // The number of submitted commands that the copy stood in for. It is read after the draw,
        // as it belongs to the last frame.
        const unsigned restored = _partial.getLastFrameStats().restoredCommands;
        switch (step.expect) {
            case Expect::Whole:
                EXPECT_EQ(damage.kind, FrameDamage::Kind::Whole);
                EXPECT_EQ(restored, 0u);
                break;
            case Expect::Drawn:
                EXPECT_EQ(damage.kind, FrameDamage::Kind::Region);
                EXPECT_EQ(restored, 0u);
                break;
            case Expect::PutBack:
                EXPECT_EQ(damage.kind, FrameDamage::Kind::Region);
                // Both lie under the button, so one copy stands in for two commands, and the
                // button is then drawn over it.
                EXPECT_EQ(restored, 2u);                                // the background and the tile
                EXPECT_EQ(_partial.getLastFrameStats().drawCalls, 2u);  // the copy, the button
                break;
        }
    }
    root->release();
}

// The over screen's button as it is: while it pulses, a light sweeps across it inside a stencil
// of its shape, the sweep's sprite reaching beyond the button at both ends of its pass. The
// sweep damages only the button, so what is under the button is put back during the pass too.
TEST_F(PartialRedrawTest, ALightSweepingAcrossAPulsingButtonKeepsTheBackgroundPutBack) {
    auto* root = eng::Node::create();
    root->retain();
    auto* backdrop = eng::Sprite::createWithTexture(checkerTexture(90));
    backdrop->setScale(13);
    backdrop->setPosition(48, 48);
    root->addChild(backdrop);
    auto* button = eng::Sprite::create("disc.png");  // 32 x 32 at scale 1
    button->setPosition(47.5f, 46.25f);
    root->addChild(button);
    auto* stencil = eng::Sprite::create("disc.png");
    // The middle of the 32 x 32 button in its own coordinates, so the stencil has the same outline
    // as the button and follows its pulse.
    stencil->setPosition(16, 16);
    auto* clip = eng::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.05f);
    button->addChild(clip);
    auto* sweep = eng::Sprite::create("quad.png");
    // At x 0 the 24-wide sweep spans -12 to 12, half of it left of the button, and at 32 it spans
    // 20 to 44. In height it reaches from -4 to 36, past both edges.
    sweep->setScale(1.5f, 2.5f);  // 24 x 40: taller than the button
    sweep->setOpacity(0);
    sweep->setPosition(0, 16);
    clip->addChild(sweep);

    struct Step {
        const char* what;
        float scale, sweepX;
        uint8_t sweepOpacity;
        // The first three frames only prepare the copy, as in the test before. After that every
        // frame must use it, whether or not the sweep shows.
        bool putBack;
    } steps[] = {
        {"the first frame", 1, 0, 0, false},
        {"the button shrinks", 0.95f, 0, 0, false},
        {"it grows back: what is under it is copied", 1, 0, 0, false},
        {"the light appears, half beyond the button's left", 0.96f, 0, 220, true},
        {"it passes", 0.97f, 10, 220, true},
        {"on", 0.98f, 22, 220, true},
        {"half beyond the right", 0.99f, 32, 220, true},
        {"almost out", 1, 42, 220, true},
        {"it fades", 0.99f, 44, 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Scale and sweep change in the same frame. If the sweep's damage were not cut to the
        // stencil, the rectangle would grow beyond the button and the copy would no longer fit.
        button->setScale(step.scale);
        sweep->setPositionX(step.sweepX);
        sweep->setOpacity(step.sweepOpacity);
        const auto [part, whole] = draw(*root);
        ASSERT_FALSE(whole.empty());
        EXPECT_TRUE(part.pixels == whole.pixels);
        // Here the backdrop is the one command under the button, so a single command is restored.
        EXPECT_EQ(_partial.getLastFrameStats().restoredCommands, step.putBack ? 1u : 0u);
    }
    root->release();
}
