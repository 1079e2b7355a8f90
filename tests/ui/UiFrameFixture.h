#pragma once

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/nodes/Scene.h"

// A running scene, exact 1/60 s frames, and touches that reach listeners the way the desktop
// delivers them: queued, then dispatched at the next frame's input step.
class UiFrameFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        eng::EventDispatcher::getInstance().removeAllEventListeners();
        eng::EventDispatcher::getInstance().dropActiveTouch();
        eng::InputQueue::getInstance().clear();
        director().reset();
        eng::EventDispatcher::getInstance().attachToDirector();
        director().setInputPump([] { eng::InputQueue::getInstance().dispatchAll(); });
        director().runWithScene(eng::Scene::create());
        step();
        ASSERT_NE(scene(), nullptr);
    }

    void TearDown() override {
        director().reset();
        director().setInputPump({});
        eng::EventDispatcher::getInstance().removeAllEventListeners();
        eng::EventDispatcher::getInstance().dropActiveTouch();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }
    static eng::Scene* scene() { return director().getRunningScene(); }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            director().mainLoop(kFrame);
        }
    }

    // Each queues one touch phase and runs the frame that delivers it.
    static void press(const eng::Vec2& at) { send(eng::InputEvent::Type::TouchDown, at); }
    static void move(const eng::Vec2& to) { send(eng::InputEvent::Type::TouchMove, to); }
    static void release(const eng::Vec2& at) { send(eng::InputEvent::Type::TouchUp, at); }
    static void cancel() { send(eng::InputEvent::Type::TouchCancel, {}); }
    // Press and release in consecutive frames.
    static void tap(const eng::Vec2& at) {
        press(at);
        release(at);
    }

private:
    static void send(eng::InputEvent::Type type, const eng::Vec2& at) {
        eng::InputEvent event;
        event.type = type;
        event.touchId = 0;
        event.location = at;
        eng::InputQueue::getInstance().push(event);
        step();
    }
};
