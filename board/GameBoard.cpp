/*
 * Builds the playing field and brings it to its starting state. init registers the touch listener,
 * resets the state, builds the view, and ends in one of three starts: the tutorial, a saved game,
 * or a new game whose first rows rise after a short delay. The block list is the source and the
 * grid index is rebuilt from it, so code that changes a block's columns or landing row has to call
 * upDateBoardIdex before reading the grid. Notifications and timers hold the raw board pointer, so
 * leaving the scene and destruction undo those links.
 */
#include "board/GameBoard.h"

#include <cstdio>
#include <cstdlib>

#include "board/BoardLinks.h"
#include "board/BoardRules.h"
#include "board/GameLayerData.h"
#include "board/TutorialScript.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

using board::kPlace;

GameBoard* GameBoard::create(const eng::Size& size, const std::string& boardPicture) {
    return eng::makeAutoreleased<GameBoard>(size, boardPicture);
}

// The size is set before initView, which lays everything out from getContentSize, and initData
// runs before it because initView may already add blocks to the lists that initData empties.
bool GameBoard::init(const eng::Size& size, const std::string& boardPicture) {
    if (!eng::Node::init())
        return false;
    initListener();
    setContentSize(size);
    initData();
    initView();
    if (eng::Node* picture = board::links::makeFileSprite(boardPicture)) {
        picture->setPosition(size.width / 2, size.height / 2 - 4);
        addChild(picture, 0);
    }
    return true;
}

GameBoard::~GameBoard() {
    removeObservers();
    if (tipCell) {
        tipCell->removeTipArrow();
        tipCell->stopAllActions();
        tipCell.reset();
    }
    // existingInstance may give null, and the comparison keeps a newer board's registration in
    // place when this one is destroyed late.
    if (auto* data = GameLayerData::existingInstance(); data && data->getGameBoard() == this)
        data->setGameBoard(nullptr);
}

void GameBoard::onExit() {
    eng::Node::onExit();
    // Drops pending one-shot timers such as newGameRows, whose callbacks would otherwise run on a
    // board outside the scene.
    unscheduleAllCallbacks();
    // Nothing may reach a board that has left the scene.
    if (auto* data = GameLayerData::existingInstance(); data && data->getGameBoard() == this)
        data->setGameBoard(nullptr);
}

void GameBoard::initListener() {
    // Calling this again replaces the listener, so one touch is not handled twice.
    if (touchListener)
        eng::EventDispatcher::getInstance().removeEventListener(touchListener);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    auto touch = [](eng::Touch* t) { return BoardTouch{t->getLocation(), t->getPreviousLocation()}; };
    listener->onTouchBegan = [this, touch](eng::Touch* t, eng::Event*) { return onTouchBegan(touch(t)); };
    listener->onTouchMoved = [this, touch](eng::Touch* t, eng::Event*) { onTouchMoved(touch(t)); };
    listener->onTouchEnded = [this, touch](eng::Touch* t, eng::Event*) { onTouchEnded(touch(t)); };
    listener->onTouchCancelled = [this, touch](eng::Touch* t, eng::Event*) { onTouchCancelled(touch(t)); };
    eng::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, this);
    touchListener = listener;
}

void GameBoard::removeObservers() {
    if (!observing)
        return;
    auto& center = eng::NotificationCenter::getInstance();
    // The names must match those registered in initData; one missing here would leave a callback
    // with a dangling this.
    for (const char* name :
         {"over", "revive", "cells_down", "tutorial_start", "toturial_finish", "tutorial_next_step"})
        center.removeObserver(this, name);
    observing = false;
}

// Clearing the lists does not take block nodes out of cellLayer. Input is left off; the tutorial
// and a restored game switch it on at the end of their start.
void GameBoard::initData() {
    isGameOver = false;
    isSelSellMoving = false;
    moveMade = false;
    inputEnabled = false;
    notMoved = false;
    selectedCell.reset();
    ghostCell.reset();
    tipCell.reset();
    for (auto& row : boardIndex)
        for (int& place : row)
            place = 0;
    cells.clear();
    generatedCells.clear();
    previewParams.clear();
    disableQueue.clear();
    lastScoreAdd = 0;
    sweptWidthTotal = 0;
    comboCount = 0;
    rowsClearedThisTurn = 0;
    boardCleared = false;
    riseInterval = 0.3f;

    // Removing first keeps a second call from registering the handlers twice, which would run a
    // turn's steps twice per notification.
    removeObservers();
    auto& center = eng::NotificationCenter::getInstance();
    center.addObserver(this, "over", [this](eng::Ref* o) { onGameOverNotified(o); });
    center.addObserver(this, "revive", [this](eng::Ref* o) { onGameReviveNotified(o); });
    center.addObserver(this, "cells_down", [this](eng::Ref* o) { onJudgeCellsDownNotified(o); });
    center.addObserver(this, "tutorial_start", [this](eng::Ref* o) { createBoardInTutorial(o); });
    center.addObserver(this, "toturial_finish", [this](eng::Ref* o) { onToturialFinishNotified(o); });
    center.addObserver(this, "tutorial_next_step", [this](eng::Ref* o) { onToturialNextNotified(o); });
    observing = true;
}

eng::Node* GameBoard::viewNode(eng::Node* picture, const eng::Size& size) {
    // The rules move, show and fade these nodes; an empty node carries that state when the
    // picture is missing.
    if (picture)
        return picture;
    eng::Node* node = eng::Node::create();
    node->setContentSize(size);
    return node;
}

void GameBoard::initView() {
    const eng::Size size = getContentSize();
    const eng::Size column(kPlace, board::kBoardHeight);

    columnHighlight = viewNode(board::links::makeScale9Sprite("cells/jewel_bg_frame.png", column), column);
    // Anchored at the bottom left so that a column number times kPlace is directly the x position.
    columnHighlight->setAnchorPoint(eng::Vec2(0, 0));
    columnHighlight->setPosition(0, board::kCellLayerLift);
    columnHighlight->setVisible(false);
    addChild(columnHighlight, 1);

    tipsFrame = viewNode(board::links::makeScale9Sprite("cells/tips_frame.png", column), column);
    tipsFrame->setAnchorPoint(eng::Vec2(0, 0));
    tipsFrame->setPosition(0, board::kCellLayerLift);
    tipsFrame->setVisible(false);
    addChild(tipsFrame, 1);

    // Clips its children, so blocks waiting at row -1 stay hidden below the field until they rise.
    cellLayer = board::links::makeClippingPanel(eng::Size(board::kBoardWidth, board::kBoardHeight));
    cellLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    cellLayer->setPosition(size.width / 2, size.height / 2 + board::kCellLayerLift);
    addChild(cellLayer, 1);

    warningSprite = viewNode(board::links::makeFileSprite("img/warning_bg.png"), size);
    warningSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    warningSprite->setPosition(size.width / 2, size.height / 2);
    warningSprite->setOpacity(0);
    addChild(warningSprite, 1);

    previewBg = viewNode(board::links::makeFrameSprite("game/report_bg.png"), eng::Size(660, 50));
    previewBg->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    previewBg->setPosition(size.width / 2, size.height / 2 - 450);
    addChild(previewBg, 1);

    previewStrip = board::links::makeClippingPanel(eng::Size(620, 24));
    previewStrip->setAnchorPoint(eng::Vec2(0, 0));
    previewStrip->setPosition(20, 26);
    previewBg->addChild(previewStrip);

    handSprite = viewNode(board::links::makeFrameSprite("game/hand.png"), eng::Size(80, 100));
    handSprite->setAnchorPoint(eng::Vec2(0, 0));
    handSprite->setVisible(false);
    addChild(handSprite, 1);

    GameLayerData* data = GameLayerData::getInstance();
    // The tutorial start returns early, so the play events below are sent for ordinary games only.
    if (!data->getIsToturialGuided()) {
        // A tutorial left unfinished starts again from its first step in every new scene.
        data->setTutorialStep(0);
        makeTutorialMasks();
        tutorialFirstCells();
        riseTutorialCell(board::tutorial::step(data->getTutorialStep()).rowsRaised);
        inputEnabled = true;
        return;
    }
    board::links::sendEvent("game_playing");
    board::links::sendEvent(board::links::isNetworkConnected() ? "game_play_online" : "game_play_offline");
    if (data->hasGameSaveStatus())
        restoreSavedGame();
    else
        newGameStart();
}

// Recreates the saved blocks where they stood, with no rise, so input can go on at once. The index
// is rebuilt after the loop because it reads the complete block list.
void GameBoard::restoreSavedGame() {
    GameLayerData* data = GameLayerData::getInstance();
    board::player::setCurScoreNum(data->getSavedGameScore());
    for (const CellParam& record : data->getSavedCells()) {
        Cell* cell = Cell::create(record.width, record.colour, static_cast<SPECIFIC_TYPE>(record.specific));
        cell->setCellParam(record);
        cell->setRow(record.row);
        cell->setCol(record.headCol, record.endCol);
        addCellToLayer(cell, getPositionByRowCol(record.row, record.headCol));
        cells.pushBack(cell);
    }
    previewParams = data->getSavedPreview();
    showReportCells();
    upDateBoardIdex();
    inputEnabled = true;
}

void GameBoard::newGameStart() {
    GameLayerData* data = GameLayerData::getInstance();
    if (data->getIsGameOver())
        data->cleanGameInfo();
    board::links::playEffect("audio/newGame.mp3");
    std::srand(static_cast<unsigned>(eng::Clock::get().nowWholeSeconds()));
    // The two rows come in from a named timer, so newGameStart returns with the board still empty
    // and input still off.
    scheduleOnce(
        [this](float) {
            randomCells();
            rowCellsUp(2);
        },
        0.3f, "newGameRows");
    // The event depends on the playing time gathered so far, so it has to be worked out before the
    // time is set back to 0.
    int argument = 0;
    const char* event = board::durationEventFormat(board::player::getCurGameUsedTime(), argument);
    // An empty format means no event for this duration. Otherwise argument fills the format, and
    // snprintf cuts a name longer than 31 characters.
    if (*event) {
        char name[32];
        std::snprintf(name, sizeof name, event, argument);
        board::links::sendEvent(name);
    }
    board::player::setCurGameUsedTime(0);
}

Cell* GameBoard::makeCell(const CellParam& record) const {
    Cell* cell = Cell::create(record.width, record.colour, static_cast<SPECIFIC_TYPE>(record.specific));
    cell->setCol(record.headCol, record.endCol);
    return cell;
}

void GameBoard::addCellToLayer(Cell* cell, const eng::Vec2& position) {
    cell->setPosition(position);
    cellLayer->addChild(cell, 1);
}

// Rebuilds the index from nothing. It uses fallRow, not row, so a falling block already counts at
// its destination. A block of width 3 at headCol 2 with fallRow 0 sets columns 2, 3 and 4 of row 0
// to 3.
void GameBoard::upDateBoardIdex() {
    for (auto& row : boardIndex)
        for (int& place : row)
            place = 0;
    for (Cell* cell : cells) {
        const CellParam& p = cell->cellParam();
        // Only records that fit the grid get here; the bounds keep a stray one from writing
        // outside the index.
        if (p.fallRow < 0 || p.fallRow >= board::kRows)
            continue;
        for (int k = p.headCol < 0 ? 0 : p.headCol; k < p.endCol && k < board::kColumns; ++k)
            boardIndex[p.fallRow][k] = p.width;
    }
}

bool GameBoard::isGameBoardClear() const {
    return board::isGridClear(boardIndex);
}

// Gives the bottom-left corner of a place: row 2, column 3 is (3 * kPlace, 2 * kPlace), and row -1
// lies one place below the field.
eng::Vec2 GameBoard::getPositionByRowCol(int row, int col) {
    return eng::Vec2(static_cast<float>(col) * kPlace, static_cast<float>(row) * kPlace);
}
