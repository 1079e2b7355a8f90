#pragma once

#include <cstdint>

#include "board/IntBox.h"

// The kind of a block.
enum SPECIFIC_TYPE : int32_t {
    SPECIFIC_NORMAL = 0,
    SPECIFIC_RAINBOW = 1,
};

// Which way the hint arrow points.
enum TIP_ARROW_DIRECTION : int32_t {
    ARROW_NONE = 0,
    ARROW_RIGHT = 1,
    ARROW_LEFT = 2,
};

// One block, eight numbers in this order (the fixed-row files use the same order).
struct CellParam {
    int32_t width = 0;     // 1 to 4 columns; also what the board index holds for its places
    int32_t colour = 0;    // 1 to 6, 7 for a rainbow
    int32_t specific = 0;  // a SPECIFIC_TYPE
    int32_t span = 0;      // equal to width; used for geometry
    int32_t row = 0;       // 0 to 9 from the bottom, -1 before rising
    int32_t headCol = 0;   // leftmost column covered
    int32_t endCol = 0;    // one past the rightmost column covered
    int32_t fallRow = 0;   // the row the block stands on or is falling to

    bool operator==(const CellParam&) const = default;
};

// A fixed-row entry: the same eight numbers.
struct FixedCell {
    int32_t width = 0;
    int32_t colour = 0;
    int32_t specific = 0;
    int32_t span = 0;
    int32_t row = 0;
    int32_t headCol = 0;
    int32_t endCol = 0;
    int32_t fallRow = 0;

    bool operator==(const FixedCell&) const = default;
};
