/*
 * Works out scores, chances, praise and row states from plain numbers and the grid, keeping
 * nothing between calls. A grid entry holds the width of the block covering that place, with 0 for
 * empty, and the hint simulation relies on this to find where blocks start and end. That
 * simulation changes the grid it is given, so it needs a copy; the other grid functions only read.
 */
#include "board/BoardRules.h"

#include <climits>
#include <cmath>

#include "engine/base/Log.h"

namespace board {

// The sum is formed in 64 bits, so two int values cannot overflow before the check. For example,
// 2147483000 + 1000 is held at 2147483647, and 3 + -5 is held at 0.
int clampedSum(long long a, long long b, const char* what) {
    const long long sum = a + b;
    if (sum >= 0 && sum <= INT_MAX)
        return static_cast<int>(sum);
    const int held = sum < 0 ? 0 : INT_MAX;
    eng::log("%s out of range (%lld + %lld), held at %d", what, a, b, held);
    return held;
}

int scoreFactor(int score) {
    struct Step {
        int from;
        int factor;
    };
    // Must stay sorted from high to low, because the first threshold reached wins. A score of 450
    // misses 800, meets 400 and gives 3; below 64 nothing matches and the factor is 1.
    static constexpr Step kSteps[] = {{110000, 10}, {70000, 9}, {40000, 8}, {20000, 7}, {10000, 6},
                                      {5000, 5},    {800, 4},   {400, 3},   {64, 2}};
    for (const Step& step : kSteps)
        if (score >= step.from)
            return step.factor;
    return 1;
}

// The chance does not fall steadily: it is zero from 64 to 399 and returns at 400. Each limit
// belongs to the band above it.
float rainbowChance(int score) {
    if (score < 64)
        return 0.07f;
    if (score < 400)
        return 0.0f;
    if (score < 800)
        return 0.06f;
    if (score < 10000)
        return 0.05f;
    if (score < 20000)
        return 0.04f;
    if (score < 40000)
        return 0.03f;
    return 0.02f;
}

// Rows cleared earlier in the turn raise the value of later ones. With 1 earlier row and 2 now, 56
// - 8 = 48; 3 swept columns and the bonus make 351, and a score of 450 triples that to 1053. The
// factor thus multiplies the swept columns and the bonus as well.
int clearPoints(int earlierRows, int rows, int swept, bool clearBonus, int score) {
    // The k-th row of a turn is worth 8 * 2^(k-1); each term is truncated before subtracting.
    auto total = [](int n) { return static_cast<int>(8.0 * (std::pow(2.0, n) - 1.0)); };
    int base = total(earlierRows + rows);
    if (earlierRows > 0)
        base -= total(earlierRows);
    base += swept;
    if (clearBonus)
        base += 300;
    return base * scoreFactor(score);
}

bool isRowFull(const Grid& grid, int row) {
    for (int c = 0; c < kColumns; ++c)
        if (grid[row][c] == 0)
            return false;
    return true;
}

std::vector<int> fullRows(const Grid& grid) {
    std::vector<int> rows;
    for (int r = 0; r < kRows; ++r)
        if (isRowFull(grid, r))
            rows.push_back(r);
    return rows;
}

bool hasFullRow(const Grid& grid) {
    for (int r = 0; r < kRows; ++r)
        if (isRowFull(grid, r))
            return true;
    return false;
}

int occupiedRowCount(const Grid& grid) {
    int n = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (grid[r][c] != 0) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// Only positive entries count as blocks here, whereas the row checks above treat any non-zero
// entry as filled.
bool isGridClear(const Grid& grid) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (grid[r][c] > 0)
                return false;
    return true;
}

const char* praisePicture(int rows) {
    if (rows <= 1)
        return "";
    if (rows == 2)
        return "game/effect/good.png";
    if (rows == 3)
        return "game/effect/great.png";
    if (rows == 4)
        return "game/effect/excellent.png";
    return "game/effect/amazing.png";
}

// Unlike the picture, a level of 1 or less still gets a sound, the same one as level 2.
const char* praiseSound(int level) {
    if (level == 3)
        return "audio/effectGreat.mp3";
    if (level == 4)
        return "audio/effectExcellent.mp3";
    if (level >= 5)
        return "audio/effectAmazing.mp3";
    return "audio/effectGood.mp3";
}

// `argument` matters only for the format with %d and is 0 otherwise. 59 s gives the fixed
// "duration_m_0", 125 s gives the format with 2, and an hour or more gives "duration_m_60".
const char* durationEventFormat(int seconds, int& argument) {
    argument = 0;
    if (seconds < 1)
        return "";
    if (seconds <= 59)
        return "duration_m_0";
    if (seconds >= 3600)
        return "duration_m_60";
    argument = seconds / 60;
    return "duration_m_%d";
}

void tempoSearch(Grid& grid, int newHead, const CellParam& block) {
    const int r = block.row;
    if (r < 0 || r >= kRows)
        return;
    // The old places are emptied before the new ones are filled, because the two ranges may
    // overlap. A block on columns 1 to 3 moving to head 2 needs columns 2 and 3 free first.
    for (int c = block.headCol; c < block.endCol && c < kColumns; ++c)
        if (c >= 0 && grid[r][c] > 0)
            grid[r][c] = 0;
    for (int q = newHead; q < newHead + block.span && q < kColumns; ++q)
        if (q >= 0 && grid[r][q] == 0)
            grid[r][q] = block.width;

    // Going upwards lets each row fall onto rows that have already settled. Rows below the moved
    // block are not rescanned.
    for (int i = r; i < kRows; ++i) {
        int j = 0;
        while (j < kColumns) {
            int v = grid[i][j];
            if (v < 1) {
                ++j;
                continue;
            }
            // The entry is the block's width, so it also tells where the block ends; the limit
            // keeps the scan inside the row.
            int end = j + v < kColumns ? j + v : kColumns;
            int d = i;
            while (d > 0) {
                bool free = true;
                for (int c = j; c < end; ++c) {
                    if (grid[d - 1][c] != 0) {
                        free = false;
                        break;
                    }
                }
                if (!free)
                    break;
                --d;
            }
            // A resting block is skipped whole. In a row of 2 2 2 2, stepping by one would take
            // the second half of the first block for the start of another.
            if (d == i) {
                j = end;
                continue;
            }
            for (int c = j; c < end; ++c)
                grid[i][c] = 0;
            for (int c = j; c < end; ++c)
                if (grid[d][c] == 0)
                    grid[d][c] = v;
            ++j;
        }
    }
}

}  // namespace board
