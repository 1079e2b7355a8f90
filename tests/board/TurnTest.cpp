#include <algorithm>
#include <cmath>
#include <set>

#include "tests/board/BoardFixture.h"

using Turn = BoardFixture;

// One turn from the release to the saved text, frame by frame: the moved block falls into the
// gap of row 0, the row clears, the block above it falls, one row rises and the board is saved.
TEST_F(Turn, FromReleaseToTheSavedText) {
    // Fixed rows make the next preview known.
    CellTypeMgr::getInstance()->readFixedSortData(
        R"({"fixed_groups": [{"group_id": [[2, 5, 0, 2, 0, 6, 8, 0]]}]})");
    board::player::setFixedStep(0);
    GameBoard* board = boardWith({block(3, 1, 0, 0), block(4, 2, 0, 4), block(1, 3, 1, 5), block(2, 4, 1, 0)},
                                 {block(3, 6, -1, 1)}, 10);
    step();
    ASSERT_TRUE(board->getInputEnabled());
    const uint64_t release = frame();
    drag(board, 1, 5, -2 * 78);  // column 5 to column 3
    EXPECT_EQ(sounds, std::vector<std::string>{"audio/blockplace.mp3"});
    EXPECT_FALSE(board->getInputEnabled());
    EXPECT_TRUE(board->getMoveMade());

    step(400);
    // Release: 0.05 s slide + 0.05 s wait; the fall 0.2 s; the settle call 0.13 s later; the
    // score 0.1 s after it.
    ASSERT_GE(countPosts("cells_down"), 4);
    EXPECT_EQ(postFrame("cells_down", 0) - release, 6u);
    EXPECT_EQ(postFrame("cells_down", 1) - postFrame("cells_down", 0), 12u + 8u);
    EXPECT_EQ(postFrame("score") - postFrame("cells_down", 1), 6u);
    EXPECT_EQ(scores, std::vector<int>{8});
    // Block D fell into row 0 after the clear (0.2 s), then the rise of one row (0.3 s +
    // 0.05 s) posted the last "cells_down" that ended the turn.
    EXPECT_EQ(postFrame("cells_down", 2) - postFrame("cells_down", 1), 12u);
    EXPECT_EQ(postFrame("cells_down", 3) - postFrame("cells_down", 2), 21u);
    EXPECT_EQ(countPosts("cells_down"), 4);
    EXPECT_TRUE(board->getInputEnabled());
    EXPECT_FALSE(board->getMoveMade());
    EXPECT_EQ(board->getComboCount(), 0);
    EXPECT_EQ(board->getRowsClearedThisTurn(), 0);
    EXPECT_EQ(board::player::getFixedStep(), 1);
    EXPECT_EQ(store().getStringForKey("gameInfo"), "18;2&4&1&0&2&0,3&6&0&1&4&0;2&5&-1&6&8&0;0");
    // Through the sound gate to the player.
    EXPECT_EQ(played(), (std::vector<std::string>{"audio/blockplace.mp3", "audio/blockExplode1.mp3"}));
    // The cleared blocks are gone from the layer; the ghost too.
    EXPECT_EQ(board->getCellLayer()->getChildrenCount(), 2u);
}

TEST_F(Turn, ReleaseInItsOwnColumnGivesInputBack) {
    GameBoard* board = boardWith({block(2, 1, 0, 2)});
    step();
    const uint64_t release = frame();
    drag(board, 0, 2, 39);  // 39 px: stays
    EXPECT_EQ(sounds, std::vector<std::string>{"audio/blockplace.mp3"});
    step(5);
    EXPECT_FALSE(board->getInputEnabled());
    step(1);
    EXPECT_EQ(frame() - release, 6u);
    EXPECT_TRUE(board->getInputEnabled());
    EXPECT_TRUE(board->getNotMoved());
    EXPECT_EQ(countPosts("cells_down"), 0);
    drag(board, 0, 2, 39.5f);  // one column on
    step(6);
    EXPECT_EQ(board->cellList()[0]->cellParam().headCol, 3);
    EXPECT_EQ(countPosts("cells_down"), 1);
}

TEST_F(Turn, DragLimits) {
    struct Case {
        const char* what;
        std::vector<CellParam> blocks;
        float dx;
        int left, right, head;
    } cases[] = {
        {"touching its left neighbour cannot go left", {block(2, 1, 0, 2), block(2, 2, 0, 0)}, -200, 2, 8, 2},
        {"a fast swipe stops flush at the neighbour", {block(2, 1, 0, 0), block(1, 2, 0, 6)}, 900, 0, 6, 4},
        {"alone it reaches column 8 - span", {block(3, 1, 0, 2)}, 900, 0, 8, 5},
        {"alone it reaches column 0", {block(3, 1, 0, 2)}, -900, 0, 8, 0},
        {"between two neighbours", {block(1, 1, 0, 4), block(2, 2, 0, 1), block(1, 3, 0, 6)}, 300, 3, 6, 5},
        {"blocks of other rows do not limit", {block(1, 1, 0, 4), block(2, 2, 1, 6)}, 900, 0, 8, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameBoard* board = boardWith(c.blocks);
        step();
        const CellParam& p = c.blocks[0];
        eng::Vec2 start = board->convertToWorldSpace(eng::Vec2(p.headCol * 78 + 39, p.row * 78 + 39));
        auto& input = eng::EventDispatcher::getInstance();
        input.touchBegan(0, start);
        ASSERT_EQ(board->getSelectedCell(), board->cellList()[0]);
        int left = -1, right = -1;
        EXPECT_TRUE(board->getIsMoveaAvailable(left, right));
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        input.touchMoved(0, start + eng::Vec2(c.dx, 0));
        input.touchEnded(0, start + eng::Vec2(c.dx, 0));
        EXPECT_EQ(board->cellList()[0]->cellParam().headCol, c.head);
        board->removeFromParent();
        step(30);
    }
}

TEST_F(Turn, RefusedTouches) {
    GameBoard* board = boardWith({block(2, 1, 0, 2)});
    step();
    auto& input = eng::EventDispatcher::getInstance();
    // An empty place: nothing picked, no ghost.
    input.touchBegan(0, board->convertToWorldSpace(eng::Vec2(6 * 78 + 39, 39)));
    EXPECT_EQ(board->getSelectedCell(), nullptr);
    EXPECT_EQ(board->getGhostCell(), nullptr);
    input.touchEnded(0, eng::Vec2());
    // Outside the board.
    EXPECT_FALSE(board->onTouchBegan({board->convertToWorldSpace(eng::Vec2(-5, 39)), {}}));
    // While settling.
    drag(board, 0, 2, 78);
    EXPECT_FALSE(board->onTouchBegan({board->convertToWorldSpace(eng::Vec2(3 * 78 + 39, 39)), {}}));
    // A second finger during a drag.
    step(120);
    ASSERT_TRUE(board->getInputEnabled());
    eng::Vec2 at = board->convertToWorldSpace(eng::Vec2(3 * 78 + 39, 78 + 39));  // risen one row
    ASSERT_TRUE(board->onTouchBegan({at, at}));
    EXPECT_NE(board->getGhostCell(), nullptr);
    EXPECT_FALSE(board->onTouchBegan({at, at}));
    board->onTouchEnded({at, at});
    EXPECT_EQ(board->getGhostCell(), nullptr);
    // After the game ended.
    step(30);
    board->setIsGameOver(true);
    EXPECT_FALSE(board->onTouchBegan({at, at}));
}

TEST_F(Turn, Falls) {
    struct Case {
        const char* what;
        std::vector<CellParam> blocks;
        std::vector<int> rows;  // each block's row after the settle
    } cases[] = {
        {"to the lowest free row in one move", {block(2, 1, 5, 3)}, {0}},
        {"a width-3 block over a width-2 gap stays",
         {block(3, 1, 0, 0), block(3, 2, 0, 5), block(3, 3, 1, 2)},
         {0, 0, 1}},
        {"stacked blocks land on each other",
         {block(1, 1, 0, 0), block(2, 2, 3, 2), block(2, 3, 4, 2)},
         {0, 0, 1}},
        {"a wide block over a narrow gap rests on its edge",
         {block(2, 1, 0, 0), block(4, 2, 2, 1), block(1, 3, 3, 4)},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameBoard* board = boardWith(c.blocks);
        eng::NotificationCenter::getInstance().postNotification("cells_down");
        step(12);
        std::vector<int> rows;
        for (Cell* cell : board->cellList())
            rows.push_back(cell->cellParam().row);
        EXPECT_EQ(rows, c.rows);
        // The index matches a rebuild from the blocks.
        board::Grid before;
        std::copy(&board->getBoardIndex()[0][0], &board->getBoardIndex()[0][0] + 80, &before[0][0]);
        board->upDateBoardIdex();
        EXPECT_TRUE(std::equal(&before[0][0], &before[0][0] + 80, &board->getBoardIndex()[0][0]));
        board->removeFromParent();
        step();
    }
}

TEST_F(Turn, TwoFullRowsAreOneClearWithOneScore) {
    GameBoard* board = boardWith(
        {block(4, 1, 0, 0), block(4, 2, 0, 4), block(4, 3, 1, 0), block(4, 4, 1, 4), block(1, 5, 2, 3)}, {},
        1);
    eng::NotificationCenter::getInstance().postNotification("cells_down");
    step(2);
    board->judgeEliminateCells(0);
    step(19);
    EXPECT_EQ(scores, std::vector<int>{24});
    EXPECT_EQ(board->cellList().size(), 1u);
    EXPECT_EQ(board->cellList()[0]->cellParam().row, 0);
}

TEST_F(Turn, RainbowSweeps) {
    // Row 1: [0-3] [rainbow 4] [5-7]. Row 2: A at 3-4 overlaps the rainbow by one column; B at 5
    // only touches its corner. Row 0: C at 4-5 lies under it. Row 3: D at 4 is two rows away.
    GameBoard* board = boardWith({block(4, 1, 1, 0), block(1, 7, 1, 4, SPECIFIC_RAINBOW), block(3, 2, 1, 5),
                                  block(2, 3, 2, 3), block(1, 6, 2, 5), block(2, 4, 0, 4), block(4, 5, 0, 0),
                                  block(1, 5, 3, 4)});
    board->judgeEliminateCells(0);
    EXPECT_EQ(board->getSweptWidthTotal(), 4);
    std::vector<CellParam> left = params(board);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0], block(1, 6, 2, 5));
    EXPECT_EQ(left[1], block(4, 5, 0, 0));
    EXPECT_EQ(left[2], block(1, 5, 3, 4));
    // The last block of the clear is a swept neighbour: the settle call comes after 0.13 s, the
    // three blinks and 0.15 s (1.18 s, frame 71); score = 8 + 4 swept.
    const uint64_t start = frame();
    step(200);
    EXPECT_EQ(postFrame("cells_down") - start, 71u);
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores[0], 12);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/rainbowBlast.mp3"), 3);
}

TEST_F(Turn, SweptRainbowSweepsItsOwnNeighbours) {
    // Row 0 full with a rainbow at 2; a rainbow above it at 2 sweeps its side neighbours in row 1
    // and the block above it in row 2.
    GameBoard* board =
        boardWith({block(2, 1, 0, 0), block(1, 7, 0, 2, SPECIFIC_RAINBOW), block(4, 2, 0, 3),
                   block(1, 3, 0, 7), block(1, 7, 1, 2, SPECIFIC_RAINBOW), block(2, 4, 1, 0),
                   block(1, 5, 1, 3), block(1, 6, 2, 2), block(1, 6, 1, 6), block(1, 1, 3, 2)});
    board->judgeEliminateCells(0);
    std::vector<CellParam> left = params(board);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], block(1, 6, 1, 6));
    EXPECT_EQ(left[1], block(1, 1, 3, 2));
    EXPECT_EQ(board->getSweptWidthTotal(), 1 + 2 + 1 + 1);
    step(200);
    // The last block is a swept neighbour: the settle call after 1.18 s.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/rainbowBlast.mp3"), 6);
}

TEST_F(Turn, SoundSwitchedOffSilencesTheBoard) {
    Audio::getInstance()->setSoundCanPlay(false);
    GameBoard* board = boardWith({block(3, 1, 0, 0), block(4, 2, 0, 4), block(1, 3, 1, 5)});
    step();
    drag(board, 1, 5, -2 * 78);
    step(120);
    EXPECT_EQ(scores.size(), 1u);
    EXPECT_FALSE(sounds.empty());   // the board asked
    EXPECT_TRUE(played().empty());  // and the gate kept quiet
}

// A move whose first clear lets a block drop into the next full row: two clears in one turn,
// the second emptying the board.
TEST_F(Turn, ComboRowValuesBoardClearBonusAndShake) {
    eng::Node* layer = eng::Node::create();
    layer->setPosition(10, 20);
    director().getRunningScene()->addChild(layer);
    // Row 1 lacks column 3; once it clears, the width-2 block above it drops through into the
    // gap of row 0 and completes it.
    GameBoard* board = boardWith({block(4, 1, 0, 0), block(2, 2, 0, 6), block(3, 3, 1, 0), block(4, 4, 1, 4),
                                  block(1, 5, 2, 2), block(2, 6, 2, 4)},
                                 {block(2, 3, -1, 0)});
    data()->setGameLayer(layer);
    step();
    drag(board, 2, 2, 78);
    float farthest = 0;
    for (int i = 0; i < 240; ++i) {
        step();
        eng::Vec2 d = layer->getPosition() - eng::Vec2(10, 20);
        farthest = std::max({farthest, std::abs(d.x), std::abs(d.y)});
    }
    // Second row of the turn is worth 16, plus 300 for the empty board; score factor 1.
    EXPECT_EQ(scores, (std::vector<int>{8, 316}));
    const std::vector<std::string> expected = {"audio/blockExplode1.mp3", "audio/blockExplode2.mp3",
                                               "audio/effectGood.mp3"};
    for (const std::string& sound : expected)
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), sound), sounds.end()) << sound;
    // The board-cleared shake: 0.3 s of strength 7 on the game layer, which ends where it began.
    EXPECT_GT(farthest, 0.0f);
    EXPECT_LE(farthest, 7.0f);
    EXPECT_EQ(layer->getPosition(), eng::Vec2(10, 20));
    // The empty board got new rows and the turn ended.
    EXPECT_TRUE(board->getInputEnabled());
    EXPECT_EQ(board->getComboCount(), 0);
    EXPECT_FALSE(board->cellList().empty());
}

TEST_F(Turn, OverlappingShakesLeaveTheLayerWhereItWas) {
    eng::Node* layer = eng::Node::create();
    layer->setPosition(10, 20);
    director().getRunningScene()->addChild(layer);
    GameBoard* board = boardWith({block(1, 1, 0, 0)});
    data()->setGameLayer(layer);
    // Two board-cleared pictures 0.1 s apart: the second shake starts while the first runs.
    board->showClearEffect(false);
    step(6);
    EXPECT_NE(layer->getPosition(), eng::Vec2(10, 20));
    board->showClearEffect(false);
    step(30);
    EXPECT_EQ(layer->getPosition(), eng::Vec2(10, 20));
}

TEST_F(Turn, RainbowWithoutNeighboursSettlesAfter113Seconds) {
    GameBoard* board = boardWith({block(4, 1, 0, 0), block(1, 7, 0, 4, SPECIFIC_RAINBOW), block(3, 2, 0, 5)});
    board->judgeEliminateCells(0);
    const uint64_t start = frame();
    step(67);
    EXPECT_EQ(countPosts("cells_down"), 0);
    step(1);
    EXPECT_EQ(postFrame("cells_down") - start, 68u);  // 0.13 s + 1 s
    step(6);
    EXPECT_EQ(scores, std::vector<int>{308});  // 0.1 s after the settle call; the board is empty: +300
    EXPECT_EQ(board->getSweptWidthTotal(), 0);
}
