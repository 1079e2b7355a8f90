// The renderer warmed up on a worker the GL context is lent to: nothing drawn by it, and the
// renderer then draws exactly what one that never warmed up draws.
#include <gtest/gtest.h>

#include "engine/desktop/GLContext.h"
#include "engine/desktop/GLWarmUp.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "tests/render/RenderFixture.h"

namespace {

constexpr int kSize = 48;

// A filtered, rotated picture over a translucent rectangle: blending and sampling both show.
eng::Node* scene() {
    auto* root = eng::Node::create();
    auto* shade = eng::LayerColor::create(eng::Color4B(30, 90, 200, 160), 40, 30);
    shade->setPosition(4, 6);
    root->addChild(shade);
    auto* picture = eng::Sprite::create("quad.png");
    picture->setPosition(24, 24);
    picture->setRotation(20);
    picture->setScale(1.7f);
    root->addChild(picture);
    return root;
}

eng::Image draw(eng::Renderer& renderer, eng::Node& root) {
    renderer.beginFrame(eng::Rect(0, 0, kSize, kSize), eng::Size(kSize, kSize));
    root.visit(renderer, eng::AffineTransform::IDENTITY, 0);
    renderer.endFrame();
    return eng::readFramebufferPixels(0, 0, kSize, kSize);
}

}  // namespace

class WarmUpTest : public RenderTest {};

TEST_F(WarmUpTest, WarmUpOnAWorkerDrawsNothingAndTheFramesAfterItMatch) {
    ASSERT_TRUE(eng::desktop::GLContext::getInstance().ensureOffscreen());
    eng::FrameBuffer target;
    ASSERT_TRUE(target.create(kSize, kSize));
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    eng::Node* root = scene();

    eng::Renderer cold;
    const eng::Image expected = draw(cold, *root);
    ASSERT_FALSE(expected.empty());
    // The picture, the rectangle under it and the clear colour all show.
    EXPECT_EQ(gametest::pixelAt(expected, 1, 1), eng::Color4B(0, 0, 0, 255));
    EXPECT_NE(gametest::pixelAt(expected, 6, 24), gametest::pixelAt(expected, 1, 1));
    EXPECT_NE(gametest::pixelAt(expected, 24, 24), gametest::pixelAt(expected, 6, 24));

    eng::Renderer warmed;
    {
        eng::desktop::GLWarmUp warmUp(warmed, eng::Rect(0, 0, kSize, kSize));
        warmUp.join();
    }
    // The context is back on this thread, with the picture left as it was.
    EXPECT_TRUE(eng::readFramebufferPixels(0, 0, kSize, kSize).pixels == expected.pixels);
    EXPECT_TRUE(draw(warmed, *root).pixels == expected.pixels);
    // Twice in a row, as after a second run in one process: the shaders are made once.
    { eng::desktop::GLWarmUp again(warmed, eng::Rect(0, 0, kSize, kSize)); }
    EXPECT_TRUE(draw(warmed, *root).pixels == expected.pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
