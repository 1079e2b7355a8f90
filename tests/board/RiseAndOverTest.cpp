/*
 * Checks how new rows are generated, how they rise into the board, and how a full board ends the
 * game and is revived. A row is prepared at row -1, below the board; a rise moves every block up
 * by one and brings that row in, and the "cells_down" notification then starts the settle that
 * decides between more rows, a warning, the end of the game and returning input to the player.
 * Random results are checked by bounds over many repetitions. Timings are counted in frames of
 * 1/60 s, so 0.3 s is 18 frames.
 */
#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "tests/board/BoardFixture.h"

using Rise = BoardFixture;

namespace {
// The tables belong to a singleton, so those of the case before are cleared first.
void useTable(const char* json) {
    CellTypeMgr::getInstance()->clear();
    CellTypeMgr::getInstance()->initWithData(json);
}
}  // namespace

// The free places follow from the widths. With width 3 only, two blocks use 6 places and a third
// cannot fit, leaving 2. With width 2 only, three blocks use 6 and a fourth would fill the row, so
// it stops there as well. With widths 1 to 3 at most 3 places stay free, so at least 5 are used,
// which takes two blocks or more. In the last case 9, 0, -2 and 8 are all dropped, 8 because it
// would fill the row alone, and widths 1 to 3 step in.
TEST_F(Rise, GeneratedRowsAreNeverFullAndFollowTheGapRule) {
    struct Case {
        const char* what;
        const char* table;
        int minFree, maxFree;
        size_t minBlocks, maxBlocks;
    } cases[] = {
        {"widths 1 to 3 stop with 1 to 3 places free",
         R"({"id_groups": [[1, 2, 3]], "levels": [{"min": 0, "max": -1, "group_weights": [1]}]})", 1, 3, 2,
         7},
        {"width 4 only: one block, then an exact fit stops",
         R"({"id_groups": [[4]], "levels": [{"min": 0, "max": -1, "group_weights": [1]}]})", 4, 4, 1, 1},
        {"width 3 only can never fill the last places: the row stops",
         R"({"id_groups": [[3]], "levels": [{"min": 0, "max": -1, "group_weights": [1]}]})", 2, 2, 2, 2},
        {"an empty group falls back to widths 1 to 3",
         R"({"id_groups": [[]], "levels": [{"min": 0, "max": -1, "group_weights": [1]}]})", 1, 3, 2, 7},
        {"weights summing to 0 fall back to the first group",
         R"({"id_groups": [[2], [1]], "levels": [{"min": 0, "max": -1, "group_weights": [0, 0]}]})", 2, 2, 3,
         3},
        {"widths that can never fit are dropped",
         R"({"id_groups": [[9, 0, -2, 8]], "levels": [{"min": 0, "max": -1, "group_weights": [1]}]})", 1, 3,
         2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useTable(c.table);
        GameBoard* board = boardWith({block(1, 1, 0, 0)});
        for (int i = 0; i < 300; ++i) {
            // Each call replaces the prepared row instead of adding to it; otherwise the block
            // count would soon pass the upper bound.
            board->randomGenerationCells();
            const auto& row = board->getGeneratedCells();
            int used = 0;
            int places[8] = {};
            for (Cell* cell : row) {
                const CellParam& p = cell->cellParam();
                used += p.width;
                EXPECT_EQ(p.row, -1);
                EXPECT_EQ(p.endCol, p.headCol + p.span);
                ASSERT_GE(p.headCol, 0);
                ASSERT_LE(p.endCol, 8);
                for (int k = p.headCol; k < p.endCol; ++k)
                    EXPECT_EQ(places[k]++, 0) << "overlap";
            }
            EXPECT_GE(8 - used, c.minFree);
            EXPECT_LE(8 - used, c.maxFree);
            EXPECT_GE(row.size(), c.minBlocks);
            EXPECT_LE(row.size(), c.maxBlocks);
        }
        board->removeFromParent();
    }
}

// With blocks of width 1 only, the row can stop exactly at the drawn gap, so 8 minus the number of
// blocks is the gap itself. Wider blocks would blur it.
TEST_F(Rise, GapIsDrawnFromOneToThree) {
    useTable(R"({"id_groups": [[1]], "levels": [{"min": 0, "max": -1, "group_weights": [1]}]})");
    GameBoard* board = boardWith({block(1, 1, 0, 0)});
    std::map<int, int> freePlaces;
    for (int i = 0; i < 900; ++i) {
        board->randomGenerationCells();
        ++freePlaces[8 - static_cast<int>(board->getGeneratedCells().size())];
    }
    // Three distinct keys prove that no other gap occurred. Each gap is expected 300 times with a
    // standard deviation of about 14, so a tolerance of 60 leaves ample room.
    ASSERT_EQ(freePlaces.size(), 3u);
    for (int gap = 1; gap <= 3; ++gap)
        EXPECT_NEAR(freePlaces[gap], 300, 60) << gap;
}

// The chance applies to each block, not to each row, so the share is taken over all the blocks
// generated. Score 100 lies in the band from 64 to 399 where the chance is 0, hence equal bounds
// of 0; the other two cases surround 0.07 and 0.02.
TEST_F(Rise, RainbowChanceByScore) {
    struct Case {
        int score;
        double low, high;
    } cases[] = {{100, 0, 0}, {63, 0.05, 0.09}, {50000, 0.01, 0.03}};
    for (const Case& c : cases) {
        GameBoard* board = boardWith({block(1, 1, 0, 0)});
        board::player::setCurScoreNum(c.score);
        int blocks = 0, rainbows = 0;
        for (int i = 0; i < 3000; ++i) {
            board->randomGenerationCells();
            for (Cell* cell : board->getGeneratedCells()) {
                ++blocks;
                if (cell->cellParam().specific == SPECIFIC_RAINBOW) {
                    ++rainbows;
                    EXPECT_EQ(cell->cellParam().colour, 7);
                }
            }
        }
        double share = static_cast<double>(rainbows) / blocks;
        EXPECT_GE(share, c.low) << c.score;
        EXPECT_LE(share, c.high) << c.score;
        board->removeFromParent();
    }
}

TEST_F(Rise, FixedRowsComeFirstThenRandomRows) {
    CellTypeMgr::getInstance()->readFixedSortData(
        R"({"fixed_groups": [{"group_id": [[2, 3, 0, 2, 4, 1, 3, 4]]}, {"group_id": [[1, 1, 1, 1, 0, 7, 8, 0]]}]})");
    // The step is the index of the next fixed row, so 1 skips the first group and uses the second.
    board::player::setFixedStep(1);
    GameBoard* board = boardWith({block(1, 1, 0, 0)});
    board->randomCells();
    // The row number 0 of the table entry becomes -1, because the new row waits below the board
    // until it rises.
    EXPECT_EQ(board->getRandomCellsParam(), (std::vector<CellParam>{{1, 1, 1, 1, -1, 7, 8, -1}}));
    EXPECT_EQ(board::player::getFixedStep(), 2);
    board->randomCells();
    // The step now equals the number of fixed rows, so a random row is made and the step stays
    // where it is.
    EXPECT_EQ(board::player::getFixedStep(), 2);
    EXPECT_FALSE(board->getRandomCellsParam().empty());
}

TEST_F(Rise, TwoRowsRiseAtZeroAndThreeTenthsAndTheEndPostsAt065) {
    GameBoard* board = boardWith({block(1, 1, 0, 0)}, {block(2, 2, -1, 3)});
    const uint64_t start = frame();
    board->rowCellsUp(2);
    step(1);
    // The first rise step ran: the preview row is in the cells, everything moved up a row.
    EXPECT_EQ(board->cellList().size(), 2u);
    EXPECT_EQ(board->cellList()[0]->cellParam().row, 1);
    step(16);
    // The first rise step ran in frame 1; this is frame 17, one short of the second step in frame
    // 18.
    EXPECT_EQ(board->cellList()[0]->cellParam().row, 1);
    step(1);  // 0.3 s: the second rise step
    EXPECT_EQ(board->cellList()[0]->cellParam().row, 2);
    EXPECT_EQ(board->cellList().size(), 2u + board->getGeneratedCells().size());
    // The rise eases in over 0.3 s, 18 frames.
    step(17);
    // The row number changes at once when a rise step runs, but the block travels there over the
    // next 18 frames. In frame 35 it is still short of 2 * 78 and in frame 36 it arrives.
    EXPECT_LT(board->cellList()[0]->getPositionY(), 2 * 78);
    step(1);
    EXPECT_FLOAT_EQ(board->cellList()[0]->getPositionY(), 2 * 78);
    EXPECT_EQ(countPosts("cells_down"), 0);
    step(3);
    EXPECT_EQ(postFrame("cells_down") - start, 39u);  // 0.65 s
}

// A settle after a rise that leaves fewer than two rows raises more; input waits for them.
TEST_F(Rise, InputStaysOffUntilTheRowsASettleRaisesHaveRisen) {
    struct Case {
        std::vector<CellParam> blocks;
        int framesToInput;  // from the settle: rise steps 0.3 s apart, the end 0.05 s later
    } cases[] = {
        {{block(3, 1, 0, 0)}, 21},                    // one row: one more rises, ends at 0.35 s
        {{block(3, 1, 0, 0), block(2, 2, 1, 0)}, 0},  // two rows: the turn ends at once
    };
    for (const Case& c : cases) {
        GameBoard* board = boardWith(c.blocks, {block(3, 2, -1, 0)}, 10);
        step();
        ASSERT_TRUE(board->getInputEnabled());
        // The notification is handled inside this call, so input may already be on again when it
        // returns. That is why the case with two rows expects 0 frames.
        eng::NotificationCenter::getInstance().postNotification("cells_down");
        int frames = 0;
        // The limit of 120 frames turns input that never comes back into a failed comparison
        // instead of an endless loop.
        while (!board->getInputEnabled() && frames < 120) {
            step();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToInput) << c.blocks.size() << " block(s)";
        board->removeFromParent();
        step();
    }
}

// The level of the generation tables comes from the two revive scores together; huge stored
// scores pick the top level instead of wrapping below every level.
TEST_F(Rise, HugeReviveScoresPickTheTopLevel) {
    CellTypeMgr::getInstance()->clear();
    CellTypeMgr::getInstance()->initWithData(
        R"({"id_groups": [[1], [4]], "levels": [{"min": 0, "max": 100, "group_weights": [1, 0]},)"
        R"( {"min": 101, "max": -1, "group_weights": [0, 1]}]})");
    GameBoard* board = boardWith({block(1, 1, 0, 0)});
    player()->setReviveBeforeScore(INT_MAX);
    player()->setReviveLaterAddScore(INT_MAX);
    logs.clear();
    board->randomGenerationCells();
    ASSERT_FALSE(board->getGeneratedCells().empty());
    for (Cell* cell : board->getGeneratedCells())
        EXPECT_EQ(cell->cellParam().width, 4);
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& line) {
        return line.find("revive scores out of range") != std::string::npos;
    }));
}

TEST_F(Rise, NineRowsWarnAndTenEndTheGame) {
    std::vector<CellParam> blocks;
    // One block of width 2 per row keeps every row occupied and none full, so the settle clears
    // nothing and the row count decides. The colours cycle through 1 to 6 and leave out 7, the
    // rainbow's colour.
    for (int r = 0; r < 9; ++r)
        blocks.push_back(block(2, 1 + r % 6, r, 0));
    GameBoard* board = boardWith(blocks);
    eng::NotificationCenter::getInstance().postNotification("cells_down");
    // The warning is fully opaque as soon as the settle has run; the lower opacity 120 frames
    // later shows that it is animated and not merely switched on.
    EXPECT_EQ(board->getWarningSprite()->getOpacity(), 255);
    step(120);
    EXPECT_LT(board->getWarningSprite()->getOpacity(), 255);
    EXPECT_EQ(countPosts("over"), 0);

    blocks.push_back(block(1, 1, 9, 0));
    board->removeFromParent();
    board = boardWith(blocks);
    posts.clear();
    eng::NotificationCenter::getInstance().postNotification("cells_down");
    EXPECT_EQ(countPosts("over"), 1);
    EXPECT_TRUE(board->getIsGameOver());
    step(60);
    EXPECT_EQ(board->cellList().size(), 10u);  // nothing rose
}

TEST_F(Rise, GameOverGreysBlockByBlockAndReviveClearsTheTopFiveRows) {
    std::vector<CellParam> blocks;
    for (int r = 0; r < 10; ++r)
        blocks.push_back(block(3, 1 + r % 6, r, 0));
    // A rainbow in row 5 sweeps the block under it in row 4.
    blocks[5] = block(1, 7, 5, 1, SPECIFIC_RAINBOW);
    GameBoard* board = boardWith(blocks, {block(2, 3, -1, 6)});
    eng::NotificationCenter::getInstance().postNotification("over");
    eng::NotificationCenter::getInstance().postNotification("over");  // ignored
    auto disabled = [board] {
        return std::count_if(board->cellList().begin(), board->cellList().end(),
                             [](Cell* c) { return c->isDisabled(); });
    };
    // One block every 1.5 / 10 s = 9 frames.
    step(8);
    EXPECT_EQ(disabled(), 0);
    step(1);
    EXPECT_EQ(disabled(), 1);
    step(9);
    EXPECT_EQ(disabled(), 2);
    // Ten blocks need 90 frames. This is frame 99, so the greying has also been given time to run
    // past its end, and the queue must be empty.
    step(81);
    EXPECT_EQ(disabled(), 10);
    EXPECT_TRUE(board->getDisableQueue().empty());

    eng::NotificationCenter::getInstance().postNotification("revive");
    EXPECT_FALSE(board->getIsGameOver());
    // The revive counts as a move although nothing was dragged. The settle that follows raises one
    // row even though four are left, whereas a settle with two rows and no move raises none.
    EXPECT_TRUE(board->getMoveMade());
    std::vector<CellParam> left = params(board);
    ASSERT_EQ(left.size(), 4u);  // rows 0 to 3; row 4 went with the rainbow
    for (const CellParam& p : left)
        EXPECT_LE(p.row, 3);
    // The blocks that survive lose their grey state at once, before any frame runs.
    EXPECT_EQ(disabled(), 0);
    step(18);
    EXPECT_EQ(countPosts("cells_down"), 1);  // 0.3 s later
    step(200);
    EXPECT_TRUE(scores.empty());              // a revive clear scores nothing
    EXPECT_EQ(board->cellList().size(), 5u);  // one new row rose
    EXPECT_TRUE(board->getInputEnabled());
}

// The block in row 9 lies within the top five rows, so it would be gone if the revive had acted.
TEST_F(Rise, ReviveWithoutGameOverDoesNothing) {
    GameBoard* board = boardWith({block(1, 1, 9, 0), block(1, 1, 0, 0)});
    eng::NotificationCenter::getInstance().postNotification("revive");
    EXPECT_EQ(board->cellList().size(), 2u);
    EXPECT_FALSE(board->getMoveMade());
}

TEST_F(Rise, NewGameRaisesTwoRowsAfterThreeTenthsAndReportsThePlayingTime) {
    struct Case {
        int seconds;
        std::vector<std::string> events;
    } cases[] = {{0, {"game_playing", "game_play_offline"}},
                 {59, {"game_playing", "game_play_offline", "duration_m_0"}},
                 {60, {"game_playing", "game_play_offline", "duration_m_1"}},
                 {3600, {"game_playing", "game_play_offline", "duration_m_60"}}};
    for (const Case& c : cases) {
        events.clear();
        sounds.clear();
        posts.clear();
        // Purging drops the game data left by the case before. The tutorial flag is set on the new
        // instance, since the tutorial would otherwise take the place of the normal start.
        GameLayerData::purgeInstance();
        data()->setIsToturialGuided(true);
        store().setStringForKey("gameInfo", "0;1&1&0&0&1&0;;0");  // score 0: not restored
        data()->loadGameInfo();
        // The playing time belongs to the game before and has to be set before the board exists:
        // its events are checked below without a single frame having run. 60 s gives 60 / 60 = 1,
        // hence duration_m_1, and the stored time goes back to 0 so that it is not reported twice.
        player()->setCurGameUsedTime(c.seconds);
        GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
        director().getRunningScene()->addChild(board);
        data()->setGameBoard(board);
        EXPECT_EQ(events, c.events) << c.seconds;
        EXPECT_EQ(store().getIntegerForKey("cur_game_used_time"), 0);
        EXPECT_EQ(sounds, std::vector<std::string>{"audio/newGame.mp3"});
        EXPECT_EQ(played().back(), "audio/newGame.mp3");
        EXPECT_TRUE(board->cellList().empty());
        EXPECT_FALSE(board->getInputEnabled());
        // The start delay lasts 18 frames, so the board is still empty here and the first row
        // comes in with the next frame.
        step(18);
        EXPECT_TRUE(board->cellList().empty());
        step(1);
        EXPECT_FALSE(board->cellList().empty());
        step(60);
        EXPECT_TRUE(board->getInputEnabled());
        std::set<int> rows;
        for (Cell* cell : board->cellList())
            rows.insert(cell->cellParam().row);
        EXPECT_EQ(rows, (std::set<int>{0, 1}));
        board->removeFromParent();
        step();
    }
}

// The last field of the save is 1 for a finished game. The score of 70 would not keep the save
// from being restored as a score of 0 does, so it is this flag that leaves the new board empty.
TEST_F(Rise, AFinishedSaveIsClearedAtTheNextGame) {
    store().setStringForKey("gameInfo", "70;1&1&0&0&1&0;;1");
    data()->setIsToturialGuided(true);
    data()->loadGameInfo();
    GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
    director().getRunningScene()->addChild(board);
    EXPECT_EQ(store().getStringForKey("gameInfo", "unset"), "");
    EXPECT_TRUE(board->cellList().empty());
}
