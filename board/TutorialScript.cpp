/*
 * Supplies the tutorial's fixed data from constant tables: the settings of a step, its first
 * record and its later preview rows. Index ranges cut each step's flat record list into rows, and
 * step numbers are clamped, so 7 reads step 2 and -1 reads step 0.
 */
#include "board/TutorialScript.h"

namespace board::tutorial {
namespace {
constexpr Step kStepTable[kSteps] = {
    {2, 1, 0, ARROW_RIGHT, 2, 2, 3},
    {5, 4, 4, ARROW_LEFT, 3, 5, 3},
    {4, 0, 0, ARROW_RIGHT, 2, 0, 2},
};

struct Record {
    int width, colour, head, end;
};
constexpr int kMaxRecords = 13;
// A width of 0 ends a step's list.
constexpr Record kRecords[kSteps][kMaxRecords] = {
    {{3, 5, 0, 3}, {2, 4, 0, 2}, {3, 2, 5, 8}, {2, 2, 0, 2}, {2, 3, 4, 6}, {2, 6, 6, 8}},
    {{3, 1, 0, 3},
     {3, 5, 5, 8},
     {2, 1, 2, 4},
     {4, 2, 4, 8},
     {4, 6, 0, 4},
     {2, 4, 4, 6},
     {2, 1, 0, 2},
     {2, 4, 2, 4},
     {1, 6, 5, 6},
     {1, 6, 6, 7},
     {1, 2, 7, 8},
     {4, 1, 0, 4},
     {3, 6, 5, 8}},
    {{3, 1, 0, 3},
     {4, 6, 4, 8},
     {2, 2, 0, 2},
     {3, 4, 3, 6},
     {2, 6, 6, 8},
     {1, 3, 0, 1},
     {3, 3, 3, 6},
     {2, 5, 6, 8}},
};

struct Range {
    int first, last;
};
// Both ends are inclusive. Step 0 starts at record 1 because firstRecord already hands out its
// record 0.
const std::vector<Range> kRanges[kSteps] = {
    {{1, 2}, {3, 5}},
    {{0, 1}, {2, 3}, {4, 5}, {6, 10}, {11, 12}},
    {{0, 1}, {2, 4}, {5, 7}},
};

CellParam toParam(const Record& r) {
    CellParam p;
    p.width = p.span = r.width;
    p.colour = r.colour;
    p.specific = SPECIFIC_NORMAL;
    // Preview records have no row on the board yet.
    p.row = p.fallRow = -1;
    p.headCol = r.head;
    p.endCol = r.end;
    return p;
}

int clampStep(int index) {
    return index < 0 ? 0 : (index >= kSteps ? kSteps - 1 : index);
}
}  // namespace

const Step& step(int index) {
    return kStepTable[clampStep(index)];
}

CellParam firstRecord(int index) {
    return toParam(kRecords[clampStep(index)][0]);
}

// The fourth row of step 1 takes records 6 to 10, which cover columns 0 to 3 and 5 to 7 and leave
// column 4 open.
std::vector<std::vector<CellParam>> rows(int index) {
    index = clampStep(index);
    std::vector<std::vector<CellParam>> out;
    for (const Range& range : kRanges[index]) {
        std::vector<CellParam> row;
        for (int i = range.first; i <= range.last && i < kMaxRecords; ++i) {
            if (kRecords[index][i].width == 0)
                break;
            row.push_back(toParam(kRecords[index][i]));
        }
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace board::tutorial
