#pragma once

// The grid: 8 columns by 10 rows of 78-pixel places, column 0 at the left, row 0 at the bottom.
namespace board {

inline constexpr int kColumns = 8;
inline constexpr int kRows = 10;
inline constexpr float kPlace = 78.0f;
inline constexpr float kBoardWidth = kColumns * kPlace;  // 624
inline constexpr float kBoardHeight = kRows * kPlace;    // 780
// The cell layer sits this much above the board's own origin.
inline constexpr float kCellLayerLift = 5.0f;
inline constexpr int kMaxWidth = 4;
inline constexpr int kColours = 6;
inline constexpr int kRainbowColour = 7;

using Grid = int[kRows][kColumns];

// The column nearest to a block origin at x: truncate, then round up only past half a place.
inline int snapColumn(float x) {
    int k = static_cast<int>(x / kPlace);
    if (x - static_cast<float>(k) * kPlace > kPlace / 2)
        ++k;
    return k;
}

}  // namespace board
