/*
 * Builds one scene: a grid of tinted tiles drawn from a single generated texture, and a marker
 * sprite on top. The touch listener moves, spins and fades the marker through a captured pointer,
 * and the key listener ends the director on BACK. The design resolution is set first because the
 * layout below is in its units, and the scene is run last, once its nodes and listeners are in
 * place.
 */
#include "apps/DemoApp.h"

#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

namespace {

// A 64x64 bevelled tile drawn in code, so the demo needs no asset.
eng::Texture2D* makeTileTexture() {
    const int n = 64;
    std::vector<uint8_t> pixels(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance to the nearest side, so the outer four pixels form a white rim. Inside it
            // the grey falls along the diagonal, from 196 at (4, 4) to 141 at (59, 59), which
            // stays within a byte.
            int edge = std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
            uint8_t v = edge < 4 ? 255 : uint8_t(200 - (x + y) / 2);
            uint8_t* p = &pixels[size_t(y * n + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return eng::Texture2D::createWithRGBA(pixels.data(), n, n, true);
}

}  // namespace

bool DemoApp::applicationDidFinishLaunching() {
    auto& director = eng::Director::getInstance();
    eng::Size frame = director.getView().getFrameSize();
    // The height follows the window's own shape, so a 1080 by 1920 frame gives 720 by 1280 and
    // SHOW_ALL leaves no bars.
    director.getView().setDesignResolutionSize(720, 720 * frame.height / frame.width,
                                               eng::ResolutionPolicy::SHOW_ALL);
    eng::Size win = director.getWinSize();

    auto* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(24, 28, 48, 255)));
    eng::Texture2D* tile = makeTileTexture();
    const eng::Color3B colours[] = {
        {230, 60, 60}, {60, 200, 90}, {70, 120, 240}, {240, 200, 50}, {190, 80, 220}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 8; ++col) {
            auto* block = eng::Sprite::createWithTexture(tile);
            // A step of 3 per row and 1 per column, modulo 5, keeps tiles that share a side in
            // different colours.
            block->setColor(colours[(row * 3 + col) % 5]);
            block->setScale(78.f / 64.f);
            block->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
            // Eight columns of 78 take 624 of the 720 units, which leaves a margin of 48 on each
            // side.
            block->setPosition(float(col * 78) + (720.f - 8 * 78) / 2, float(row * 78 + 200));
            scene->addChild(block);
        }
    auto* finger = eng::Sprite::createWithTexture(tile);
    finger->setScale(0.6f);
    // The marker stays invisible until a touch raises its opacity.
    finger->setOpacity(0);
    finger->setPosition(win.width / 2, win.height / 2);
    scene->addChild(finger, 10);

    auto* touch = eng::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [finger](eng::Touch* t, eng::Event*) {
        finger->setPosition(t->getLocation());
        finger->setOpacity(200);
        finger->runAction(eng::RotateBy::create(0.3f, 90));
        return true;
    };
    touch->onTouchMoved = [finger](eng::Touch* t, eng::Event*) { finger->setPosition(t->getLocation()); };
    touch->onTouchEnded = [finger](eng::Touch*, eng::Event*) {
        finger->runAction(eng::FadeOut::create(0.25f));
    };
    // Copies the handler, so this must come after onTouchEnded is assigned.
    touch->onTouchCancelled = touch->onTouchEnded;
    eng::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touch, scene);

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::BACK) {
            eng::log("DemoApp: back key, quitting");
            eng::Director::getInstance().end();
        }
    };
    eng::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, scene);
    director.runWithScene(scene);
    return true;
}
