// The renderer's batching against drawing one quad at a time: a batch split into runs around
// the target's edge, the cached GL state across a render target made mid-frame, clipped quads
// cut on the CPU.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/desktop/GLContext.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/render/RenderFixture.h"

using eng::Color4B;
using eng::Quad;
using gametest::pixelAt;

namespace {

// Translucent overlapping quads in a 64 x 64 world: long stretches inside, some across an edge,
// some wholly outside, some skewed, so both the order and the edge handling show in the pixels.
std::vector<Quad> scatteredQuads() {
    std::vector<Quad> quads;
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(range));
    };
    for (int i = 0; i < 120; ++i) {
        const bool edge = i % 23 == 5 || i % 37 == 11;
        const bool away = i % 41 == 7;
        float x = float(next(50)), y = float(next(50));
        if (edge)
            x = i % 2 ? -6.0f : 58.0f;
        if (away)
            y = -40.0f;
        const float w = float(6 + next(14)), h = float(6 + next(14)), skew = float(next(5)) - 2;
        Quad q;
        q.bl.x = x, q.bl.y = y;
        q.br.x = x + w, q.br.y = y + skew;
        q.tl.x = x - skew, q.tl.y = y + h;
        q.tr.x = x + w - skew, q.tr.y = y + h + skew;
        const auto a = uint8_t(90 + next(120));
        const eng::Color3B rgb{uint8_t(next(256)), uint8_t(next(256)), uint8_t(next(256))};
        const Color4B colour = eng::Renderer::quadColor(rgb, a);
        for (eng::Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr})
            v->color = colour;
        q.bl.u = 0, q.bl.v = 1, q.br.u = 1, q.br.v = 1, q.tl.u = 0, q.tl.v = 0, q.tr.u = 1, q.tr.v = 0;
        quads.push_back(q);
    }
    return quads;
}

enum class Submit { OneBatch, OneBatchAsTriangles, QuadByQuad };

class QuadField : public eng::Node {
public:
    eng::Texture2D* texture = nullptr;
    std::vector<Quad> quads;
    Submit how = Submit::OneBatch;

    void draw(eng::Renderer& renderer, const eng::AffineTransform&, uint32_t) override {
        static const uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
        for (const Quad& q : quads) {
            if (how == Submit::OneBatch)
                renderer.submitQuad(texture, q);
            else
                renderer.submitTriangles(texture, &q.bl, 4, kIndices, 6);
            if (how == Submit::QuadByQuad)
                renderer.flush();
        }
    }
};

eng::Texture2D* gradientTexture() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.insert(pixels.end(), {uint8_t(60 * x), uint8_t(255 - 60 * y), uint8_t(40 + 50 * x), 255});
    return eng::Texture2D::createWithRGBA(pixels.data(), 4, 4, true);
}

}  // namespace

class BatchRenderTest : public RenderTest {};

TEST_F(BatchRenderTest, BatchAcrossTheEdgeDrawsLikeOneQuadAtATime) {
    auto* reference = new QuadField();
    reference->autorelease();
    reference->texture = gradientTexture();
    reference->quads = scatteredQuads();
    reference->how = Submit::QuadByQuad;
    const eng::Image expected = gametest::renderToImage(*reference, 64, 64);
    ASSERT_FALSE(expected.empty());

    for (Submit how : {Submit::OneBatch, Submit::OneBatchAsTriangles}) {
        SCOPED_TRACE(how == Submit::OneBatch ? "quads" : "triangles");
        auto* field = new QuadField();
        field->autorelease();
        field->texture = reference->texture;
        field->quads = reference->quads;
        field->how = how;
        const eng::Image actual = gametest::renderToImage(*field, 64, 64);
        ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
        EXPECT_TRUE(actual.pixels == expected.pixels);
        // One batch, split around the quads across the edge into far fewer draws than quads.
        const eng::RenderStats& stats = gametest::goldenRenderer().getLastFrameStats();
        EXPECT_EQ(stats.drawCalls, 1u);
        EXPECT_GT(stats.glDraws, 1u);
        EXPECT_LT(stats.glDraws, 20u);
    }
}

// A viewport that leaves framebuffer pixels outside it (a letterboxed window) still clips at its
// edges: quads across the world's edge never reach the bars. One that covers the framebuffer lets
// the rasteriser cut them, in fewer draws.
TEST_F(BatchRenderTest, QuadsAcrossTheViewportsEdgeStayOutOfTheBars) {
    ASSERT_TRUE(eng::desktop::GLContext::getInstance().ensureOffscreen());
    auto* field = new QuadField();
    field->autorelease();
    field->texture = gradientTexture();
    field->quads = scatteredQuads();
    struct Case {
        const char* name;
        eng::Rect viewport;
        int width, height;  // the framebuffer's
        bool told;          // its size passed to beginFrame
    };
    const Case cases[] = {
        {"bars left and right", eng::Rect(16, 0, 64, 64), 96, 64, true},
        {"bars all round", eng::Rect(16, 16, 64, 64), 96, 96, true},
        {"bars, the framebuffer's size not told", eng::Rect(16, 0, 64, 64), 96, 64, false},
        {"covering", eng::Rect(0, 0, 64, 64), 64, 64, true},
    };
    unsigned barsDraws = 0, coveringDraws = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = c.width, height = c.height;
        eng::FrameBuffer target;
        ASSERT_TRUE(target.create(width, height));
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
        eng::Renderer& renderer = gametest::goldenRenderer();
        const eng::Rect& viewport = c.viewport;
        const bool covering = width == 64 && height == 64;
        renderer.beginFrame(viewport, eng::Size(64, 64), Color4B(0, 0, 0, 255), true,
                            c.told ? eng::Size(float(width), float(height)) : eng::Size());
        field->visit(renderer, eng::AffineTransform::IDENTITY, 0);
        renderer.endFrame();
        const unsigned draws = renderer.getLastFrameStats().glDraws;
        const eng::Image image = target.read();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (covering) {
            coveringDraws = draws;
            continue;
        }
        barsDraws = std::max(barsDraws, draws);
        // Rows from the top: the viewport's bottom-left origin flipped.
        const int x0 = int(viewport.origin.x), x1 = x0 + 64;
        const int top = height - int(viewport.origin.y) - 64, bottom = top + 64;
        int outside = 0, inside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool in = x >= x0 && x < x1 && y >= top && y < bottom;
                const bool drawn = gametest::pixelAt(image, x, y) != Color4B(0, 0, 0, 255);
                (in ? inside : outside) += drawn;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 64 * 64 / 2);
    }
    EXPECT_LT(coveringDraws, barsDraws);
}

TEST_F(BatchRenderTest, ShortAndMalformedTriangleListsKeepLaterTrianglesInPlace) {
    auto* field = new QuadField();
    field->autorelease();
    field->texture = gradientTexture();
    field->quads = scatteredQuads();
    field->quads.resize(30);
    field->how = Submit::OneBatch;
    const eng::Image expected = gametest::renderToImage(*field, 64, 64);

    // Seven indices are two triangles and a stray index: the stray one is dropped, not carried
    // into the next submission of the batch.
    class WithStray : public QuadField {
    public:
        void draw(eng::Renderer& renderer, const eng::AffineTransform& t, uint32_t flags) override {
            const eng::Vertex far[3] = {};
            const uint16_t stray[7] = {0, 1, 2, 0, 2, 1, 2};
            renderer.submitTriangles(texture, far, 3, stray, 7);
            QuadField::draw(renderer, t, flags);
        }
    };
    auto* stray = new WithStray();
    stray->autorelease();
    stray->texture = field->texture;
    stray->quads = field->quads;
    const eng::Image actual = gametest::renderToImage(*stray, 64, 64);
    ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
    EXPECT_TRUE(actual.pixels == expected.pixels);
}

namespace {
// Draws `content` into a render texture made in the middle of the frame, after the frame's own
// batch of the same picture went out (making the target binds a texture of its own).
class FreshTargetPainter : public eng::Node {
public:
    eng::Node* content = nullptr;
    eng::RenderTexture* made = nullptr;
    void draw(eng::Renderer& renderer, const eng::AffineTransform&, uint32_t) override {
        renderer.flush();
        made = eng::RenderTexture::create(16, 16);
        made->retain();
        made->render(*content);
    }
};
}  // namespace

TEST_F(BatchRenderTest, TextureCacheHoldsAcrossARenderTargetMadeMidFrame) {
    ASSERT_TRUE(eng::desktop::GLContext::getInstance().ensureOffscreen());
    auto* root = eng::Node::create();
    auto* before = eng::Sprite::create("quad.png");
    before->setPosition(8, 8);
    root->addChild(before);
    auto* inTarget = eng::Sprite::create("quad.png");
    inTarget->setPosition(8, 8);
    auto* painter = new FreshTargetPainter();
    painter->autorelease();
    painter->content = inTarget;
    root->addChild(painter);
    auto* after = eng::Sprite::create("quad.png");
    after->setPosition(24, 8);
    root->addChild(after);
    const eng::Image frame = gametest::renderToImage(*root, 32, 16);
    ASSERT_NE(painter->made, nullptr);
    const eng::Image picture = painter->made->newImage();
    painter->made->release();

    // quad.png: red top-left, green top-right, white bottom-right.
    for (const eng::Image* image : {&frame, &picture}) {
        EXPECT_EQ(pixelAt(*image, 2, 2), Color4B(255, 0, 0, 255));
        EXPECT_EQ(pixelAt(*image, 13, 2), Color4B(0, 255, 0, 255));
        EXPECT_EQ(pixelAt(*image, 13, 13), Color4B(255, 255, 255, 255));
    }
    EXPECT_EQ(pixelAt(frame, 18, 2), Color4B(255, 0, 0, 255));
}

// A clipping panel over sprites across each of its edges, between two sprites outside it: the
// pixels are those of everything drawn unclipped, cut to the panel's whole pixels, and the clip
// costs no batch, unless a turned sprite needs the scissor: then the scissored part is a batch.
TEST_F(BatchRenderTest, ClippedSpritesShowWhatTheScissorWouldInOneBatch) {
    auto quadAt = [](float x, float y) {
        auto* sprite = eng::Sprite::create("quad.png");  // 16 x 16, opaque
        sprite->setPosition(x, y);
        return sprite;
    };
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "with a turned sprite" : "cut sprites only");
        auto* root = eng::Node::create();
        root->addChild(quadAt(3, 60));  // image x 0..11, rows 0..12
        // Pixels x 10..48, y 7..49 (world units are pixels here): image rows 15..57.
        auto* panel = eng::ClippingRectangleNode::create(eng::Rect(10.4f, 6.6f, 37.3f, 42.6f));
        root->addChild(panel);
        root->addChild(quadAt(57, 57));  // image x 49..64, rows 0..15
        struct Placed {
            float x, y, scaleX, scaleY, rotation;
            bool flipX, flipY;
        } placed[] = {
            {12, 30, 1.7f, 1.7f, 0, false, false},  // across the left edge, scaled
            {46, 20, 1, 1, 0, true, false},         // the right edge, flipped
            {30, 8, 1.25f, 1, 0, false, true},      // the bottom
            {30, 48, 1.3f, 0.8f, 0, false, false},  // the top
            {30, 30, 1, 1, 0, false, false},        // inside
            {57, 4, 1, 1, 0, false, false},         // outside
            {46, 46, 1, 1, turned ? 30.f : 0, false, false},
        };
        for (const Placed& p : placed) {
            eng::Sprite* sprite = quadAt(p.x, p.y);
            sprite->setScale(p.scaleX, p.scaleY);
            sprite->setRotation(p.rotation);
            sprite->setFlippedX(p.flipX);
            sprite->setFlippedY(p.flipY);
            panel->addChild(sprite);
        }
        panel->setClippingEnabled(false);
        eng::Image expected = gametest::renderToImage(*root, 64, 64);
        ASSERT_FALSE(expected.empty());
        auto shown = [](int x, int row) {
            return (x >= 10 && x < 48 && row >= 15 && row < 57) || (x < 11 && row < 12) ||
                   (x >= 49 && row < 15);
        };
        for (int row = 0; row < 64; ++row)
            for (int x = 0; x < 64; ++x)
                if (!shown(x, row)) {
                    uint8_t* p = expected.pixel(x, row);
                    p[0] = p[1] = p[2] = 0;
                    p[3] = 255;
                }
        panel->setClippingEnabled(true);
        const eng::Image actual = gametest::renderToImage(*root, 64, 64);
        ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
        int worst = 0;
        for (size_t i = 0; i < actual.pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(actual.pixels[i]) - int(expected.pixels[i])));
        // A cut corner's texture coordinates are the same function of position, up to rounding.
        EXPECT_LE(worst, 1);
        EXPECT_EQ(gametest::goldenRenderer().getLastFrameStats().drawCalls, turned ? 3u : 1u);
    }
}

namespace {
// Translucent quads of plain textures ('A' to 'F', one colour each) placed in a 40 x 40 world.
struct Placed {
    char texture;
    float x, y, size;
    bool asTriangles = false;
};

class PlacedQuads : public eng::Node {
public:
    std::vector<Placed> placed;
    std::vector<eng::Texture2D*> textures;
    bool flushEach = false;

    void draw(eng::Renderer& renderer, const eng::AffineTransform&, uint32_t) override {
        static const uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
        for (const Placed& p : placed) {
            Quad q;
            q.bl.x = p.x, q.bl.y = p.y, q.br.x = p.x + p.size, q.br.y = p.y;
            q.tl.x = p.x, q.tl.y = p.y + p.size, q.tr.x = p.x + p.size, q.tr.y = p.y + p.size;
            for (eng::Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr})
                v->color = eng::Renderer::quadColor(eng::Color3B{255, 255, 255}, 170);
            eng::Texture2D* texture = textures[size_t(p.texture - 'A')];
            if (p.asTriangles)
                renderer.submitTriangles(texture, &q.bl, 4, kIndices, 6);
            else
                renderer.submitQuad(texture, q);
            if (flushEach)
                renderer.flush();
        }
    }
};
}  // namespace

// A submission joins an earlier batch of its texture only when nothing submitted since comes
// near it, so the picture is always that of drawing each quad in turn; the batches show how
// many draws that took.
TEST_F(BatchRenderTest, ATextureComingBackJoinsItsEarlierBatchUnlessSomethingBetweenIsNear) {
    std::vector<eng::Texture2D*> textures;
    const uint8_t colours[6][4] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                   {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    for (const auto& colour : colours)
        textures.push_back(eng::Texture2D::createWithRGBA(colour, 1, 1, true));
    struct Case {
        const char* name;
        std::vector<Placed> placed;
        unsigned batches;
    } cases[] = {
        {"back after another texture elsewhere", {{'A', 0, 0, 10}, {'B', 20, 0, 10}, {'A', 0, 20, 10}}, 2},
        {"another texture over its spot in between",
         {{'A', 0, 0, 10}, {'B', 5, 25, 10}, {'A', 0, 20, 10}},
         3},
        {"another texture only touching it in between",
         {{'A', 0, 0, 10}, {'B', 10, 20, 10}, {'A', 0, 20, 10}},
         3},
        {"over its spot two batches back",
         {{'A', 0, 0, 10}, {'B', 5, 25, 10}, {'C', 25, 25, 10}, {'A', 0, 20, 10}},
         4},
        {"joined, then covered by what comes after",
         {{'A', 0, 0, 10}, {'B', 20, 0, 10}, {'A', 0, 20, 10}, {'B', 5, 25, 10}, {'A', 12, 28, 10}},
         3},
        {"back after four other textures",
         {{'A', 0, 0, 8},
          {'B', 10, 0, 8},
          {'C', 20, 0, 8},
          {'D', 30, 0, 8},
          {'E', 0, 10, 8},
          {'A', 10, 10, 8}},
         5},
        {"back after more textures than are kept aside",
         {{'A', 0, 0, 8},
          {'B', 10, 0, 8},
          {'C', 20, 0, 8},
          {'D', 30, 0, 8},
          {'E', 0, 10, 8},
          {'F', 10, 10, 8},
          {'A', 20, 10, 8}},
         7},
        {"triangles joining quads", {{'A', 0, 0, 10}, {'B', 20, 0, 10}, {'A', 0, 20, 10, true}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* field = new PlacedQuads();
        field->autorelease();
        field->textures = textures;
        field->placed = c.placed;
        field->flushEach = true;
        const eng::Image expected = gametest::renderToImage(*field, 40, 40);
        ASSERT_FALSE(expected.empty());
        field->flushEach = false;
        const eng::Image actual = gametest::renderToImage(*field, 40, 40);
        ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
        EXPECT_TRUE(actual.pixels == expected.pixels);
        EXPECT_EQ(gametest::goldenRenderer().getLastFrameStats().drawCalls, c.batches);
    }
}
