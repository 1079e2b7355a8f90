// Move hints after five idle seconds.
#include <cstring>

#include "board/BoardLinks.h"
#include "board/BoardRules.h"
#include "board/GameBoard.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

using board::kPlace;

// Shows a move hint when the player is idle. A one-shot timer leads to a search that tries blocks
// one after another on a copy of the board and stops at the first slide that fills a row. That
// block then nudges towards its target while tipsFrame marks the place it would take. tipCell
// remembers the hinted block, so resetTipCellPos can put it back before the next hint or before it
// is removed. Calling waitTimeOut again restarts the five seconds.
void GameBoard::waitTimeOut() {
    unschedule("onTimeOut");
    scheduleOnce([this](float dt) { onTimeOut(dt); }, 5.0f, "onTimeOut");
}

void GameBoard::onTimeOut(float) {
    if (inputEnabled)
        searchElimateTipCell();
}

eng::Vector<Cell*> GameBoard::getSameRowCells(int row) const {
    eng::Vector<Cell*> same;
    for (Cell* cell : cells)
        if (cell->cellParam().row == row)
            same.pushBack(cell);
    return same;
}

void GameBoard::tempoSearch(board::Grid& grid, int newHead, Cell* cell) const {
    board::tempoSearch(grid, newHead, cell->cellParam());
}

bool GameBoard::search(Cell* cell, TIP_ARROW_DIRECTION& direction, int& column) const {
    const CellParam& p = cell->cellParam();
    const int r = p.row;
    const int h = p.headCol;
    const int e = p.endCol;
    if (r < 0 || r >= board::kRows)
        return false;
    bool leftPossible = true;
    bool rightPossible = true;
    for (Cell* other : cells) {
        if (other == cell || other->cellParam().row != r)
            continue;
        // endCol is the column just past a block, so a neighbour whose endCol equals h touches on
        // the left and bars that way.
        if (other->cellParam().endCol == h)
            leftPossible = false;
        if (other->cellParam().headCol == e)
            rightPossible = false;
    }
    board::Grid grid;
    if (leftPossible && h >= 1) {
        for (int k = h - 1; k >= 0; --k) {
            if (boardIndex[r][k] != 0)
                break;
            // Each trial column gets a fresh copy, so one trial leaves no trace in the next or in
            // boardIndex.
            std::memcpy(grid, boardIndex, sizeof grid);
            board::tempoSearch(grid, k, p);
            if (board::hasFullRow(grid)) {
                direction = ARROW_LEFT;
                column = k;
                return true;
            }
        }
    }
    if (rightPossible && e <= 7) {
        for (int j = e; j <= 7; ++j) {
            if (boardIndex[r][j] != 0)
                break;
            // j is the last column the block would cover, k its new head: span 3 ending at j = 7
            // gives k = 5.
            int k = j + 1 - p.span;
            std::memcpy(grid, boardIndex, sizeof grid);
            board::tempoSearch(grid, k, p);
            if (board::hasFullRow(grid)) {
                direction = ARROW_RIGHT;
                column = k;
                return true;
            }
        }
    }
    return false;
}

void GameBoard::searchElimateTipCell() {
    resetTipCellPos();
    Cell* found = nullptr;
    TIP_ARROW_DIRECTION direction = ARROW_NONE;
    int column = 0;
    for (Cell* cell : cells) {
        if (search(cell, direction, column)) {
            found = cell;
            break;
        }
    }
    if (!found)
        return;
    tipCell = found;
    found->setTipArrow(direction);
    const eng::Vec2 nudge(direction == ARROW_RIGHT ? 10.0f : -10.0f, 0);
    const CellParam& p = found->cellParam();
    const eng::Vec2 home = getPositionByRowCol(p.row, p.headCol);
    // Each nudge ends with a MoveTo to home, so no drift builds up. Three nudges take 3 x 0.41 =
    // 1.23 s, then comes a second of rest.
    auto* once = eng::Sequence::create(eng::DelayTime::create(0.15f), eng::MoveBy::create(0.13f, nudge),
                                       eng::MoveTo::create(0.13f, home));
    found->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::Repeat::create(once, 3), eng::DelayTime::create(1.0f))));
    tipsFrame->setPosition(static_cast<float>(column) * kPlace, static_cast<float>(p.row) * kPlace + 5);
    board::links::setScale9Size(tipsFrame, eng::Size(static_cast<float>(p.span) * kPlace, kPlace));
    tipsFrame->setVisible(true);
}

void GameBoard::resetTipCellPos() {
    if (!tipCell)
        return;
    tipCell->removeTipArrow();
    tipCell->stopAllActions();
    const CellParam& p = tipCell->cellParam();
    // The block may have been stopped halfway through a nudge, so its place is set again from row
    // and column.
    tipCell->setPosition(getPositionByRowCol(p.row, p.headCol));
    tipCell.reset();
}
