#pragma once

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

// A running scene and exact 1/60 s frames.
class FrameFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        director().reset();
        director().runWithScene(eng::Scene::create());
        step();  // the scene takes over at the start of this frame
        ASSERT_NE(director().getRunningScene(), nullptr);
    }
    void TearDown() override { director().reset(); }

    static eng::Director& director() { return eng::Director::getInstance(); }
    eng::Scene* scene() const { return director().getRunningScene(); }
    uint64_t frame() const { return director().getTotalFrames(); }
    void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            director().mainLoop(dt);
    }
};
