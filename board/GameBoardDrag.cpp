// Dragging a block sideways within its row, and what a release does.
#include "board/BoardLinks.h"
#include "board/GameBoard.h"
#include "board/GameLayerData.h"
#include "board/TutorialScript.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/NotificationCenter.h"

using board::kPlace;

namespace {
bool tutorialDone() {
    return GameLayerData::getInstance()->getIsToturialGuided();
}
const board::tutorial::Step& tutorialStep() {
    return board::tutorial::step(GameLayerData::getInstance()->getTutorialStep());
}
}  // namespace

// A true result claims the touch for this board, and only then do the move and release handlers
// receive it.
bool GameBoard::onTouchBegan(const BoardTouch& touch) {
    if (isGameOver || !inputEnabled || isSelSellMoving)
        return false;
    // A block still sliding back from a wrong tutorial drop keeps its selection until the slide
    // ends; a grab in those frames would lose its block to that end and lock every later touch.
    if (selectedCell)
        return false;
    eng::Vec2 point = convertToNodeSpace(touch.location);
    const eng::Size& size = getContentSize();
    if (point.x < 0 || point.y < 0 || point.x > size.width || point.y > size.height)
        return false;
    setSelectCell(point);
    if (!selectedCell)
        return false;
    if (!ghostCell) {
        Cell* ghost = selectedCell->copySelf();
        if (eng::Node* picture = ghost->getCellSprite())
            picture->setOpacity(100);
        ghost->setPosition(selectedCell->getPosition());
        // Drawn below the blocks, which sit at 1, so the copy shows only where the dragged block
        // has moved away.
        cellLayer->addChild(ghost, -1);
        ghostCell = ghost;
    }
    const CellParam& p = selectedCell->cellParam();
    columnHighlight->setPositionX(static_cast<float>(p.headCol) * kPlace);
    // The highlight covers the block's full width, so a span of 3 makes it 3 places wide.
    board::links::setScale9Size(columnHighlight, eng::Size(static_cast<float>(p.span) * kPlace,
                                                           columnHighlight->getContentSize().height));
    columnHighlight->setVisible(true);
    if (tutorialDone())
        tipsFrame->setVisible(false);
    resetTipCellPos();
    // The hint timer is stopped during a drag; onTouchEnded starts the wait again if tips are on.
    unschedule("onTimeOut");
    return true;
}

void GameBoard::setSelectCell(const eng::Vec2& point) {
    selectedCell.reset();
    // Edges are inclusive, so a point on the border between two blocks picks whichever comes first
    // in cells.
    for (Cell* cell : cells) {
        const CellParam& p = cell->cellParam();
        float x = static_cast<float>(p.headCol) * kPlace;
        float y = static_cast<float>(p.row) * kPlace;
        if (point.x >= x && point.x <= x + static_cast<float>(p.span) * kPlace && point.y >= y &&
            point.y <= y + kPlace) {
            selectedCell = cell;
            isSelSellMoving = true;
            break;
        }
    }
    // While the tutorial runs, one block may be taken. The moving flag has to be undone with the
    // selection, or onTouchBegan would refuse the next touch.
    if (selectedCell && !tutorialDone()) {
        const auto& step = tutorialStep();
        const CellParam& p = selectedCell->cellParam();
        if (p.row != step.allowedRow || p.headCol != step.allowedCol) {
            selectedCell.reset();
            isSelSellMoving = false;
        }
    }
}

// Finds the free gap around the block from stored columns, which do not change during a drag. For
// a block over columns 3 and 4 with neighbours ending at 2 and starting at 7, left is 2 and right
// is 7, so x may run from 2 to 5 places.
bool GameBoard::getIsMoveaAvailable(int& left, int& right) const {
    if (!selectedCell)
        return false;
    const CellParam& s = selectedCell->cellParam();
    left = 0;
    right = board::kColumns;
    for (Cell* other : getSameRowCells(s.row)) {
        if (other == selectedCell.get())
            continue;
        const CellParam& o = other->cellParam();
        if (o.endCol <= s.headCol && o.endCol > left)
            left = o.endCol;
        if (o.headCol >= s.endCol && o.headCol < right)
            right = o.headCol;
    }
    float x = selectedCell->getPositionX();
    return x >= static_cast<float>(left) * kPlace &&
           x + static_cast<float>(s.span) * kPlace <= static_cast<float>(right) * kPlace;
}

void GameBoard::onTouchMoved(const BoardTouch& touch) {
    if (!selectedCell)
        return;
    float dx = touch.location.x - touch.previousLocation.x;
    float x = selectedCell->getPositionX();
    int left = 0;
    int right = board::kColumns;
    if (getIsMoveaAvailable(left, right)) {
        float span = static_cast<float>(selectedCell->cellParam().span) * kPlace;
        float nx = x + dx;
        // Clamping at the gap's edges stops a fast swipe from jumping past a neighbour.
        if (nx <= static_cast<float>(left) * kPlace)
            nx = static_cast<float>(left) * kPlace;
        else if (nx + span >= static_cast<float>(right) * kPlace)
            nx = static_cast<float>(right) * kPlace - span;
        selectedCell->setPositionX(nx);
    }
    // Uses the same snapColumn as the release, so the highlight shows where the block would land.
    columnHighlight->setPositionX(static_cast<float>(board::snapColumn(selectedCell->getPositionX())) *
                                  kPlace);
}

void GameBoard::onTouchCancelled(const BoardTouch& touch) {
    // A cancelled touch counts as a drop; otherwise the block would hang between columns with the
    // moving flag still set.
    onTouchEnded(touch);
}

void GameBoard::onTouchEnded(const BoardTouch&) {
    if (selectedCell) {
        board::links::playEffect("audio/blockplace.mp3");
        isSelSellMoving = false;
        if (ghostCell) {
            ghostCell->removeFromParent();
            ghostCell.reset();
        }
        columnHighlight->setVisible(false);
        if (!tutorialDone()) {
            const auto& step = tutorialStep();
            int k = board::snapColumn(selectedCell->getPositionX());
            if (k != step.targetCol) {
                // A wrong drop slides back; the player tries again with input still on.
                Cell* cell = selectedCell;
                const CellParam& p = cell->cellParam();
                cell->setCol(step.allowedCol, step.allowedCol + p.span);
                cell->runAction(eng::Sequence::create(
                    eng::MoveTo::create(0.05f, getPositionByRowCol(p.row, step.allowedCol)),
                    eng::CallFunc::create([this, cell] {
                        if (selectedCell.get() == cell)
                            selectedCell.reset();
                    })));
                upDateBoardIdex();
                // Leaving here skips moveMade and the cells_down path, so the tutorial step
                // remains open and its masks are not hidden.
                return;
            }
            onToturialFinishNotified(nullptr);
        }
        moveMade = true;
        // Must run before the selection is cleared, since it works on selectedCell.
        resetCellPosAndParam();
        selectedCell.reset();
    }
    if (tutorialDone()) {
        if (board::player::getIsTipsBtnOn())
            waitTimeOut();
    } else {
        hideTutorialMasks();
    }
}

// Input goes off for the slide. A block back in its own column gets it on again after 0.1 seconds;
// a moved one posts "cells_down" instead and leaves input to the steps that follow.
void GameBoard::resetCellPosAndParam() {
    if (!selectedCell)
        return;
    notMoved = false;
    inputEnabled = false;
    Cell* cell = selectedCell;
    int k = board::snapColumn(cell->getPositionX());
    if (k == cell->cellParam().headCol)
        notMoved = true;
    cell->setCol(k, k + cell->cellParam().span);
    // The index takes the new column now, ahead of the 0.05 second slide.
    upDateBoardIdex();
    cell->runAction(
        eng::Sequence::create(eng::MoveTo::create(0.05f, getPositionByRowCol(cell->cellParam().row, k)),
                              eng::DelayTime::create(0.05f), eng::CallFunc::create([this] {
                                  // notMoved is read when the slide ends, not when it starts;
                                  // input is off in between, so no new grab can change it.
                                  if (notMoved)
                                      inputEnabled = true;
                                  else
                                      eng::NotificationCenter::getInstance().postNotification("cells_down");
                              })));
}

void GameBoard::hideTutorialMasks() {
    if (maskUp)
        maskUp->setVisible(false);
    if (maskDown)
        maskDown->setVisible(false);
}
