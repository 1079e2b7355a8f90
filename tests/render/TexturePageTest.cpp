// Pictures on a shared page: drawn as their own textures would be, in one batch, packed only
// where they fit, and back after a lost GL context.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/desktop/GLContext.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLObjects.h"
#include "engine/render/Renderer.h"
#include "engine/render/TexturePage.h"
#include "tests/render/RenderFixture.h"

namespace fs = std::filesystem;
using eng::Color4B;

namespace {

// The position in this list sets where turns() puts a picture, how it is scaled and how far it is
// turned.
const std::vector<std::string> kPictures = {"quad.png", "disc.png", "nine.png", "red.jpg"};

// Quads of one picture handed over together, and as indexed triangles (particles, meshes).
class Several : public eng::Node {
public:
    // The node's transform is ignored: the coordinates below go to the renderer as they are. The
    // disc is looked up at each draw, so the same code uses its own texture or its place on a
    // page, whichever the cache holds.
    void draw(eng::Renderer& renderer, const eng::AffineTransform&, uint32_t) override {
        eng::Texture2D* picture = eng::TextureCache::getInstance().addImage("disc.png");
        eng::Quad quads[3];
        for (int i = 0; i < 3; ++i) {
            // Left edges fall at 3.5, 34.5 and 65.5 with widths 13, 18 and 23, so the last quad
            // ends at x 88.5 and y 63.25, just inside the 100 x 64 target.
            const float x = 3.5f + float(i) * 31.0f, y = 40.25f, w = 13.0f + float(i) * 5.0f;
            eng::Quad& q = quads[i];
            q.bl = {x, y, Color4B(255, 255, 255, 255), 0, 1};
            q.br = {x + w, y + 1.5f, Color4B(200, 200, 200, 200), 1, 1};
            q.tl = {x - 1.0f, y + w, Color4B(255, 255, 255, 255), 0, 0};
            q.tr = {x + w, y + w, Color4B(120, 120, 120, 120), 1, 0};
        }
        renderer.submitQuads(picture, quads, 3);
        // Two triangles sharing the edge 1-2. The call below reads the quad as four vertices in a
        // row from bl, so it relies on Quad holding them without gaps.
        static const uint16_t kIndices[] = {0, 1, 2, 2, 1, 3};
        // A copy of the middle quad, 30 lower: its top goes from 58.25 to 28.25, clear of the
        // first one, which starts at 40.25.
        eng::Quad moved = quads[1];
        for (eng::Vertex* v : {&moved.bl, &moved.br, &moved.tl, &moved.tr})
            v->y -= 30.0f;
        renderer.submitTriangles(picture, &moved.bl, 4, kIndices, 6);
    }
};

// Each picture twice in turn, scaled, turned and off the pixel grid, so that filtering reaches
// every edge of every picture, and the edges of the target.
eng::Node* turns() {
    auto* root = eng::Node::create();
    const float scales[] = {1.0f, 0.55f, 1.7f, 2.3f};
    for (int round = 0; round < 2; ++round) {
        // Going through the whole list in each round means that no two sprites in a row share a
        // picture, which is what breaks the batches when each has its own texture.
        for (size_t i = 0; i < kPictures.size(); ++i) {
            auto* sprite = eng::Sprite::create(kPictures[i]);
            sprite->setPosition(6.3f + float(i) * 23.0f + float(round) * 9.0f, 14.6f + float(round) * 30.0f);
            // The second round takes the next scale along: quad.png is drawn at 1.0, then 0.55,
            // and red.jpg at 2.3, then 1.0.
            sprite->setScale(scales[(i + round) % 4]);
            sprite->setRotation(round ? 17.0f * float(i) : 0.0f);
            root->addChild(sprite);
        }
    }
    auto* several = new Several();  // on top
    several->autorelease();
    root->addChild(several);
    return root;
}

class TexturePageTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        eng::logging::setCapture([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // The capture holds this fixture's pointer, so it must be gone before the fixture is
        // destroyed.
        eng::logging::setCapture(nullptr);
        RenderTest::TearDown();
        // The cache outlives the test; a page left in it would carry over into the next one.
        eng::TextureCache::getInstance().forgetSharedPages();
    }
    std::vector<std::string> logs;
};

}  // namespace

TEST_F(TexturePageTest, PicturesOnAPageDrawTheirOwnPixelsInOneBatch) {
    auto& cache = eng::TextureCache::getInstance();
    const eng::Image alone = gametest::renderToImage(*turns(), 100, 64);
    // A loose bound: eight sprites and the discs on top make nine runs of one texture.
    EXPECT_GE(gametest::goldenRenderer().getLastFrameStats().drawCalls, 6u);  // the pictures take turns

    // The reference image is drawn by now, so the separate textures can go. The scene is built
    // again after sharing, as the first one's sprites were made before there was a page.
    cache.removeAllTextures();
    cache.sharePage(kPictures);
    eng::Node* shared = turns();
    eng::Texture2D* page = cache.addImage("quad.png")->getPage();
    ASSERT_NE(page, nullptr);
    for (const std::string& picture : kPictures)
        EXPECT_EQ(cache.addImage(picture)->getPage(), page) << picture;
    const eng::Image onPage = gametest::renderToImage(*shared, 100, 64);
    EXPECT_EQ(gametest::goldenRenderer().getLastFrameStats().drawCalls, 1u);
    ASSERT_EQ(alone.pixels.size(), onPage.pixels.size());
    int differing = 0, worst = 0;
    for (size_t i = 0; i < alone.pixels.size(); ++i) {
        const int d = std::abs(int(alone.pixels[i]) - int(onPage.pixels[i]));
        differing += d != 0;
        worst = std::max(worst, d);
    }
    // No tolerance: a single channel off by one fails. The count is there for the failure message.
    EXPECT_EQ(worst, 0) << differing << " channels differ";
}

TEST_F(TexturePageTest, OnlyPicturesThatFitArePlacedAndNeverOneAlone) {
    auto picture = [](int w, int h) {
        eng::TexturePage::Picture p;
        p.path = std::to_string(w) + "x" + std::to_string(h);
        p.image.width = w, p.image.height = h, p.image.premultiplied = true;
        p.image.pixels.assign(size_t(w) * h * 4, 200);
        return p;
    };
    struct Case {
        const char* what;
        int width, maxHeight;
        std::vector<std::pair<int, int>> sizes;
        std::vector<bool> placed;
    };
    // Border on both sides of a picture, so one of width w takes w + b. In the cases below, 64 - b
    // + 1 therefore needs 65 of 64 and is left out while the later 30 x 10 still goes in; a height
    // of 40 + 2 * b holds two rows of 20 and not a third. In the last case 80 is too wide, and the
    // 20 x 20 left alone is not placed either.
    const int b = 2 * eng::TexturePage::kBorder;
    const std::vector<Case> cases = {
        {"two side by side", 40 + 2 * b, 20 + b, {{20, 20}, {20, 20}}, {true, true}},
        {"one too wide with its border", 64, 64, {{20, 20}, {64 - b + 1, 4}, {30, 10}}, {true, false, true}},
        {"a second row, the third past the height",
         30 + b,
         40 + 2 * b,
         {{30, 20}, {30, 20}, {30, 20}},
         {true, true, false}},
        {"a page of one is no page", 64, 64, {{20, 20}, {80, 8}}, {false, false}},
    };
    for (const Case& c : cases) {
        std::vector<eng::TexturePage::Picture> pictures;
        for (auto [w, h] : c.sizes)
            pictures.push_back(picture(w, h));
        // One result per picture in the same order, null where it was not placed. Two pictures of
        // equal size have equal paths here, so results are matched by index.
        const std::vector<eng::Texture2D*> placed = eng::TexturePage::pack(pictures, c.width, c.maxHeight);
        ASSERT_EQ(placed.size(), c.sizes.size()) << c.what;
        eng::Texture2D* page = nullptr;
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i] != nullptr, bool(c.placed[i])) << c.what << ", picture " << i;
            if (!placed[i])
                continue;
            // A placed picture reports its own size, without the border.
            EXPECT_EQ(placed[i]->getPixelsWide(), c.sizes[i].first) << c.what;
            EXPECT_EQ(placed[i]->getPixelsHigh(), c.sizes[i].second) << c.what;
            // The first placed picture's page is the one the rest are compared with.
            page = page ? page : placed[i]->getPage();
            EXPECT_EQ(placed[i]->getPage(), page) << c.what;
            ASSERT_NE(page, nullptr) << c.what;
            EXPECT_LE(page->getPixelsHigh(), c.maxHeight) << c.what;
        }
    }
}

TEST_F(TexturePageTest, APageComesBackAfterALostContextWithoutThePictureWhoseFileWentAway) {
    // Sharing comes before the first render here, so the context has to be made explicitly.
    ASSERT_TRUE(eng::desktop::GLContext::getInstance().ensureOffscreen());
    const fs::path root = fs::path(GAME_BINARY_DIR) / "texture-page-assets";
    fs::remove_all(root);
    fs::create_directories(root);
    // The test works on copies because it overwrites one of them further down.
    for (const std::string& picture : kPictures)
        fs::copy_file(fs::path(GAME_TEST_DATA_DIR "/render") / picture, root / picture);
    eng::FileUtils::getInstance().setAssetRoot(root.string());
    eng::TextureCache::getInstance().sharePage(kPictures);
    eng::Node* scene = turns();
    const eng::Image before = gametest::renderToImage(*scene, 100, 64);

    eng::GLObjects::saveContents();
    std::string error;
    ASSERT_TRUE(eng::desktop::GLContext::getInstance().replaceContext(&error)) << error;
    eng::GLObjects::rebuildAfterContextLoss();
    EXPECT_EQ(gametest::renderToImage(*scene, 100, 64).pixels, before.pixels);

    // The same page with one file gone: the others come back, that one is transparent.
    eng::Texture2D* red = eng::TextureCache::getInstance().addImage("red.jpg");
    auto show = [scene, red](bool redOnes) {
        for (eng::Node* node : scene->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(node);
            // Several is not a Sprite, so the cast gives null and it counts among the others.
            node->setVisible((sprite && sprite->getTexture() == red) == redOnes);
        }
    };
    show(false);
    const eng::Image othersBefore = gametest::renderToImage(*scene, 100, 64);
    // The file still exists but no longer decodes. The temporary stream closes at the end of this
    // statement, so the text is on disk before the rebuild reads it.
    std::ofstream(root / "red.jpg") << "not a picture";
    ASSERT_TRUE(eng::desktop::GLContext::getInstance().replaceContext(&error)) << error;
    // Cleared here so that the count below covers the rebuild alone.
    logs.clear();
    const eng::GLRebuildStats stats = eng::GLObjects::rebuildAfterContextLoss();
    EXPECT_EQ(stats.failedFiles, 1u);
    int lines = 0;
    for (const std::string& line : logs)
        lines += line.find("red.jpg") != std::string::npos ? 1 : 0;
    // One line for the file, although two sprites show it.
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(gametest::renderToImage(*scene, 100, 64).pixels, othersBefore.pixels);
    show(true);
    // On a fully transparent background, any alpha above zero must come from the red sprites; the
    // loop reads every fourth byte from index 3, the alpha.
    const eng::Image redOnly = gametest::renderToImage(*scene, 100, 64, Color4B(0, 0, 0, 0));
    bool anyPainted = false;
    for (size_t i = 3; i < redOnly.pixels.size(); i += 4)
        anyPainted = anyPainted || redOnly.pixels[i] != 0;
    EXPECT_FALSE(anyPainted);
}
