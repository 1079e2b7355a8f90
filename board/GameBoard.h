/*
 * Holds the field as a list of blocks plus a grid of widths derived from it, and declares the
 * steps of a turn. A touch selects a block, moves are limited to the free span of its row, and the
 * release snaps it to a column; a changed column posts "cells_down", which leads to
 * onJudgeCellsDownNotified and the settling steps. Input goes off at the drop, which refuses new
 * drags until a later step turns it on. init registers the notifications and builds the nodes, so
 * it must succeed before the other methods are used.
 */
#pragma once

#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/Cell.h"
#include "board/CellParam.h"
#include "board/Retained.h"
#include "engine/base/RefVector.h"
#include "engine/nodes/Node.h"

namespace eng {
class EventListener;
}

// A touch as the board sees it: where it is and where it was, in world coordinates.
struct BoardTouch {
    eng::Vec2 location;
    eng::Vec2 previousLocation;
};

// The playing field: 8 x 10 places, its blocks, and the whole turn cycle (drag, fall, clear,
// score, rise, hints, tutorial), chained by actions, one-shot timers and notifications.
class GameBoard : public eng::Node {
public:
    static GameBoard* create(const eng::Size& size, const std::string& boardPicture);
    bool init(const eng::Size& size, const std::string& boardPicture);
    ~GameBoard() override;

    void onExit() override;

    void initData();
    void initView();
    void initListener();

    // --- flags ----------------------------------------------------------------------------
    virtual bool getIsGameOver() const { return isGameOver; }
    virtual void setIsGameOver(bool over) { isGameOver = over; }
    virtual bool getIsSelSellMoving() const { return isSelSellMoving; }
    // True from a successful grab to the release; onTouchBegan refuses a second finger while it is
    // set.
    virtual void setIsSelSellMoving(bool moving) { isSelSellMoving = moving; }
    bool getMoveMade() const { return moveMade; }
    bool getInputEnabled() const { return inputEnabled; }
    // True when the last drop ended in the block's starting column, in which case no settling is
    // started.
    bool getNotMoved() const { return notMoved; }

    // --- grid -----------------------------------------------------------------------------
    void upDateBoardIdex();
    bool isGameBoardClear() const;
    static eng::Vec2 getPositionByRowCol(int row, int col);
    // Returns a copy, unlike cellList, so the caller's list does not follow later changes.
    eng::Vector<Cell*> getGameBoardAllCells() const { return cells; }
    std::vector<CellParam> getRandomCellsParam() const { return previewParams; }
    const board::Grid& getBoardIndex() const { return boardIndex; }
    const eng::Vector<Cell*>& cellList() const { return cells; }

    // --- dragging -------------------------------------------------------------------------
    bool onTouchBegan(const BoardTouch& touch);
    void onTouchMoved(const BoardTouch& touch);
    void onTouchEnded(const BoardTouch& touch);
    void onTouchCancelled(const BoardTouch& touch);
    // The point is in this node's coordinates. The selection ends up null when no block is hit or
    // the tutorial step forbids the one hit.
    void setSelectCell(const eng::Vec2& point);
    // left and right receive the columns the block may span, right exclusive. With no selection
    // they are not written and the result is false.
    bool getIsMoveaAvailable(int& left, int& right) const;
    void resetCellPosAndParam();
    Cell* getSelectedCell() const { return selectedCell; }
    Cell* getGhostCell() const { return ghostCell; }

    // --- settling -------------------------------------------------------------------------
    void onJudgeCellsDownNotified(eng::Ref* object);
    bool judegCanCellFall(Cell* cell);
    void judgeEliminateCells(float dt);
    void cleanCellsByRow(const std::vector<int>& rows, bool isRevive);
    eng::Vector<Cell*> getCellsCloseNear(Cell* rainbow, eng::Vector<Cell*>& pool) const;
    void onCellsDownSchedule(float dt);

    // --- scoring --------------------------------------------------------------------------
    void showAfterElimateAniEffect(int rows);
    void showScoreAddEffect(int points);
    void showGoodEffect(int rows);
    void showCombEffect(int combo);
    void showClearEffect(bool higher);
    int getLastScoreAdd() const { return lastScoreAdd; }
    int getComboCount() const { return comboCount; }
    int getRowsClearedThisTurn() const { return rowsClearedThisTurn; }
    int getSweptWidthTotal() const { return sweptWidthTotal; }

    // --- rising ---------------------------------------------------------------------------
    void rowCellsUp(int n);
    void showAndRiseCells(float dt);
    void doRiseCellsAni();
    void randomCells();
    void randomGenerationCells();
    bool rangeColIdex();
    void showReportCells();
    void showWarningEffect();
    void onGameOverNotified(eng::Ref* object);
    void onBoadDisableProgress(float dt);
    void onGameReviveNotified(eng::Ref* object);
    const eng::Vector<Cell*>& getGeneratedCells() const { return generatedCells; }
    const eng::Vector<Cell*>& getDisableQueue() const { return disableQueue; }
    float getRiseInterval() const { return riseInterval; }

    // --- hints ----------------------------------------------------------------------------
    void waitTimeOut();
    void onTimeOut(float dt);
    void searchElimateTipCell();
    bool search(Cell* cell, TIP_ARROW_DIRECTION& direction, int& column) const;
    eng::Vector<Cell*> getSameRowCells(int row) const;
    void tempoSearch(board::Grid& grid, int newHead, Cell* cell) const;
    void resetTipCellPos();
    Cell* getTipCell() const { return tipCell; }

    // --- tutorial -------------------------------------------------------------------------
    void createBoardInTutorial(eng::Ref* object);
    void tutorialFirstCells();
    void riseTutorialCell(int n);
    void tutorialReportCells(const std::vector<CellParam>& records);
    void showTutorialHand();
    void onToturialNextNotified(eng::Ref* object);
    // onTouchEnded also calls this directly with a null object, so it cannot count on one.
    void onToturialFinishNotified(eng::Ref* object);

    // --- view nodes -----------------------------------------------------------------------
    eng::Node* getCellLayer() const { return cellLayer; }
    eng::Node* getColumnHighlight() const { return columnHighlight; }
    eng::Node* getTipsFrame() const { return tipsFrame; }
    eng::Node* getWarningSprite() const { return warningSprite; }
    eng::Node* getPreviewStrip() const { return previewStrip; }
    eng::Node* getHandSprite() const { return handSprite; }
    eng::Node* getMaskUp() const { return maskUp; }
    eng::Node* getMaskDown() const { return maskDown; }

    // View pointers stay null until init has built them, and the drag handlers use columnHighlight
    // and cellLayer without a check.
    GameBoard() = default;

private:
    // A block for a record: created, placed in its columns, not yet added anywhere.
    Cell* makeCell(const CellParam& record) const;
    void addCellToLayer(Cell* cell, const eng::Vec2& position);
    void newGameStart();
    void restoreSavedGame();
    // Combo counters back to 0, the save and the playing time; input on unless rows still rise.
    void endTurn(bool enableInput);
    void settleCall();
    void scoreStep();
    void hideTutorialMasks();
    void runShake(float duration, float strength);
    // A view node from a picture, or an empty node of `size` when the picture is missing.
    eng::Node* viewNode(eng::Node* picture, const eng::Size& size);
    void makeTutorialMasks();
    void tutorialRiseStep();
    void tutorialRiseEnd();
    void removeObservers();

    bool isGameOver = false;
    bool isSelSellMoving = false;
    bool moveMade = false;
    // Checked when a touch begins, not while one moves, so switching it off does not stop a drag
    // in progress.
    bool inputEnabled = false;
    bool notMoved = false;
    // Kept through the slide back after a wrong tutorial drop, so a non-null value also means that
    // new grabs are refused.
    board::Retained<Cell> selectedCell;
    // The faded copy that marks the starting place during a drag; removed at the release.
    board::Retained<Cell> ghostCell;
    board::Retained<Cell> tipCell;
    // 0 for an empty place, otherwise the width of the block covering it. Derived from cells by
    // upDateBoardIdex, so a direct change is lost at the next rebuild.
    board::Grid boardIndex = {};
    eng::Vector<Cell*> cells;
    eng::Vector<Cell*> generatedCells;
    std::vector<CellParam> previewParams;
    eng::Vector<Cell*> disableQueue;
    int lastScoreAdd = 0;
    int sweptWidthTotal = 0;
    int comboCount = 0;
    int rowsClearedThisTurn = 0;
    int rowsInClear = 0;
    bool boardCleared = false;
    float riseInterval = 0.3f;
    int tutorialRowIndex = 0;

    // The nodes made in initView belong to the node tree: they are children of this board, apart
    // from previewStrip, which hangs under previewBg. The pointers do not own them.
    eng::Node* columnHighlight = nullptr;
    eng::Node* tipsFrame = nullptr;
    eng::Node* cellLayer = nullptr;
    eng::Node* warningSprite = nullptr;
    eng::Node* previewBg = nullptr;
    eng::Node* previewStrip = nullptr;
    eng::Node* handSprite = nullptr;
    // Null until the tutorial masks are made, so test before use as hideTutorialMasks does.
    eng::Node* maskUp = nullptr;
    eng::Node* maskDown = nullptr;
    // True while the notification handlers are registered; it makes a second removeObservers call
    // do nothing.
    bool observing = false;
    eng::EventListener* touchListener = nullptr;  // held by the dispatcher while this board lives
};
