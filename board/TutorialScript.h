#pragma once

#include <vector>

#include "board/CellParam.h"

// The three scripted steps of the tutorial.
namespace board::tutorial {

struct Step {
    int rowsRaised;
    int allowedRow;
    int allowedCol;
    TIP_ARROW_DIRECTION arrow;
    int targetCol;
    int handFrom;
    int handTo;
};

inline constexpr int kSteps = 3;

const Step& step(int index);
// Record 0 of a step: the first preview row.
CellParam firstRecord(int step);
// The scripted preview rows of a step, in order.
std::vector<std::vector<CellParam>> rows(int step);

}  // namespace board::tutorial
