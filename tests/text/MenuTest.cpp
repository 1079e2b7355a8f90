/*
 * Drives a menu through the event dispatcher with made-up touches and checks where its items sit,
 * which one is pressed, which callback runs and which touches pass through to listeners below. The
 * fixture builds a fresh scene for each test; every item's callback appends its tag to a shared
 * list, so the list shows both the choices and their order. Positions are taken from the items in
 * world space, so the tests do not depend on the font's exact metrics.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"

using namespace eng;

namespace {

// A 720 x 1280 scene with a menu of three text items, tags 0 to 2, 20 apart.
class MenuTest : public ::testing::Test {
protected:
    // The director and dispatcher are singletons, so state from an earlier test is dropped first.
    // The window size is set before the scene is made and the menu aligned, since the expected
    // column is centred on that window.
    void SetUp() override {
        Director::getInstance().reset();
        Director::getInstance().getView().setFrameSize(Size(720, 1280));
        EventDispatcher::getInstance().removeAllEventListeners();
        EventDispatcher::getInstance().attachToDirector();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        frame();

        menu = Menu::create();
        for (int tag = 0; tag < 3; ++tag) {
            MenuItemLabel* item = MenuItemLabel::createWithText(
                "Language " + std::to_string(tag), "sans", 50,
                [this](Ref* sender) { chosen.push_back(static_cast<Node*>(sender)->getTag()); });
            item->setTag(tag);
            items.push_back(item);
            menu->addItem(item);
        }
        // Runs after the loop because the column is laid out from the items already added.
        menu->alignItemsVerticallyWithPadding(20);
        scene->addChild(menu, 1);
    }
    void TearDown() override {
        EventDispatcher::getInstance().removeAllEventListeners();
        Director::getInstance().reset();
    }
    void frame() { Director::getInstance().mainLoop(1.0f / 60); }

    // The centre of an item in world space.
    Vec2 centreOf(MenuItem* item) const {
        return item->convertToWorldSpace(
            Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
    }
    // One whole touch with id 1: down at the first point, then moved to and lifted at the second.
    // Equal points make a still tap.
    void tap(const Vec2& down, const Vec2& up) {
        EventDispatcher& d = EventDispatcher::getInstance();
        d.touchBegan(1, down);
        d.touchMoved(1, up);
        d.touchEnded(1, up);
    }

    Scene* scene = nullptr;
    Menu* menu = nullptr;
    std::vector<MenuItemLabel*> items;
    std::vector<int> chosen;
};

TEST_F(MenuTest, ItemsFormAColumnCentredOnTheWindow) {
    float h = items[0]->getContentSize().height;
    EXPECT_GT(h, 40);
    for (int i = 0; i < 3; ++i) {
        Vec2 centre = centreOf(items[size_t(i)]);
        EXPECT_NEAR(centre.x, 360, 0.01f);
        // Item 0 is on top and item 1 in the middle. With h = 60 the centres would be at 720, 640
        // and 560.
        EXPECT_NEAR(centre.y, 640 + (1 - i) * (h + 20), 0.01f) << i;
    }
}

TEST_F(MenuTest, ATapOnAnItemChoosesIt) {
    // The finger drifts by (30, 5) but stays on the item, so this still counts as a choice.
    tap(centreOf(items[1]), centreOf(items[1]) + Vec2(30, 5));
    tap(centreOf(items[2]), centreOf(items[2]));
    EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
}

TEST_F(MenuTest, ThePressedItemGrowsAndTheChoiceIsWhereTheFingerLifts) {
    EventDispatcher& d = EventDispatcher::getInstance();
    d.touchBegan(1, centreOf(items[0]));
    EXPECT_TRUE(items[0]->isSelected());
    EXPECT_FLOAT_EQ(items[0]->getLabel()->getScale(), 1.1f);
    d.touchMoved(1, centreOf(items[1]));
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_FLOAT_EQ(items[0]->getLabel()->getScale(), 1.0f);
    EXPECT_TRUE(items[1]->isSelected());
    // (10, 10) is off every item: the selection is dropped, and lifting there chooses nothing.
    d.touchMoved(1, Vec2(10, 10));
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    d.touchEnded(1, Vec2(10, 10));
    EXPECT_TRUE(chosen.empty());

    d.touchBegan(1, centreOf(items[0]));
    // A cancelled touch clears the pressed state as lifting does, but runs no callback even though
    // the finger is still on the item.
    d.touchCancelled(1);
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(items[0]->isSelected());
}

// A listener drawn below the menu hears touches that miss the items, and those on a disabled
// or hidden item, but not those the menu takes.
TEST_F(MenuTest, TheMenuSwallowsOnlyTouchesOnLiveItems) {
    Node* below = Node::create();
    scene->addChild(below, 0);
    int heardBelow = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&heardBelow](Touch*, Event*) {
        ++heardBelow;
        // Returning false declines the touch, so the listener only counts touches that reach it.
        return false;
    };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, below);

    tap(centreOf(items[0]), centreOf(items[0]));
    EXPECT_EQ(heardBelow, 0);
    tap(Vec2(20, 20), Vec2(20, 20));
    EXPECT_EQ(heardBelow, 1);
    items[1]->setEnabled(false);
    EXPECT_EQ(items[1]->getLabel()->getColor(), (Color3B{126, 126, 126}));
    tap(centreOf(items[1]), centreOf(items[1]));
    items[2]->setVisible(false);
    tap(centreOf(items[2]), centreOf(items[2]));
    // One from the empty corner, one from the disabled item and one from the hidden item; the
    // first tap was swallowed.
    EXPECT_EQ(heardBelow, 3);
    EXPECT_EQ(chosen, (std::vector<int>{0}));
}

TEST_F(MenuTest, AChoiceMayRemoveTheMenu) {
    // Replaces the fixture's callback. It runs while the menu is still handling the end of the
    // touch, so menu and dispatcher must cope with the menu leaving its scene at that moment.
    items[0]->setCallback([this](Ref*) {
        chosen.push_back(0);
        menu->removeFromParent();
    });
    tap(centreOf(items[0]), centreOf(items[0]));
    frame();
    EXPECT_EQ(chosen, (std::vector<int>{0}));
    // Asks the scene, not the menu, whose pointer may no longer be valid after its removal.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap(Vec2(360, 640), Vec2(360, 640));  // nobody left to answer
    EXPECT_EQ(chosen.size(), 1u);
}

}  // namespace
