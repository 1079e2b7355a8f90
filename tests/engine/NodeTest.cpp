/*
 * Tests the node tree: child order and lookup, enter and exit hooks, when removed nodes are freed,
 * transforms, cascades and visibility. Where hooks or freeing matter, nodes are hung under the
 * running scene and frames are stepped by hand; several other tests use detached trees and need no
 * frame. Life-cycle order is read from a string log that traced nodes write as the engine calls
 * them. The tests don't own what create() returns: a node has to gain a parent, or be used before
 * the frame in progress ends.
 */
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"
#include "tests/engine/FrameFixture.h"

using namespace eng;

namespace {

class NodeTree : public FrameFixture {};

// Records its life-cycle calls into a shared log.
class TracedNode : public Node {
public:
    // The log and the flag are borrowed, and are written to as late as cleanup and the destructor.
    // TearDown runs after the test's locals are gone, so a test has to get the node out of the
    // running scene, and see it freed if it passed a flag, before it returns.
    static TracedNode* create(std::string name, std::vector<std::string>* log, bool* destroyed = nullptr) {
        auto* node = new TracedNode();
        node->_label = std::move(name);
        node->_log = log;
        node->_destroyed = destroyed;
        node->autorelease();
        return node;
    }
    ~TracedNode() override {
        if (_destroyed)
            *_destroyed = true;
    }
    void onEnter() override {
        // Written before the base call, which goes on to the children, so a parent's line comes
        // before its child's. The other hooks keep the same order.
        _log->push_back(_label + ".onEnter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        _log->push_back(_label + ".onEnterTransitionDidFinish");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        _log->push_back(_label + ".onExit");
        Node::onExit();
    }
    void cleanup() override {
        _log->push_back(_label + ".cleanup");
        Node::cleanup();
    }

private:
    std::string _label;
    std::vector<std::string>* _log = nullptr;
    bool* _destroyed = nullptr;
};

TEST_F(NodeTree, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    // By z: b at -1, d at 0, then a and c, both at 1, in the order they were added.
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    EXPECT_EQ(parent->getChildren().data(), (std::vector<Node*>{b, d, a, c}));
    a->setLocalZOrder(1);  // a reorder counts as a new arrival
    EXPECT_EQ(parent->getChildren().data(), (std::vector<Node*>{b, d, c, a}));
}

TEST_F(NodeTree, LookupByTagAndName) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    parent->addChild(tagged, 0, 42);
    Node* named = Node::create();
    parent->addChild(named, 0, std::string("board"));
    EXPECT_EQ(parent->getChildByTag(42), tagged);
    EXPECT_EQ(parent->getChildByName("board"), named);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildByName(""), nullptr);
    parent->removeChildByTag(42);
    parent->removeChildByName("board");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTree, EnterAndExitHooksRunInOrder) {
    std::vector<std::string> log;
    TracedNode* parent = TracedNode::create("parent", &log);
    parent->addChild(TracedNode::create("child", &log));
    // The scene is already running, so the hooks run inside addChild. The whole subtree gets
    // onEnter before the first onEnterTransitionDidFinish.
    scene()->addChild(parent);
    EXPECT_EQ(
        log, (std::vector<std::string>{"parent.onEnter", "child.onEnter", "parent.onEnterTransitionDidFinish",
                                       "child.onEnterTransitionDidFinish"}));
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent.onExit", "child.onExit", "parent.cleanup", "child.cleanup"}));
}

TEST_F(NodeTree, ARemovedNodeIsFreedAtTheEndOfTheFrame) {
    std::vector<std::string> log;
    bool destroyed = false;
    scene()->addChild(TracedNode::create("n", &log, &destroyed));
    step();
    // A frame has passed since the node was made, so its life no longer hangs on the autorelease
    // in create(). What keeps it usable after the removal is that the tree's own release is put
    // off.
    Node* node = scene()->getChildren().back();
    node->removeFromParent();
    EXPECT_FALSE(destroyed) << "still usable by the callback that removed it";
    step();
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTree, AReplacedSceneIsReleasedAtTheStartOfTheNextFrame) {
    std::vector<std::string> log;
    bool destroyed = false;
    scene()->addChild(TracedNode::create("old", &log, &destroyed));
    Scene* next = Scene::create();
    director().replaceScene(next);
    // replaceScene only queues the new scene; the old one gets no exit call until the next frame
    // begins.
    EXPECT_NE(director().getRunningScene(), next);
    EXPECT_TRUE(log.back() == "old.onEnterTransitionDidFinish");
    step();
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log[log.size() - 2], "old.onExit");
    EXPECT_EQ(log.back(), "old.cleanup");
}

TEST_F(NodeTree, TransformsAndSpaceConversions) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    scene()->addChild(parent);
    Node* child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(5, 5);
    parent->addChild(child);

    // The anchor is (5, 10) in the child's points, so its corner lies at (5 - 5, 5 - 10) = (0, -5)
    // in the parent. Scaled by 2 and moved by (100, 50), that is (100, 40). The AR form starts
    // from the anchor instead: (5, 5) becomes (110, 60).
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(0, 0)).fuzzyEquals(Vec2(100, 40), 1e-4f));
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2(0, 0)).fuzzyEquals(Vec2(110, 60), 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(110, 60)).fuzzyEquals(Vec2(5, 10), 1e-4f));
    Rect box = child->getBoundingBox();
    EXPECT_TRUE(box.equals(Rect(0, -5, 10, 20)));

    child->setRotation(90);  // clockwise: the 10 x 20 box turns into 20 x 10 about its centre
    box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), -5, 1e-4);
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 10, 1e-4);
    // Up in the child now points right, and the parent's scale doubles the step: 110 + 2 = 112.
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2(0, 1)).fuzzyEquals(Vec2(112, 60), 1e-4f));

    // Layers are placed by their bottom-left corner whatever their anchor.
    Layer* layer = Layer::create();
    layer->setContentSize({100, 100});
    layer->setPosition(10, 10);
    EXPECT_TRUE(layer->getBoundingBox().equals(Rect(10, 10, 100, 100)));
}

// Both the near and the far edges belong to the rectangle, so two rectangles that share an edge
// both contain its points.
TEST_F(NodeTree, RectEdgesCountAsInside) {
    Rect r(0, 0, 78, 78);
    EXPECT_TRUE(r.containsPoint(Vec2(0, 0)));
    EXPECT_TRUE(r.containsPoint(Vec2(78, 78)));
    EXPECT_FALSE(r.containsPoint(Vec2(78.01f, 10)));
    EXPECT_FALSE(r.containsPoint(Vec2(-0.01f, 10)));
}

TEST_F(NodeTree, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    parent->setOpacity(128);
    // This is the child's own value: the parent's 128 doesn't reach it until the cascade is on,
    // when 128 * 128 / 255 gives 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child itself does not cascade";
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64) << "a child added later takes the cascade at once";

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    // Each channel is multiplied on its own: 255 * 128 / 255 = 128, then 0 * 255 / 255 = 0, then
    // 128 * 255 / 255 = 128.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 128}));
}

TEST_F(NodeTree, VisibilityOfTheTree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_TRUE(child->isVisibleInTree());
    parent->setVisible(false);
    // The child's own flag is untouched; the answer comes from its hidden parent.
    EXPECT_FALSE(child->isVisibleInTree());
}

TEST_F(NodeTree, ANodeWithAParentCannotBeAddedTwice) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The second add is refused and leaves the first parent in place. A node has to be removed
    // before it can move to another parent.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

}  // namespace
