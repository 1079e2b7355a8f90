// A lost GL context: every texture, shader, buffer and render target is made again, and the
// next picture is the one the old context would have drawn.
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/desktop/GLContext.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GL.h"
#include "engine/render/GLObjects.h"
#include "engine/render/Texture2D.h"
#include "tests/render/RenderFixture.h"

namespace fs = std::filesystem;
using eng::Color4B;

namespace {

// The context goes and a new one comes, whose first names are taken by red textures and
// stray buffers: anything still drawn through an old name shows up red or not at all.
void loseContext() {
    std::string error;
    ASSERT_TRUE(eng::desktop::GLContext::getInstance().replaceContext(&error)) << error;
    std::vector<GLuint> names(64);
    glGenTextures(GLsizei(names.size()), names.data());
    const uint8_t red[4] = {255, 0, 0, 255};
    for (GLuint name : names) {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    GLuint buffers[8];
    glGenBuffers(8, buffers);
    GLuint framebuffers[4];
    glGenFramebuffers(4, framebuffers);
}

bool samePixels(const eng::Image& a, const eng::Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

bool allTransparent(const eng::Image& image) {
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 0)
            return false;
    return !image.empty();
}

class ContextLossTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(eng::desktop::GLContext::getInstance().ensureOffscreen());
        eng::logging::setCapture([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        eng::logging::setCapture(nullptr);
        RenderTest::TearDown();
    }

    // Something of every kind the engine draws with: file textures (plain and atlas frames),
    // a label's kept pixels, a nine-slice, stencil clipping and a render target.
    eng::Node* makeScene() {
        auto* root = eng::Node::create();
        auto* quad = eng::Sprite::create("quad.png");
        quad->setPosition(8, 8);
        root->addChild(quad);
        auto* nine = eng::Scale9Sprite::create("nine.png");
        nine->setContentSize(eng::Size(40, 24));
        nine->setPosition(44, 16);
        root->addChild(nine);
        auto* clip = eng::ClippingNode::create(eng::Sprite::create("disc.png"));
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(80, 16);
        auto* fill = eng::LayerColor::create(Color4B(40, 200, 90, 255), 32, 32);
        fill->setPosition(-16, -16);
        clip->addChild(fill);
        root->addChild(clip);
        auto* label = eng::Label::createWithSystemFont("Ag 9", "sans", 20);
        label->setPosition(30, 48);
        root->addChild(label);
        target = eng::RenderTexture::create(32, 32);
        auto* painted = eng::Sprite::create("quad.png");
        painted->setPosition(16, 16);
        painted->setScale(2);
        target->render(*painted);
        target->setPosition(80, 48);
        root->addChild(target);
        return root;
    }

    eng::RenderTexture* target = nullptr;
    std::vector<std::string> logs;
};

TEST_F(ContextLossTest, ThePictureAfterTheRebuildIsThePictureBefore) {
    eng::Node* root = makeScene();
    const eng::Image before = gametest::renderToImage(*root, 96, 64);
    const eng::Image targetBefore = target->newImage();

    eng::GLObjects::saveContents();  // the pause, with the old context still there
    loseContext();
    const eng::GLRebuildStats stats = eng::GLObjects::rebuildAfterContextLoss();
    EXPECT_GE(stats.decodedFiles, 3u);  // quad, nine, disc
    EXPECT_EQ(stats.failedFiles, 0u);
    EXPECT_GE(stats.otherObjects, 2u);  // the render target and the renderer

    const eng::Image after = gametest::renderToImage(*root, 96, 64);
    EXPECT_TRUE(samePixels(before, after));
    EXPECT_TRUE(samePixels(targetBefore, target->newImage()));
    // And the rebuilt objects go on working: drawing into the target again.
    target->render(*eng::LayerColor::create(Color4B(0, 0, 255, 255), 32, 32));
    EXPECT_EQ(gametest::pixelAt(target->newImage(), 5, 5), Color4B(0, 0, 255, 255));
}

TEST_F(ContextLossTest, ALossWithNothingSavedBringsRenderTargetsBackTransparent) {
    eng::Node* root = makeScene();
    const eng::Image before = gametest::renderToImage(*root, 96, 64);
    loseContext();
    eng::GLObjects::rebuildAfterContextLoss();
    EXPECT_TRUE(allTransparent(target->newImage()));
    // Everything else is as before: the target's corner of the picture is the only change.
    const eng::Image after = gametest::renderToImage(*root, 96, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            if (!(x >= 64 && y < 32)) {
                ASSERT_EQ(gametest::pixelAt(after, x, y), gametest::pixelAt(before, x, y)) << x << "," << y;
            }
        }
    }
    // A copy saved at a pause is dropped once the target is drawn into again.
    eng::GLObjects::saveContents();
    target->render(*eng::LayerColor::create(Color4B(0, 255, 0, 255), 32, 32));
    loseContext();
    eng::GLObjects::rebuildAfterContextLoss();
    EXPECT_TRUE(allTransparent(target->newImage()));
}

TEST_F(ContextLossTest, ATextureWhoseFileWentAwayComesBackTransparentWithALogLine) {
    const fs::path root = fs::path(GAME_BINARY_DIR) / "context-loss-assets";
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy_file(GAME_TEST_DATA_DIR "/render/quad.png", root / "gone.png");
    fs::copy_file(GAME_TEST_DATA_DIR "/render/quad.png", root / "broken.png");
    eng::FileUtils::getInstance().setAssetRoot(root.string());
    auto* scene = eng::Node::create();
    for (const char* file : {"gone.png", "broken.png"}) {
        auto* sprite = eng::Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(scene->getChildrenCount() * 16 + 8.0f, 8);
        scene->addChild(sprite);
    }
    const eng::Image before = gametest::renderToImage(*scene, 32, 16, Color4B(0, 0, 0, 0));
    ASSERT_FALSE(allTransparent(before));
    fs::remove(root / "gone.png");
    std::ofstream(root / "broken.png") << "not a picture";
    loseContext();
    const eng::GLRebuildStats stats = eng::GLObjects::rebuildAfterContextLoss();
    EXPECT_EQ(stats.failedFiles, 2u);
    EXPECT_TRUE(allTransparent(gametest::renderToImage(*scene, 32, 16, Color4B(0, 0, 0, 0))));
    int lines = 0;
    for (const std::string& line : logs)
        lines += line.find("after a lost GL context") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 2);
}

TEST_F(ContextLossTest, ARegionChangedOnTheGPUIsStillThereAfterARebuild) {
    // Pixels that change in place (shared pages of text): the kept copy follows the GPU's.
    std::vector<uint8_t> blue(8 * 8 * 4);
    for (size_t i = 0; i < blue.size(); i += 4)
        blue[i + 2] = blue[i + 3] = 255;
    auto* texture = eng::Texture2D::createWithRGBA(blue.data(), 8, 8, true);
    auto* sprite = eng::Sprite::createWithTexture(texture);
    sprite->setPosition(4, 4);
    gametest::renderToImage(*sprite, 8, 8);  // on the GPU now
    std::vector<uint8_t> patch(4 * 2 * 4, 0);
    for (size_t i = 0; i < patch.size(); i += 4)
        patch[i + 1] = patch[i + 3] = 255;
    ASSERT_TRUE(texture->updateRegion(2, 5, 4, 2, patch.data()));
    const eng::Image before = gametest::renderToImage(*sprite, 8, 8);
    EXPECT_EQ(gametest::pixelAt(before, 3, 6), Color4B(0, 255, 0, 255));
    EXPECT_EQ(gametest::pixelAt(before, 3, 4), Color4B(0, 0, 255, 255));
    loseContext();
    eng::GLObjects::rebuildAfterContextLoss();
    EXPECT_TRUE(samePixels(before, gametest::renderToImage(*sprite, 8, 8)));
    // Outside the image, or a file's texture: refused.
    EXPECT_FALSE(texture->updateRegion(6, 6, 4, 2, patch.data()));
    auto* file = eng::Sprite::create("quad.png");
    gametest::renderToImage(*file, 16, 16);
    EXPECT_FALSE(file->getTexture()->updateRegion(0, 0, 4, 2, patch.data()));
}

TEST_F(ContextLossTest, FileTexturesDropTheirPixelsOnceUploadedOthersKeepThem) {
    auto* sprite = eng::Sprite::create("quad.png");
    auto* label = eng::Label::createWithSystemFont("kept", "sans", 16);
    auto* root = eng::Node::create();
    root->addChild(sprite);
    root->addChild(label);
    gametest::renderToImage(*root, 16, 16);
    EXPECT_FALSE(sprite->getTexture()->hasPixels());
    EXPECT_FALSE(sprite->getTexture()->getSourceFile().empty());
    auto* made = eng::Texture2D::createWithRGBA(std::vector<uint8_t>(16, 255).data(), 2, 2, true);
    made->getName();
    EXPECT_TRUE(made->hasPixels());
}

}  // namespace
