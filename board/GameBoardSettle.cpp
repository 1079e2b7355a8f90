// One settle step: falls, the full-row check and the clear sequences.
#include <algorithm>

#include "board/BoardLinks.h"
#include "board/BoardRules.h"
#include "board/GameBoard.h"
#include "board/GameLayerData.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/base/NotificationCenter.h"

using board::kPlace;

namespace {
// Settles the board one step at a time: blocks fall, full rows are looked for and cleared, and a
// cells_down post starts the next step until nothing falls. The step that finds the board at rest
// then ends the game, warns, raises rows or ends the turn. The checks read boardIndex, so it is
// rebuilt with upDateBoardIdex after blocks move or leave. A clear takes its blocks out of cells
// at once but leaves settling and scoring to delayed actions, which find rowsInClear, comboCount
// and sweptWidthTotal in the board's fields.
void post(const char* name) {
    eng::NotificationCenter::getInstance().postNotification(name);
}
}  // namespace

void GameBoard::onJudgeCellsDownNotified(eng::Ref*) {
    tipsFrame->setVisible(false);
    // Without a selected block the scan starts at row 1, as row 0 has nothing below it to fall
    // into.
    int start = selectedCell ? selectedCell->cellParam().row : 1;
    if (start < 0)
        start = 0;
    eng::Vector<Cell*> falling;
    // Low rows first: judegCanCellFall rebuilds the index after a block that can fall, so blocks
    // higher up are judged after those beneath them.
    for (int r = start; r < board::kRows; ++r)
        for (Cell* cell : cells)
            if (cell->cellParam().row == r && judegCanCellFall(cell))
                falling.pushBack(cell);
    if (!falling.empty()) {
        for (Cell* cell : falling) {
            const CellParam& p = cell->cellParam();
            cell->runAction(eng::MoveTo::create(0.2f, getPositionByRowCol(p.fallRow, p.headCol)));
            cell->setRow(p.fallRow);
        }
        upDateBoardIdex();
        // The delay equals the length of the fall, so full rows are looked for once the blocks
        // have landed.
        scheduleOnce([this](float dt) { judgeEliminateCells(dt); }, 0.2f, "judgeEliminateCells");
        return;
    }
    upDateBoardIdex();
    int n = board::occupiedRowCount(boardIndex);
    if (n >= board::kRows) {
        post("over");
        return;
    }
    if (n == board::kRows - 1) {
        showWarningEffect();
    } else {
        warningSprite->stopAllActions();
        warningSprite->setOpacity(0);
    }
    const bool guided = GameLayerData::getInstance()->getIsToturialGuided();
    // The turn stays open here. When rows rise, rowCellsUp clears moveMade and posts cells_down,
    // and a later settle step can then reach endTurn.
    if (moveMade) {
        if (guided)
            rowCellsUp(isGameBoardClear() ? 2 : 1);
        else
            post("tutorial_next_step");
        return;
    }
    // Fewer than two rows: more rise. The turn ends now, but input waits for the rise's own
    // settle; a touch meanwhile could pick a block still below the board.
    int rising = 0;
    if (isGameBoardClear())
        rising = 2;
    else if (n == 1)
        rising = 1;
    if (rising > 0)
        rowCellsUp(rising);
    endTurn(rising == 0);
}

void GameBoard::endTurn(bool enableInput) {
    comboCount = 0;
    rowsClearedThisTurn = 0;
    GameLayerData* data = GameLayerData::getInstance();
    if (data->getIsToturialGuided()) {
        data->saveGameInfo();
        int t = board::player::getCurGameUsedTime();
        int h = data->getHistoryTime();
        int now = static_cast<int>(eng::Clock::get().nowWholeSeconds());
        data->setHistoryTime(now);
        // Adds the seconds since the stored history time, which has just moved to now: t = 120, h
        // = 1000 and now = 1015 store 135, and the next turn counts from 1015.
        board::player::setCurGameUsedTime(t + now - h);
    }
    inputEnabled = enableInput;
}

bool GameBoard::judegCanCellFall(Cell* cell) {
    const CellParam& p = cell->cellParam();
    const int a = std::max(0, p.headCol);
    const int e = std::min(board::kColumns, p.endCol);
    if (p.row >= 1 && p.row < board::kRows) {
        int target = p.row;
        // Stops at the first row with something in the way, so a block cannot pass through
        // another: from row 5, with rows 4 and 3 free and row 2 taken, target becomes 3.
        for (int r = p.row - 1; r >= 0; --r) {
            bool free = true;
            for (int c = a; c < e; ++c) {
                if (boardIndex[r][c] != 0) {
                    free = false;
                    break;
                }
            }
            if (!free)
                break;
            target = r;
        }
        if (target != p.row)
            cell->setFallRow(target);
    }
    // setFallRow is not called for a block that stays, so its fallRow must already equal its row.
    if (cell->cellParam().fallRow == cell->cellParam().row)
        return false;
    upDateBoardIdex();
    return true;
}

void GameBoard::judgeEliminateCells(float) {
    std::vector<int> rows = board::fullRows(boardIndex);
    sweptWidthTotal = 0;
    if (rows.empty()) {
        post("cells_down");
        return;
    }
    cleanCellsByRow(rows, false);
    // Counting after the call is early enough, because cleanCellsByRow just queues the actions
    // that lead to the combo effects.
    ++comboCount;
}

eng::Vector<Cell*> GameBoard::getCellsCloseNear(Cell* rainbow, eng::Vector<Cell*>& pool) const {
    const CellParam& r = rainbow->cellParam();
    eng::Vector<Cell*> near;
    eng::Vector<Cell*> rest;
    for (Cell* cell : pool) {
        const CellParam& p = cell->cellParam();
        // Strict comparisons, so corners do not count: with the rainbow on columns 2 and 3 (endCol
        // 4), a block starting at 4 is near in the same row but not in the row above.
        bool overlaps = p.headCol < r.endCol && p.endCol > r.headCol;
        bool touchesSide = p.headCol == r.endCol || p.endCol == r.headCol;
        if (((p.row == r.row - 1 || p.row == r.row + 1) && overlaps) || (p.row == r.row && touchesSide))
            near.pushBack(cell);
        else
            rest.pushBack(cell);
    }
    // Blocks found near leave the pool, so one that lies between two rainbows is removed and
    // counted once.
    pool = std::move(rest);
    return near;
}

void GameBoard::cleanCellsByRow(const std::vector<int>& rows, bool isRevive) {
    rowsInClear = static_cast<int>(rows.size());
    eng::Vector<Cell*> removeList;
    eng::Vector<Cell*> pool;
    for (int row : rows)
        for (Cell* cell : cells)
            if (cell->cellParam().row == row)
                removeList.pushBack(cell);
    for (Cell* cell : cells)
        if (!removeList.contains(cell))
            pool.pushBack(cell);

    const size_t ownRows = removeList.size();
    bool rainbowSeen = false;
    // Goes by index because the list grows inside the loop. A rainbow swept in this way sweeps its
    // own neighbours in turn.
    for (size_t i = 0; i < removeList.size(); ++i) {
        Cell* cell = removeList[i];
        if (cell->cellParam().specific != SPECIFIC_RAINBOW)
            continue;
        rainbowSeen = true;
        for (Cell* neighbour : getCellsCloseNear(cell, pool)) {
            removeList.pushBack(neighbour);
            sweptWidthTotal += neighbour->cellParam().span;
        }
    }

    for (Cell* cell : removeList)
        cells.eraseObject(cell);
    upDateBoardIdex();

    // The hint goes first: it puts its block back at its place, which the anchor shift below
    // must start from.
    for (Cell* cell : removeList)
        if (cell == tipCell.get())
            resetTipCellPos();
    for (Cell* cell : removeList) {
        cell->centrePictureAnchor();
        cell->setCascadeOpacityEnabled(true);
    }

    for (size_t i = 0; i < removeList.size(); ++i) {
        Cell* cell = removeList[i];
        // One block carries both calls below, so a clear settles and scores once however many
        // blocks it removes.
        const bool last = i + 1 == removeList.size();
        const bool withScore = last && !isRevive;
        eng::Vector<eng::FiniteTimeAction*> steps;
        steps.pushBack(eng::DelayTime::create(0.13f));
        if (!isRevive && rainbowSeen) {
            if (cell->cellParam().specific == SPECIFIC_RAINBOW) {
                steps.pushBack(eng::CallFunc::create([cell] { cell->playRainbowBlastEffect(); }));
                steps.pushBack(eng::DelayTime::create(1.0f));
            } else if (i < ownRows) {
                steps.pushBack(eng::DelayTime::create(1.0f));
            } else {
                auto* blink =
                    eng::Sequence::create(eng::FadeTo::create(0.15f, 150), eng::FadeTo::create(0.15f, 255));
                steps.pushBack(eng::Repeat::create(blink, 3));
                steps.pushBack(eng::DelayTime::create(0.15f));
            }
        }
        if (withScore)
            steps.pushBack(eng::CallFunc::create([this] { settleCall(); }));
        steps.pushBack(eng::FadeTo::create(0.1f, 155));
        // Comes 0.1 s after settleCall, so the points are worked out before a fall of 0.2 s ends
        // and judgeEliminateCells zeroes sweptWidthTotal.
        if (withScore)
            steps.pushBack(eng::CallFunc::create([this] { scoreStep(); }));
        steps.pushBack(eng::CallFunc::create([cell] { cell->playJewelBlastEffect(); }));
        steps.pushBack(eng::FadeOut::create(0.1f));
        steps.pushBack(eng::DelayTime::create(0.1f));
        steps.pushBack(eng::RemoveSelf::create());
        cell->runAction(eng::Sequence::createWithList(steps));
    }
}

void GameBoard::settleCall() {
    // Drops a settle still pending from a revive, as this method posts one itself.
    unschedule("onCellsDownSchedule");
    // Read before the post, which can lead to new rows and so hide that the board was empty.
    boardCleared = isGameBoardClear();
    post("cells_down");
}

void GameBoard::scoreStep() {
    showAfterElimateAniEffect(rowsInClear);
    board::links::playComboEffect(std::min(comboCount, 5));
    if (boardCleared)
        showClearEffect(rowsInClear > 1);
}

// Posts the settle after a revive, whose removal actions carry no settleCall.
void GameBoard::onCellsDownSchedule(float) {
    post("cells_down");
}
