#include <gtest/gtest.h>

#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/ui/UiFrameFixture.h"
#include "ui/MySprite.h"
#include "ui/zekNodeFrame.h"
#include "ui/zekUITableView.h"

namespace {

// A 200 x 300 list of 100 x 60 rows, placed with its lower-left corner at (100, 100): the view
// covers x 100..300, y 100..400 and shows five rows, top row first.
class TableViewTest : public UiFrameFixture {
protected:
    void SetUp() override {
        UiFrameFixture::SetUp();
        table = zekUITableView::create({200, 300}, {100, 60}, true);
        ASSERT_NE(table, nullptr);
        table->setPosition(200, 250);  // anchored in its middle
        table->setCellProcessCallback([this](eng::TableViewCell* cell, int idx) {
            ++processed;
            cell->setTag(1000 + idx);
        });
        table->setCellTouchCallback([this](eng::TableViewCell*, int idx) { touched.push_back(idx); });
        scene()->addChild(table);
    }
    // Screen point of the middle of row `idx` while the list sits at its start.
    static eng::Vec2 rowCentre(int idx) { return {150, 400 - 30 - 60.0f * idx}; }

    zekUITableView* table = nullptr;
    int processed = 0;
    std::vector<int> touched;
};

TEST_F(TableViewTest, CellsFillFromTheTopAndTapsTouchThem) {
    for (int i = 0; i < 8; ++i) {
        table->addCell();
    }
    EXPECT_EQ(table->getCellCount(), 8);
    eng::TableView* view = table->getTableView();
    ASSERT_EQ(view->getCells().size(), 8u);
    EXPECT_EQ(view->cellAtIndex(0)->getTag(), 1000);
    EXPECT_EQ(view->getContentSizeOfCells(), (eng::Size{100, 480}));
    EXPECT_EQ(view->getContentOffset(), (eng::Vec2{0, -180})) << "the top row shows first";
    EXPECT_EQ(table->getCurrentIndex(), 7);

    tap(rowCentre(0));
    tap(rowCentre(3));
    tap({150, 90});  // below the view
    EXPECT_EQ(touched, (std::vector<int>{0, 3}));
    EXPECT_EQ(table->getTouchedIndex(), 3);
}

TEST_F(TableViewTest, DragScrollsWithoutTouchingAndBouncesBack) {
    for (int i = 0; i < 8; ++i) {
        table->addCell();
    }
    eng::TableView* view = table->getTableView();
    press(rowCentre(4));
    move(rowCentre(4) + eng::Vec2(0, 5));  // within the tap slop: no scroll
    EXPECT_EQ(view->getContentOffset(), (eng::Vec2{0, -180}));
    move(rowCentre(4) + eng::Vec2(0, 100));
    release(rowCentre(4) + eng::Vec2(0, 100));
    EXPECT_TRUE(touched.empty());
    // The list follows the finger from where it went down.
    EXPECT_EQ(view->getContentOffset(), (eng::Vec2{0, -80}));

    // Past the end: a bounceable list springs back.
    press(rowCentre(2));
    move(rowCentre(2) + eng::Vec2(0, 20));
    move(rowCentre(2) + eng::Vec2(0, 200));
    EXPECT_GT(view->getContentOffset().y, 0);
    release(rowCentre(2) + eng::Vec2(0, 200));
    step(20);
    EXPECT_EQ(view->getContentOffset(), (eng::Vec2{0, 0}));

    // Not bounceable: held within the ends while dragging.
    table->setBounceable(false);
    press(rowCentre(0));
    move(rowCentre(0) - eng::Vec2(0, 20));
    move(rowCentre(0) - eng::Vec2(0, 400));
    EXPECT_EQ(view->getContentOffset(), (eng::Vec2{0, -180}));
    cancel();
    EXPECT_TRUE(touched.empty());
}

TEST_F(TableViewTest, ButtonInARowTapsOrScrollsNeverBoth) {
    int clicks = 0;
    table->setCellProcessCallback([&clicks](eng::TableViewCell* cell, int) {
        MySprite* button = MySprite::createEmpty(
            {80, 40}, [&clicks](MySprite*) { ++clicks; }, kClickEffectNone);
        button->setIsSwallowTouch(false);  // the list must see the drag too
        button->setPosition(50, 30);
        cell->addChild(button);
    });
    for (int i = 0; i < 8; ++i) {
        table->addCell();
    }
    eng::TableView* view = table->getTableView();
    struct Case {
        float drag;
        bool taps;
    };
    for (const Case& c : {Case{0, true}, Case{10, true}, Case{11, false}, Case{40, false}}) {
        const int before = clicks;
        view->setContentOffset(view->minContainerOffset());
        press(rowCentre(2));
        move(rowCentre(2) + eng::Vec2(0, c.drag));
        release(rowCentre(2) + eng::Vec2(0, c.drag));
        step(2);
        EXPECT_EQ(clicks - before, c.taps ? 1 : 0) << c.drag;
        EXPECT_EQ(view->getContentOffset() != view->minContainerOffset(), !c.taps) << c.drag;
    }
    EXPECT_EQ(touched.size(), 2u) << "the list's own tap goes with the button's";
}

TEST_F(TableViewTest, PerIndexSizesAndTheSizeNotice) {
    std::vector<int> asked;
    table->setCellSizeCallback([&asked](int idx) { asked.push_back(idx); });
    table->setTabelViewNonFixCellSizeCallback([](int idx) { return eng::Size(100, 40.0f + 10 * idx); });
    table->addCell();
    table->addCell();
    EXPECT_FALSE(asked.empty());
    EXPECT_EQ(table->getTableView()->cellAtIndex(1)->getContentSize(), (eng::Size{100, 50}));
    EXPECT_EQ(table->getTableView()->getContentSizeOfCells(), (eng::Size{100, 90}));
    // A short list keeps its first row at the top of the view.
    EXPECT_EQ(table->getTableView()->cellAtIndex(0)->convertToWorldSpace({0, 40}), (eng::Vec2{100, 400}));
}

TEST_F(TableViewTest, RemoveRefreshAndShowVisitEveryCell) {
    for (int i = 0; i < 4; ++i) {
        table->addCell();
    }
    table->removeCellAtIndex(9);  // no such cell
    table->removeCellAtIndex(1);
    EXPECT_EQ(table->getCellCount(), 3);
    EXPECT_EQ(table->getTableView()->getCells().size(), 3u);
    processed = 0;
    table->refreshTable();
    EXPECT_EQ(processed, 3);
    std::vector<int> shown;
    table->setCellShowCallback([&shown](eng::TableViewCell*, int idx) { shown.push_back(idx); });
    table->onShowTable();
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    processed = 0;
    table->updateCellAtIndex(2);
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(table->getTableView()->cellAtIndex(2)->getTag(), 1002);
}

TEST_F(TableViewTest, MoveCheckCanVetoAScroll) {
    for (int i = 0; i < 8; ++i) {
        table->addCell();
    }
    table->setMoveCheckCallback([](eng::Node*, const eng::Vec2& offset) { return offset.y <= -100; });
    press(rowCentre(4));
    move(rowCentre(4) + eng::Vec2(0, 20));
    move(rowCentre(4) + eng::Vec2(0, 60));  // offset -120: allowed
    EXPECT_EQ(table->getTableView()->getContentOffset(), (eng::Vec2{0, -120}));
    move(rowCentre(4) + eng::Vec2(0, 150));  // -30: vetoed
    EXPECT_EQ(table->getTableView()->getContentOffset(), (eng::Vec2{0, -120}));
    release(rowCentre(4) + eng::Vec2(0, 150));
}

TEST_F(TableViewTest, FrameIsAddedOnceAndLarger) {
    const std::string savedRoot = eng::FileUtils::getInstance().getAssetRoot();
    eng::FileUtils::getInstance().setAssetRoot(GAME_TEST_DATA_DIR "/ui/kit");
    table->setEnableFrame(false, "panel.png");
    EXPECT_EQ(table->getChildrenCount(), 1u);
    table->setEnableFrame(true, "panel.png");
    table->setEnableFrame(true, "panel.png");
    ASSERT_EQ(table->getChildrenCount(), 2u);
    auto* frame = dynamic_cast<zekNodeFrame*>(table->getChildren().at(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 230);
    EXPECT_FLOAT_EQ(frame->getContentSize().height, 345);
    eng::TextureCache::getInstance().removeAllTextures();
    eng::FileUtils::getInstance().setAssetRoot(savedRoot);
}

}  // namespace
