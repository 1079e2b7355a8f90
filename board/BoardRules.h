#pragma once

#include <vector>

#include "board/BoardGeometry.h"
#include "board/CellParam.h"

// The arithmetic of the rules, free of nodes and time, so the board and its tests share it.
namespace board {

// a + b held to 0 .. INT_MAX, for scores and counters: a damaged store or a huge score never
// makes a negative or wrapped one. When it had to be held, one log line names `what`.
int clampedSum(long long a, long long b, const char* what);

// Points multiplier for the score a clear starts from.
int scoreFactor(int score);
// Chance that a generated block is a rainbow, for the current score.
float rainbowChance(int score);

// Points of one clear: `earlierRows` already cleared this turn, `rows` in this clear,
// `swept` columns of blocks taken by rainbows, `clearBonus` when the board was emptied (after
// the tutorial), `score` before these points.
int clearPoints(int earlierRows, int rows, int swept, bool clearBonus, int score);

bool isRowFull(const Grid& grid, int row);
// Rows whose eight places are all filled, bottom to top.
std::vector<int> fullRows(const Grid& grid);
int occupiedRowCount(const Grid& grid);
bool isGridClear(const Grid& grid);

// The praise picture and sound for a clear of `level` rows (or a combo of that size).
const char* praisePicture(int rows);
const char* praiseSound(int level);

// The playing-time event for `seconds` played, or "" when nothing is sent (0 s).
const char* durationEventFormat(int seconds, int& argument);

// A hinted move on a copy of the index: take `block` out, put it at head column `newHead`,
// then let blocks fall in one bottom-up pass from the block's row.
void tempoSearch(Grid& grid, int newHead, const CellParam& block);
bool hasFullRow(const Grid& grid);

}  // namespace board
