/*
 * Pins down touch delivery: which listener is asked first, who hears the rest of a touch, and what
 * happens when nodes, listeners or the scene change on the way. Tests hang listeners on nodes,
 * send events straight to the EventDispatcher or through the InputQueue, and compare the log in
 * `heard` with the expected order. A listener gets moves and the end only if its began callback
 * returned true. Nodes must belong to the running scene to hear touches, so set-up runs a frame
 * before a test adds any.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/nodes/Scene.h"

using eng::Director;
using eng::EventDispatcher;
using eng::EventListenerTouchOneByOne;
using eng::Node;
using eng::Touch;
using eng::Vec2;

namespace {

// A scene with helpers to add listening nodes and to record what each one heard.
class TouchDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance().reset();
        // Director and dispatcher are shared by the process, so listeners from earlier tests are
        // dropped before the dispatcher is attached.
        EventDispatcher::getInstance().removeAllEventListeners();
        EventDispatcher::getInstance().attachToDirector();
        scene = eng::Scene::create();
        Director::getInstance().runWithScene(scene);
        frame();
    }
    void TearDown() override {
        EventDispatcher::getInstance().removeAllEventListeners();
        Director::getInstance().reset();
    }
    void frame() { Director::getInstance().mainLoop(1.0f / 60); }

    // A listener on `node` that logs "<name>:<phase>" and claims when `claim` is true.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The lambdas outlive this call, so `name` and `claim` are copied. `this` is a bare
        // pointer, which is why TearDown() removes the listeners before the fixture goes away.
        l->onTouchBegan = [this, name, claim](Touch*, eng::Event*) {
            heard.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, eng::Event*) { heard.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, eng::Event*) { heard.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, eng::Event*) { heard.push_back(name + ":cancelled"); };
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // The returned pointer is borrowed: the node lives on through its parent, so a test that
    // detaches it must retain it first to go on using it.
    Node* child(Node* parent, int z = 0) {
        auto* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // One whole touch with id 1. A claiming listener logs three entries, a refusing one only
    // "began".
    void tap() {
        auto& d = EventDispatcher::getInstance();
        d.touchBegan(1, Vec2(10, 10));
        d.touchMoved(1, Vec2(12, 10));
        d.touchEnded(1, Vec2(12, 10));
    }

    eng::Scene* scene = nullptr;
    std::vector<std::string> heard;
};

using Log = std::vector<std::string>;

// Drawing order is bottom, middle, top, and touches ask in reverse. Top claims without swallowing,
// so middle is asked too; middle claims and swallows, so bottom is never asked. Both claimers then
// get the move and the end in that same order.
TEST_F(TouchDispatchTest, TopMostNodeIsAskedFirstAndSwallowingStopsTheRest) {
    Node* bottom = child(scene, 0);
    Node* top = child(scene, 5);
    Node* middle = child(bottom, 1);  // drawn after bottom, before top
    listen(bottom, "bottom", true, false);
    listen(top, "top", true, false);
    listen(middle, "middle", true, true);
    tap();
    EXPECT_EQ(heard,
              (Log{"top:began", "middle:began", "top:moved", "middle:moved", "top:ended", "middle:ended"}));
}

// A child with negative z is drawn before its parent and so is asked after it. Both refuse, which
// lets the touch reach both.
TEST_F(TouchDispatchTest, NegativeZChildIsBelowItsParent) {
    Node* parent = child(scene);
    Node* under = child(parent, -1);
    listen(parent, "parent", false, false);
    listen(under, "under", false, false);
    EventDispatcher::getInstance().touchBegan(1, Vec2());
    EXPECT_EQ(heard, (Log{"parent:began", "under:began"}));
}

TEST_F(TouchDispatchTest, RefusedTouchGoesOnAndTheRefuserHearsNoMore) {
    listen(child(scene, 0), "low", true, true);
    // The swallow flag has no effect here, because it counts only for a listener that claims the
    // touch.
    listen(child(scene, 1), "high", false, true);
    tap();
    EXPECT_EQ(heard, (Log{"high:began", "low:began", "low:moved", "low:ended"}));
}

TEST_F(TouchDispatchTest, CancelReachesClaimersInsteadOfEnd) {
    listen(child(scene), "a", true, false);
    auto& d = EventDispatcher::getInstance();
    d.touchBegan(1, Vec2());
    d.touchCancelled(1);
    d.touchEnded(1, Vec2());  // the touch is over: nothing more
    EXPECT_EQ(heard, (Log{"a:began", "a:cancelled"}));
    EXPECT_FALSE(d.hasActiveTouch());
}

TEST_F(TouchDispatchTest, HiddenAncestorsDisabledListenersAndNodesOffTheSceneHearNothing) {
    Node* hiddenParent = child(scene);
    listen(child(hiddenParent), "hidden", true, false);
    // The child's own visible flag is untouched; the hidden parent alone keeps it from hearing.
    hiddenParent->setVisible(false);
    listen(child(scene), "disabled", true, false)->setEnabled(false);
    auto* orphan = Node::create();
    // The extra references keep these two nodes alive outside the scene, so the silence comes from
    // where they are, not from their destruction. The releases at the end balance them.
    orphan->retain();
    listen(orphan, "orphan", true, false);
    auto* detached = child(scene);
    detached->retain();
    listen(detached, "detached", true, false);
    detached->removeFromParent();
    tap();
    EXPECT_TRUE(heard.empty());
    // The listener was not added again, so visibility is judged when a touch begins, not when the
    // listener is registered.
    hiddenParent->setVisible(true);
    tap();
    EXPECT_EQ(heard.front(), "hidden:began");
    orphan->release();
    detached->release();
}

// While touch 1 is active, id 2 is ignored in all its phases, and its end doesn't finish touch 1.
TEST_F(TouchDispatchTest, OnlyOneTouchAtATime) {
    listen(child(scene), "a", true, false);
    auto& d = EventDispatcher::getInstance();
    d.touchBegan(1, Vec2());
    d.touchBegan(2, Vec2());
    d.touchMoved(2, Vec2(5, 5));
    d.touchEnded(2, Vec2(5, 5));
    d.touchEnded(1, Vec2());
    EXPECT_EQ(heard, (Log{"a:began", "a:ended"}));
}

TEST_F(TouchDispatchTest, ListenerRemovedDuringDeliveryIsNotCalledAgain) {
    Node* low = child(scene, 0);
    auto* lowListener = listen(low, "low", true, false);
    auto* high = EventListenerTouchOneByOne::create();
    // Runs while the dispatcher is still delivering this touch. It returns false, so "low" would
    // be asked next if its removal didn't count at once.
    high->onTouchBegan = [&](Touch*, eng::Event*) {
        heard.push_back("high:began");
        EventDispatcher::getInstance().removeEventListener(lowListener);
        return false;
    };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(high, child(scene, 1));
    tap();
    EXPECT_EQ(heard, (Log{"high:began"}));
}

TEST_F(TouchDispatchTest, DestroyedNodeTakesItsListenerAlong) {
    auto& d = EventDispatcher::getInstance();
    Node* n = child(scene);
    listen(n, "gone", true, false);
    size_t before = d.listenerCount();
    n->removeFromParent();
    // Leaving the parent drops only the parent's reference. The pool still holds the one from
    // create(), so clearing it is what destroys the node here, and its listener with it.
    eng::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(d.listenerCount(), before - 1);
    tap();
    EXPECT_TRUE(heard.empty());
}

TEST_F(TouchDispatchTest, SceneReplacedFromATouchHandler) {
    auto* next = eng::Scene::create();
    listen(next, "next", true, false);
    auto* l = listen(child(scene), "old", true, false);
    l->onTouchBegan = [&](Touch*, eng::Event*) {
        heard.push_back("old:began");
        Director::getInstance().replaceScene(next);
        return true;
    };
    auto& queue = eng::InputQueue::getInstance();
    // With the pump set, mainLoop() delivers queued events, so each push takes effect in the next
    // frame().
    Director::getInstance().setInputPump([&] { queue.dispatchAll(); });
    queue.push({eng::InputEvent::Type::TouchDown, 1, Vec2(1, 1)});
    frame();  // the handler asks for the new scene; the old one still runs this frame
    EXPECT_EQ(Director::getInstance().getRunningScene(), scene);
    queue.push({eng::InputEvent::Type::TouchUp, 1, Vec2(1, 1)});
    frame();  // the new scene takes over first: the old touch is dropped, its end goes nowhere
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
    // A new touch id begins on the new scene, whose listener hears it. No end is pushed for it, so
    // the log stops at "next:began".
    queue.push({eng::InputEvent::Type::TouchDown, 2, Vec2(1, 1)});
    frame();
    EXPECT_EQ(heard, (Log{"old:began", "next:began"}));
    // The Director is shared, so the pump is taken out before later tests run frames.
    Director::getInstance().setInputPump(nullptr);
}

TEST_F(TouchDispatchTest, QueueMergesMovesAndCapsAFlood) {
    auto& queue = eng::InputQueue::getInstance();
    queue.clear();
    queue.push({eng::InputEvent::Type::TouchDown, 1, Vec2()});
    for (int i = 0; i < 100; ++i)
        queue.push({eng::InputEvent::Type::TouchMove, 1, Vec2(float(i), 0)});
    // One down and one merged move remain: consecutive moves of the same touch collapse into a
    // single event.
    EXPECT_EQ(queue.size(), 2u);
    // Ups and downs alternate because they don't merge, so twice the limit is really pushed and
    // only the cap holds the size down.
    for (size_t i = 0; i < 2 * eng::InputQueue::kMaxEvents; ++i)
        queue.push({i % 2 ? eng::InputEvent::Type::TouchDown : eng::InputEvent::Type::TouchUp, 1, Vec2()});
    EXPECT_EQ(queue.size(), eng::InputQueue::kMaxEvents);
    queue.clear();
}

TEST_F(TouchDispatchTest, EscapeIsTheBackKey) {
    std::vector<eng::KeyCode> keys;
    auto* l = eng::EventListenerKeyboard::create();
    l->onKeyPressed = [&](eng::KeyCode k, eng::Event*) { keys.push_back(k); };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(l, child(scene));
    EventDispatcher::getInstance().keyPressed(eng::KeyCode::ESCAPE);
    ASSERT_EQ(keys.size(), 1u);
    // A handler needs to test for BACK alone, since ESCAPE reaches it as the same code. The number
    // is checked as well, so reordering the enum would show up here.
    EXPECT_EQ(keys[0], eng::KeyCode::BACK);
    EXPECT_EQ(int(keys[0]), 6);
}

}  // namespace
