#include <algorithm>

#include "board/TutorialScript.h"
#include "engine/input/InputQueue.h"
#include "tests/board/BoardFixture.h"

using Hints = BoardFixture;

TEST_F(Hints, SearchOrderNearerFirstLeftBeforeRight) {
    struct Case {
        const char* what;
        std::vector<CellParam> blocks;
        int hinted;  // index of the hinted block, -1 for none
        TIP_ARROW_DIRECTION direction;
        int column;
    } cases[] = {
        {"the first block in list order; moving the width-4 block left lets the one on its end fall",
         {block(3, 1, 0, 0), block(4, 2, 0, 4), block(1, 3, 1, 5), block(1, 4, 1, 7)},
         1,
         ARROW_LEFT,
         3},
        {"a block touched on its left is only tried to the right",
         {block(3, 1, 0, 0), block(4, 2, 0, 4), block(1, 4, 1, 1), block(1, 3, 1, 2)},
         3,
         ARROW_RIGHT,
         3},
        {"a move that completes a row above through the block that falls into the place it left",
         {block(4, 1, 0, 0), block(3, 2, 0, 4), block(2, 3, 1, 0), block(1, 4, 1, 3), block(4, 5, 1, 4),
          block(1, 6, 2, 3)},
         3,
         ARROW_LEFT,
         2},
        {"through the falls it causes",
         {block(3, 1, 0, 0), block(4, 2, 0, 4), block(1, 3, 1, 4), block(2, 5, 2, 3)},
         2,
         ARROW_LEFT,
         3},
        {"nothing completes a row", {block(2, 1, 0, 0), block(2, 2, 0, 5)}, -1, ARROW_NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameBoard* board = boardWith(c.blocks);
        step();
        board->searchElimateTipCell();
        if (c.hinted < 0) {
            EXPECT_EQ(board->getTipCell(), nullptr);
            EXPECT_FALSE(board->getTipsFrame()->isVisible());
        } else {
            Cell* expected = board->cellList()[static_cast<size_t>(c.hinted)];
            ASSERT_EQ(board->getTipCell(), expected);
            EXPECT_EQ(expected->getTipArrowDirection(), c.direction);
            EXPECT_TRUE(board->getTipsFrame()->isVisible());
            EXPECT_FLOAT_EQ(board->getTipsFrame()->getPositionX(), c.column * 78.0f);
            EXPECT_FLOAT_EQ(board->getTipsFrame()->getPositionY(), expected->cellParam().row * 78.0f + 5);
        }
        board->removeFromParent();
        step();
    }
}

TEST_F(Hints, AppearAfterFiveIdleSecondsAndGoAtTheNextTouch) {
    GameBoard* board =
        boardWith({block(3, 1, 0, 0), block(4, 2, 0, 4), block(1, 3, 1, 5), block(1, 6, 1, 0)});
    step();
    drag(board, 1, 0, 78);  // a move that completes nothing
    step(299);
    EXPECT_EQ(board->getTipCell(), nullptr);
    step(1);
    // The release restarts the 5 s timer; it fires 300 frames after the release.
    ASSERT_NE(board->getTipCell(), nullptr);
    Cell* tip = board->getTipCell();
    EXPECT_EQ(tip->cellParam().headCol, 5);
    // The nudge: 0.15 s wait, 0.13 s out by 10, 0.13 s back.
    const float home = tip->getPositionX();
    step(9 + 8);
    EXPECT_NEAR(tip->getPositionX(), home - 10, 0.5);
    eng::EventDispatcher::getInstance().touchBegan(0, board->convertToWorldSpace(eng::Vec2(6 * 78 + 39, 39)));
    EXPECT_EQ(board->getTipCell(), nullptr);
    EXPECT_EQ(tip->getTipArrowDirection(), ARROW_NONE);
    EXPECT_FLOAT_EQ(tip->getPositionX(), home);
    eng::EventDispatcher::getInstance().touchEnded(0, eng::Vec2());
}

TEST_F(Hints, SwitchedOffNoTimer) {
    player()->setIsTipsBtnOn(false);
    GameBoard* board =
        boardWith({block(3, 1, 0, 0), block(4, 2, 0, 4), block(1, 3, 1, 5), block(1, 6, 1, 0)});
    step();
    drag(board, 1, 0, 78);
    step(400);
    EXPECT_EQ(board->getTipCell(), nullptr);
    EXPECT_FALSE(board->isScheduled("onTimeOut"));
}

TEST_F(Hints, AHintedBlockThatIsClearedLosesItsHint) {
    GameBoard* board = boardWith({block(3, 1, 0, 0), block(4, 2, 0, 4), block(1, 3, 1, 5)});
    step();
    board->searchElimateTipCell();
    Cell* tip = board->getTipCell();
    ASSERT_NE(tip, nullptr);
    tip->retain();
    drag(board, 1, 5, -2 * 78);
    step(60);
    EXPECT_EQ(board->getTipCell(), nullptr);
    EXPECT_EQ(tip->getTipArrowDirection(), ARROW_NONE);
    tip->release();
}

using Tutorial = BoardFixture;

namespace {
// Centre of the allowed block of a step, in world coordinates.
eng::Vec2 allowedBlockAt(GameBoard* board, int stepIndex) {
    const auto& s = board::tutorial::step(stepIndex);
    return board->convertToWorldSpace(eng::Vec2(s.allowedCol * 78 + 39, s.allowedRow * 78 + 39));
}
void dragBy(const eng::Vec2& at, float dx) {
    auto& input = eng::EventDispatcher::getInstance();
    input.touchBegan(0, at);
    input.touchMoved(0, at + eng::Vec2(dx, 0));
    input.touchEnded(0, at + eng::Vec2(dx, 0));
}
}  // namespace

TEST_F(Tutorial, ThreeStepsEndToEnd) {
    GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
    board->setPosition(48, 250);
    director().getRunningScene()->addChild(board);
    data()->setGameBoard(board);
    ASSERT_NE(board->getMaskUp(), nullptr);
    EXPECT_TRUE(events.empty());  // no game-start events in the tutorial

    // Step 0: two scripted rows rise 0.35 s apart, then the arrow, frame and hand appear.
    step(3 * 21 + 1);
    EXPECT_EQ(countPosts("tutorial_start"), 1);
    EXPECT_TRUE(board->getMaskUp()->isVisible());
    EXPECT_TRUE(board->getHandSprite()->isVisible());
    EXPECT_TRUE(board->getTipsFrame()->isVisible());
    EXPECT_FLOAT_EQ(board->getTipsFrame()->getPositionX(), 2 * 78);
    EXPECT_TRUE(board->getInputEnabled());
    EXPECT_EQ(params(board),
              (std::vector<CellParam>{block(3, 5, 1, 0), block(2, 4, 0, 0), block(3, 2, 0, 5)}));
    Cell* allowed = board->cellList()[0];
    EXPECT_EQ(allowed->getTipArrowDirection(), ARROW_RIGHT);

    // Another block cannot be picked; a drop one column short slides back within 0.05 s.
    eng::EventDispatcher::getInstance().touchBegan(0, board->convertToWorldSpace(eng::Vec2(39, 39)));
    EXPECT_EQ(board->getSelectedCell(), nullptr);
    eng::EventDispatcher::getInstance().touchEnded(0, eng::Vec2());
    dragBy(allowedBlockAt(board, 0), 78);
    step(3);
    EXPECT_FLOAT_EQ(allowed->getPositionX(), 0);
    EXPECT_EQ(allowed->cellParam().headCol, 0);
    EXPECT_TRUE(board->getHandSprite()->isVisible());
    EXPECT_EQ(allowed->getTipArrowDirection(), ARROW_RIGHT);
    EXPECT_TRUE(board->getInputEnabled());

    // The right drop fills row 0 and clears it; the settle then asks for the next step.
    dragBy(allowedBlockAt(board, 0), 2 * 78);
    EXPECT_FALSE(board->getHandSprite()->isVisible());
    EXPECT_FALSE(board->getMaskUp()->isVisible());
    step(60);
    EXPECT_EQ(scores, std::vector<int>{8});
    EXPECT_EQ(countPosts("tutorial_next_step"), 1);
    EXPECT_EQ(data()->getTutorialStep(), 1);
    EXPECT_EQ(store().getStringForKey("gameInfo", "unset"), "unset");  // never saved in steps 0 and 1

    // Step 1: five scripted rows; the allowed block moves left to column 3 and three rows clear
    // one after another.
    step(6 * 21 + 30);
    EXPECT_EQ(countPosts("tutorial_start"), 2);
    ASSERT_TRUE(board->getInputEnabled());
    dragBy(allowedBlockAt(board, 1), -78);
    step(400);
    EXPECT_EQ(scores.size(), 4u);
    EXPECT_EQ(countPosts("tutorial_next_step"), 2);
    EXPECT_EQ(data()->getTutorialStep(), 2);

    // Step 2: four rows; the drop completes three rows at once, the tutorial ends for good.
    step(5 * 21 + 30);
    EXPECT_EQ(countPosts("tutorial_start"), 3);
    ASSERT_TRUE(board->getInputEnabled());
    dragBy(allowedBlockAt(board, 2), 2 * 78);
    EXPECT_NE(store().getStringForKey("gameInfo", "unset"), "unset");  // saved from step 2's move
    step(400);
    EXPECT_EQ(scores.size(), 5u);
    EXPECT_TRUE(data()->getIsToturialGuided());
    EXPECT_TRUE(store().getBoolForKey("toturialGuided"));
    EXPECT_EQ(countPosts("toturial_finish"), 1);
    EXPECT_EQ(countPosts("start_loadAds"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "game_course_finish"), 1);
    EXPECT_EQ(board->getMaskUp(), nullptr);
    EXPECT_EQ(store().getIntegerForKey("bestScoreNum"), board::player::getCurScoreNum());
    // Normal play goes on: a row rose and the turn ended with a save.
    EXPECT_TRUE(board->getInputEnabled());
    EXPECT_NE(store().getStringForKey("gameInfo").find(";0"), std::string::npos);
}

TEST_F(Tutorial, RestartsAtStepZeroInTheNextLaunch) {
    data()->setTutorialStep(1);
    GameLayerData::purgeInstance();  // a new launch
    EXPECT_EQ(data()->getTutorialStep(), 0);
    EXPECT_FALSE(data()->getIsToturialGuided());
}

TEST_F(Tutorial, ANewGameSceneInTheSameLaunchAlsoStartsAtStepZero) {
    for (int leftAt : {1, 2}) {
        data()->setTutorialStep(leftAt);
        GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
        board->setPosition(48, 250);
        director().getRunningScene()->addChild(board);
        EXPECT_EQ(data()->getTutorialStep(), 0) << leftAt;
        step(3 * 21 + 1);
        // Step 0's rows, with its block to pick.
        EXPECT_EQ(params(board),
                  (std::vector<CellParam>{block(3, 5, 1, 0), block(2, 4, 0, 0), block(3, 2, 0, 5)}))
            << leftAt;
        eng::EventDispatcher::getInstance().touchBegan(0, allowedBlockAt(board, 0));
        EXPECT_NE(board->getSelectedCell(), nullptr) << leftAt;
        eng::EventDispatcher::getInstance().touchEnded(0, allowedBlockAt(board, 0));
        board->removeFromParent();
        step();
    }
}

namespace {
// A touch drag queued as the window would deliver it, played at the next frame's input step.
void queueDrag(const eng::Vec2& from, const eng::Vec2& to) {
    auto& queue = eng::InputQueue::getInstance();
    queue.push({eng::InputEvent::Type::TouchDown, 0, from});
    queue.push({eng::InputEvent::Type::TouchMove, 0, (from + to) * 0.5f});
    queue.push({eng::InputEvent::Type::TouchMove, 0, to});
    queue.push({eng::InputEvent::Type::TouchUp, 0, to});
}
}  // namespace

// The game scene's way: a fresh player plays the tutorial, then whole turns, every touch going
// through the input queue of the frame loop; every turn ends with a save of the running score.
TEST_F(Tutorial, ThenWholeTurnsThroughTheInputQueue) {
    director().setInputPump([] { eng::InputQueue::getInstance().dispatchAll(); });
    GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
    board->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    board->setPosition(180, 360);
    director().getRunningScene()->addChild(board);
    data()->setGameBoard(board);
    const float moves[3] = {2 * 78, -78, 2 * 78};
    for (int s = 0; s < 3; ++s) {
        int waited = 0;
        while (!(board->getInputEnabled() && countPosts("tutorial_start") == s + 1) && waited++ < 1200)
            step();
        ASSERT_TRUE(board->getInputEnabled()) << "step " << s;
        eng::Vec2 at = allowedBlockAt(board, s);
        queueDrag(at, at + eng::Vec2(moves[s], 0));
        step();
        EXPECT_FALSE(board->getInputEnabled()) << "step " << s;
    }
    int waited = 0;
    while (!(data()->getIsToturialGuided() && board->getInputEnabled()) && waited++ < 1200)
        step();
    ASSERT_TRUE(data()->getIsToturialGuided());

    for (int turn = 0; turn < 12 && !board->getIsGameOver(); ++turn) {
        ASSERT_TRUE(board->getInputEnabled()) << "turn " << turn;
        // The hint's move when there is one, else the first block with room moved one place.
        Cell* chosen = nullptr;
        int column = 0;
        for (Cell* cell : board->cellList()) {
            TIP_ARROW_DIRECTION direction = ARROW_NONE;
            if (board->search(cell, direction, column)) {
                chosen = cell;
                break;
            }
        }
        if (!chosen) {
            for (Cell* cell : board->cellList()) {
                const CellParam& p = cell->cellParam();
                bool leftFree = p.headCol > 0, rightFree = p.endCol < 8;
                for (Cell* other : board->getSameRowCells(p.row)) {
                    leftFree = leftFree && other->cellParam().endCol != p.headCol;
                    rightFree = rightFree && other->cellParam().headCol != p.endCol;
                }
                if (leftFree || rightFree) {
                    chosen = cell;
                    column = p.headCol + (rightFree ? 1 : -1);
                    break;
                }
            }
        }
        ASSERT_NE(chosen, nullptr);
        const CellParam& p = chosen->cellParam();
        eng::Vec2 at = board->convertToWorldSpace(eng::Vec2(p.headCol * 78 + 20, p.row * 78 + 39));
        queueDrag(at, at + eng::Vec2((column - p.headCol) * 78.0f, 0));
        step();
        waited = 0;
        while (!board->getInputEnabled() && !board->getIsGameOver() && waited++ < 1200)
            step();
        if (board->getIsGameOver())
            break;
        const std::string saved = store().getStringForKey("gameInfo");
        EXPECT_EQ(saved.substr(0, saved.find(';')), std::to_string(board::player::getCurScoreNum())) << saved;
        EXPECT_EQ(board->getComboCount(), 0);
    }
    EXPECT_GT(scores.size(), 5u);
}
