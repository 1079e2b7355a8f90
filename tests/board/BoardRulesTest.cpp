/*
 * Checks the board's rule functions against tables of inputs and expected results, with no board
 * object and no frame loop. The table tests mostly pick values right at the limits, such as 63 and
 * 64, so that a limit shifted by one shows up. The grid tests write a small board as digit strings
 * through fill, let tempoSearch play one move on that array in place, and then read single places
 * or ask for full rows. Row 0 is the bottom row and 0 is an empty place.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/BoardRules.h"

using namespace board;

// A place is 78 units wide and exactly half of one still rounds down: 78 + 39 stays in column 1,
// while 78 + 39.5 gives 2. A negative x is held at column 0.
TEST(SnapColumn, RoundsUpOnlyPastHalfAPlace) {
    struct Case {
        float x;
        int column;
    } cases[] = {{0, 0},       {39, 0},         {39.01f, 1},         {78, 1},
                 {78 + 39, 1}, {78 + 39.5f, 2}, {5 * 78 + 38.9f, 5}, {7 * 78, 7},
                 {-10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(snapColumn(c.x), c.column) << "x = " << c.x;
}

// Each further row of a combo is worth double, so the points are factor * 2^earlier * (2^rows -
// 1), plus swept, plus 300 per row with the bonus. Score 100 has factor 16, so one earlier row and
// two new ones give 16 * 2 * 3 = 96. At score 64, two bonus rows give 16 * 3 + 600 = 648.
TEST(ClearPoints, RowsComboSweepAndBonusAgainstTheScoreFactor) {
    struct Case {
        int earlier, rows, swept;
        bool bonus;
        int score, points;
    } cases[] = {
        {0, 1, 0, false, 0, 8},       {0, 1, 0, false, 63, 8},      {0, 1, 0, false, 64, 16},
        {0, 1, 0, false, 399, 16},    {0, 1, 0, false, 400, 24},    {0, 1, 0, false, 799, 24},
        {0, 1, 0, false, 800, 32},    {0, 1, 0, false, 5000, 40},   {0, 1, 0, false, 10000, 48},
        {0, 1, 0, false, 20000, 56},  {0, 1, 0, false, 40000, 64},  {0, 1, 0, false, 70000, 72},
        {0, 1, 0, false, 109999, 72}, {0, 1, 0, false, 110000, 80}, {0, 4, 0, false, 0, 120},
        {1, 2, 0, false, 100, 96},    {2, 1, 0, false, 0, 32},      {0, 1, 4, false, 0, 12},
        {0, 1, 0, true, 0, 308},      {0, 2, 0, true, 64, 2 * 324}, {3, 3, 2, false, 0, 8 * 8 * 7 + 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clearPoints(c.earlier, c.rows, c.swept, c.bonus, c.score), c.points)
            << c.earlier << " earlier rows, " << c.rows << " rows, score " << c.score;
}

// The chance does not simply shrink with the score: it is 0 from 64 to 399, comes back at 0.06 and
// then steps down to 0.02.
TEST(RainbowChance, ByScore) {
    struct Case {
        int score;
        float chance;
    } cases[] = {{0, 0.07f},     {63, 0.07f},    {64, 0},        {399, 0},
                 {400, 0.06f},   {800, 0.05f},   {9999, 0.05f},  {10000, 0.04f},
                 {20000, 0.03f}, {39999, 0.03f}, {40000, 0.02f}, {1000000, 0.02f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(rainbowChance(c.score), c.chance) << c.score;
}

TEST(DurationEvent, ByPlayingTime) {
    struct Case {
        int seconds;
        const char* format;
        int argument;
    } cases[] = {{0, "", 0},
                 {1, "duration_m_0", 0},
                 {59, "duration_m_0", 0},
                 {60, "duration_m_%d", 1},
                 {3599, "duration_m_%d", 59},
                 {3600, "duration_m_60", 0}};
    for (const Case& c : cases) {
        // The -1 shows that the argument is written even when the format has no %d to take it.
        int argument = -1;
        EXPECT_STREQ(durationEventFormat(c.seconds, argument), c.format) << c.seconds;
        EXPECT_EQ(argument, c.argument) << c.seconds;
    }
}

TEST(PraiseTables, PictureAndSoundByLevel) {
    EXPECT_STREQ(praisePicture(1), "");
    EXPECT_STREQ(praisePicture(2), "game/effect/good.png");
    EXPECT_STREQ(praisePicture(4), "game/effect/excellent.png");
    EXPECT_STREQ(praisePicture(7), "game/effect/amazing.png");
    EXPECT_STREQ(praiseSound(2), "audio/effectGood.mp3");
    EXPECT_STREQ(praiseSound(3), "audio/effectGreat.mp3");
    EXPECT_STREQ(praiseSound(4), "audio/effectExcellent.mp3");
    EXPECT_STREQ(praiseSound(6), "audio/effectAmazing.mp3");
}

namespace {
// Rows written bottom first as strings of digits (the index value of each place).
void fill(Grid& grid, std::initializer_list<const char*> rows) {
    // Rows that are not listed stay empty. Each string must hold at least kColumns digits, because
    // the loop below reads that many without looking for the end.
    std::memset(grid, 0, sizeof(Grid));
    int r = 0;
    for (const char* row : rows) {
        for (int c = 0; c < kColumns; ++c)
            grid[r][c] = row[c] - '0';
        ++r;
    }
}
}  // namespace

TEST(TempoSearch, MovedBlockFallsThenTheBlocksAboveIt) {
    Grid grid;
    // Row 0 has a gap at column 3; the width-1 block in row 1 at column 4 moves onto it and
    // falls, and the width-2 block above (row 2, columns 3-4) falls into row 1.
    fill(grid, {"33304444", "00001000", "00022000"});
    CellParam moved{1, 1, 0, 1, 1, 4, 5, 1};
    tempoSearch(grid, 3, moved);
    EXPECT_TRUE(isRowFull(grid, 0));
    EXPECT_EQ(grid[1][3], 2);
    EXPECT_EQ(grid[1][4], 2);
    EXPECT_EQ(grid[2][3], 0);
}

TEST(TempoSearch, WideBlockDoesNotFallThroughANarrowGap) {
    Grid grid;
    fill(grid, {"33300111", "03330000"});
    // At column 2 the block covers columns 2 to 4. Row 0 is empty at 3 and 4 but taken at 2, and
    // that one place is enough to hold it up.
    CellParam wide{3, 1, 0, 3, 1, 1, 4, 1};
    tempoSearch(grid, 2, wide);
    EXPECT_EQ(grid[1][2], 3);
    EXPECT_FALSE(hasFullRow(grid));
}

TEST(TempoSearch, NoClearsNoSecondFall) {
    Grid grid;
    // Completing row 1 would need row 0 cleared first: not found.
    fill(grid, {"44440000", "00002222", "01000000"});
    CellParam b{1, 1, 0, 1, 2, 1, 2, 2};
    tempoSearch(grid, 4, b);
    EXPECT_FALSE(hasFullRow(grid));
}

TEST(GridCounts, OccupiedRowsAndClear) {
    Grid grid;
    fill(grid, {"10000000", "00000000", "00000022"});
    // The empty row in the middle is not counted, so this is the number of rows holding something
    // and not the height of the stack.
    EXPECT_EQ(occupiedRowCount(grid), 2);
    EXPECT_FALSE(isGridClear(grid));
    EXPECT_EQ(fullRows(grid).size(), 0u);
    fill(grid, {});
    EXPECT_TRUE(isGridClear(grid));
}
