// The scripted three-step tutorial on the real board.
#include "board/BoardLinks.h"
#include "board/CellTypeMgr.h"
#include "board/GameBoard.h"
#include "board/GameLayerData.h"
#include "board/TutorialScript.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"

using board::kPlace;

namespace {
void post(const char* name) {
    eng::NotificationCenter::getInstance().postNotification(name);
}
int currentStep() {
    return GameLayerData::getInstance()->getTutorialStep();
}
}  // namespace

// Both masks start hidden, and tutorialRiseEnd shows them once the rows are up. The upper one is
// anchored at its bottom edge and the lower one at its top edge, so each position sets the edge
// nearest the board rows.
void GameBoard::makeTutorialMasks() {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const float width = getContentSize().width;
    const int raised = board::tutorial::step(currentStep()).rowsRaised;
    maskUp = viewNode(board::links::makeScale9Sprite("mask.9.png", win, eng::Rect(2, 2, 2, 2)), win);
    maskUp->setAnchorPoint(eng::Vec2(0.5f, 0));
    maskUp->setPosition(width / 2, static_cast<float>(raised) * kPlace + 4);
    maskUp->setOpacity(200);
    maskUp->setVisible(false);
    // Above the board picture, so the dim reaches the empty places above the scripted rows.
    addChild(maskUp, 1);
    const eng::Size half(win.width, win.height / 2);
    maskDown = viewNode(board::links::makeScale9Sprite("mask.9.png", half, eng::Rect(2, 2, 2, 2)), half);
    maskDown->setAnchorPoint(eng::Vec2(0.5f, 1));
    maskDown->setPosition(width / 2, -10);
    maskDown->setOpacity(200);
    maskDown->setVisible(false);
    addChild(maskDown, 1);
}

void GameBoard::tutorialFirstCells() {
    previewParams = {board::tutorial::firstRecord(currentStep())};
}

void GameBoard::tutorialReportCells(const std::vector<CellParam>& records) {
    previewParams = records;
}

// Queues n separate delayed calls at once, 0.35 seconds apart, and a closing one after them. For n
// = 2 the rises come at 0.35 and 0.70 and tutorialRiseEnd at 1.05. The tutorial step must be set
// before this call, because each rise looks it up when it fires.
void GameBoard::riseTutorialCell(int n) {
    handSprite->setVisible(false);
    tutorialRowIndex = 0;
    for (int i = 1; i <= n; ++i) {
        runAction(eng::Sequence::create(eng::DelayTime::create(static_cast<float>(i) * 0.35f),
                                        eng::CallFunc::create([this] { tutorialRiseStep(); })));
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(static_cast<float>(n + 1) * 0.35f),
                                    eng::CallFunc::create([this] { tutorialRiseEnd(); })));
}

void GameBoard::tutorialRiseStep() {
    // Runs while the preview still holds the records chosen before; the next row replaces them
    // only afterwards.
    showAndRiseCells(0);
    const int step = currentStep();
    const auto rows = board::tutorial::rows(step);
    // Steps 0 and 1 stay scripted and get an empty preview if their rows run out. Step 2 has three
    // rows for four rises, so its fourth rise goes to randomCells.
    if (step == 0 || step == 1 || tutorialRowIndex < static_cast<int>(rows.size())) {
        if (tutorialRowIndex < static_cast<int>(rows.size()))
            tutorialReportCells(rows[static_cast<size_t>(tutorialRowIndex)]);
        else
            tutorialReportCells({});
        ++tutorialRowIndex;
    } else {
        randomCells();
    }
    showReportCells();
}

void GameBoard::tutorialRiseEnd() {
    upDateBoardIdex();
    moveMade = false;
    post("cells_down");
    post("tutorial_start");
    const int step = currentStep();
    const float width = getContentSize().width;
    const int raised = board::tutorial::step(step).rowsRaised;
    // The number of raised rows differs between steps, so the edge is worked out again here. The
    // pointers are null once the last step has removed the masks.
    if (maskUp)
        maskUp->setPosition(width / 2, static_cast<float>(raised) * kPlace + (step == 2 ? 82.0f : 4.0f));
    if (maskDown)
        maskDown->setPosition(width / 2, -90);
    if (maskUp)
        maskUp->setVisible(true);
    if (maskDown)
        maskDown->setVisible(true);
}

// Finds the scripted block by row and head column and frames its goal in the same row. In step 0
// that is the block at row 1, column 0, with the frame at column 2. The hand appears even when no
// block matches.
void GameBoard::createBoardInTutorial(eng::Ref*) {
    const auto& step = board::tutorial::step(currentStep());
    for (Cell* cell : cells) {
        const CellParam& p = cell->cellParam();
        if (p.row == step.allowedRow && p.headCol == step.allowedCol) {
            cell->setTipArrow(step.arrow);
            tipsFrame->setPosition(static_cast<float>(step.targetCol) * kPlace,
                                   static_cast<float>(p.row) * kPlace + 5);
            board::links::setScale9Size(tipsFrame, eng::Size(static_cast<float>(p.span) * kPlace, kPlace));
            tipsFrame->setVisible(true);
            break;
        }
    }
    showTutorialHand();
}

void GameBoard::showTutorialHand() {
    const auto& step = board::tutorial::step(currentStep());
    // Ends the loop of an earlier call, which would otherwise keep moving the hand beside the new
    // one.
    handSprite->stopAllActions();
    handSprite->setVisible(true);
    const float y = static_cast<float>(step.allowedRow) * kPlace - 93.6f;
    // The script counts hand places from one: step 1 glides from 5 to 3, which is from 4 * kPlace
    // to 2 * kPlace.
    const eng::Vec2 from(static_cast<float>(step.handFrom) * kPlace - kPlace, y);
    const eng::Vec2 to(static_cast<float>(step.handTo) * kPlace - kPlace, y);
    handSprite->setPosition(from);
    handSprite->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveTo::create(1.0f, to), eng::MoveTo::create(0.1f, from))));
}

// Steps 0 and 1 advance and raise the rows of the step they lead to, five for step 1 and four for
// step 2. Any other step ends the tutorial.
void GameBoard::onToturialNextNotified(eng::Ref*) {
    GameLayerData* data = GameLayerData::getInstance();
    const int step = data->getTutorialStep();
    if (step == 0 || step == 1) {
        data->setTutorialStep(step + 1);
        riseTutorialCell(board::tutorial::step(step + 1).rowsRaised);
        return;
    }
    data->setIsToturialGuided(true);
    post("toturial_finish");
    if (board::links::getAdLevels() == 2 || board::player::getIsGDPRShowed()) {
        post("start_loadAds");
    } else {
        // The callback captures nothing of this board, so it does not depend on the board still
        // existing when it runs.
        board::links::startGDPR([](bool load) {
            board::links::initAds();
            if (load)
                post("start_loadAds");
        });
    }
    board::links::sendEvent("game_course_finish");
    post("cells_down");
    if (maskUp)
        maskUp->removeFromParent();
    if (maskDown)
        maskDown->removeFromParent();
    // Cleared so that the checks in tutorialRiseEnd skip the removed nodes.
    maskUp = nullptr;
    maskDown = nullptr;
}

void GameBoard::onToturialFinishNotified(eng::Ref*) {
    // The game is stored only from the last step; earlier steps just lose the hand and the arrow.
    if (currentStep() > 1) {
        GameLayerData::getInstance()->saveGameInfo();
        board::player::setBestScoreNum(board::player::getCurScoreNum());
    }
    handSprite->setVisible(false);
    if (selectedCell)
        selectedCell->removeTipArrow();
}
