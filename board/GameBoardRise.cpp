// New rows: generation, the preview strip, the rise, the warning, game over and revive.
#include <algorithm>
#include <cstdlib>

#include "board/BoardLinks.h"
#include "board/BoardRules.h"
#include "board/CellTypeMgr.h"
#include "board/GameBoard.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"

using board::kPlace;

namespace {
// Brings new rows in from below and handles the end and the revival of a game. previewParams holds
// the next row: randomCells fills it from the fixed rows while they last, then by chance, and
// showReportCells draws it in the strip. On a rise, showAndRiseCells turns the same records into
// blocks at row -1 and lifts the whole board by one, after which the next row is prepared. When
// the rises are over, a cells_down post hands the board to the settle step. Game over disables the
// blocks one by one; revive undoes that and clears the upper rows.
constexpr int kMaxDraws = 10000;

eng::ActionInterval* easedMove(const eng::Vec2& to) {
    return eng::EaseIn::create(eng::MoveTo::create(0.3f, to), 0.25f);
}

// The widths a row may use: 1 to 4 only, and the safe group when none is left.
std::vector<int> usableWidths(const std::vector<int>& ids) {
    std::vector<int> usable;
    for (int w : ids)
        if (w >= 1 && w <= board::kMaxWidth)
            usable.push_back(w);
    // The empty test is needed for an empty input, where both sizes are 0. Widths {1, 5, 3} become
    // {1, 3}. The message is logged once per run, however many rows are generated.
    if (usable.size() != ids.size() || usable.empty()) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            eng::log("GameBoard::randomGenerationCells unusable widths from the tables (%zu of %zu fit), %s",
                     usable.size(), ids.size(), usable.empty() ? "using widths 1 to 3" : "dropping the rest");
        }
    }
    return usable.empty() ? CellTypeMgr::safeWidths() : usable;
}
}  // namespace

void GameBoard::rowCellsUp(int n) {
    for (int i = 0; i < n; ++i) {
        // The steps are queued together and start at 0, 1, 2 times riseInterval. In each, the
        // shown preview must rise before randomCells overwrites its records.
        runAction(eng::Sequence::create(eng::DelayTime::create(static_cast<float>(i) * riseInterval),
                                        eng::CallFunc::create([this] {
                                            showAndRiseCells(0);
                                            randomCells();
                                            showReportCells();
                                        })));
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(static_cast<float>(n) * riseInterval + 0.05f),
                                    eng::CallFunc::create([this] {
                                        upDateBoardIdex();
                                        // Cleared before the post, because a settle step that
                                        // finds moveMade set would raise rows again.
                                        moveMade = false;
                                        eng::NotificationCenter::getInstance().postNotification("cells_down");
                                    })));
}

void GameBoard::showAndRiseCells(float) {
    for (const CellParam& record : previewParams) {
        Cell* cell = makeCell(record);
        cell->setRow(-1);
        addCellToLayer(cell, eng::Vec2(static_cast<float>(record.headCol) * kPlace, -kPlace));
        cells.pushBack(cell);
    }
    doRiseCellsAni();
}

void GameBoard::doRiseCellsAni() {
    for (Cell* cell : cells) {
        const CellParam& p = cell->cellParam();
        // The row changes at once and the picture follows in 0.3 s. setRow comes first so that the
        // move aims at the new row: a block at -1 glides to row 0.
        cell->setRow(p.row + 1);
        cell->runAction(easedMove(getPositionByRowCol(p.row, p.headCol)));
    }
    upDateBoardIdex();
}

void GameBoard::randomCells() {
    previewParams.clear();
    const int f = board::player::getFixedStep();
    const auto& fixed = CellTypeMgr::getInstance()->getFixedRows();
    if (f >= 0 && static_cast<size_t>(f) < fixed.size()) {
        for (const FixedCell& entry : fixed[static_cast<size_t>(f)]) {
            CellParam p{entry.width, entry.colour,  entry.specific, entry.span,
                        -1,          entry.headCol, entry.endCol,   -1};
            previewParams.push_back(p);
        }
        // Stepping past the last fixed row puts f out of range, so later calls go on to the random
        // rows.
        board::player::setFixedStep(f + 1);
        return;
    }
    randomGenerationCells();
    for (Cell* cell : generatedCells)
        previewParams.push_back(cell->getCellParam());
}

void GameBoard::randomGenerationCells() {
    generatedCells.clear();
    const int tableScore =
        board::clampedSum(board::player::getReviveBeforeScore(), board::player::getReviveLaterAddScore(),
                          "GameBoard::randomGenerationCells revive scores");
    const std::vector<int> ids = usableWidths(CellTypeMgr::getInstance()->getCanRandomIds(tableScore));
    const int narrowest = *std::min_element(ids.begin(), ids.end());
    const int gap = eng::random::uniformInt(1, 3);
    int free = board::kColumns;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        int w = ids[static_cast<size_t>(eng::random::uniformInt(0, static_cast<int>(ids.size()) - 1))];
        int colour = eng::random::uniformInt(1, board::kColours);
        float chance = board::rainbowChance(board::player::getCurScoreNum());
        int r = std::rand();
        // Strictly less, so a random row keeps at least one empty place and cannot arrive full.
        // With widths 2 and 3 and gap 1, draws of 3 and 3 leave 2 places: another 3 is drawn
        // again, while a 2 ends the row with both places empty.
        if (w < free) {
            bool rainbow = static_cast<double>(r) / 2147483648.0 < chance;
            Cell* cell = rainbow ? Cell::create(w, board::kRainbowColour, SPECIFIC_RAINBOW)
                                 : Cell::create(w, colour, SPECIFIC_NORMAL);
            cell->setRow(-1);
            generatedCells.pushBack(cell);
            free -= w;
            if (free <= gap)
                break;
        } else if (w == free) {
            break;
        }
        // No width left fits the places that remain: the row keeps them empty.
        if (narrowest > free)
            break;
    }
    rangeColIdex();
}

bool GameBoard::rangeColIdex() {
    std::vector<int> chosen;
    // A random placement can block itself: a width 4 put at column 2 leaves two places on either
    // side, and a width 3 fits in neither. chosen is then shorter than generatedCells, and the
    // whole row is tried again.
    for (int attempt = 0; chosen.size() != generatedCells.size(); ++attempt) {
        bool occupied[board::kColumns] = {};
        chosen.clear();
        if (attempt == 1000) {
            // Widths that add up to at most 8 always fit side by side.
            int head = 0;
            for (Cell* cell : generatedCells) {
                chosen.push_back(head);
                head += cell->cellParam().span;
            }
            break;
        }
        for (Cell* cell : generatedCells) {
            const int span = cell->cellParam().span;
            std::vector<int> candidates;
            for (int j = 0; j + span <= board::kColumns; ++j) {
                bool empty = true;
                for (int q = j; q < j + span; ++q)
                    empty = empty && !occupied[q];
                if (empty)
                    candidates.push_back(j);
            }
            if (candidates.empty())
                break;
            int k = candidates[static_cast<size_t>(std::rand()) % candidates.size()];
            for (int q = k; q < k + span; ++q)
                occupied[q] = true;
            chosen.push_back(k);
        }
    }
    for (size_t i = 0; i < generatedCells.size(); ++i)
        generatedCells[i]->setCol(chosen[i], chosen[i] + generatedCells[i]->cellParam().span);
    return true;
}

void GameBoard::showReportCells() {
    // Copied before the new blocks join the strip, so just the old row slides out and removes
    // itself.
    std::vector<eng::Node*> old(previewStrip->getChildren().begin(), previewStrip->getChildren().end());
    for (eng::Node* node : old) {
        node->runAction(eng::Sequence::create(
            easedMove(eng::Vec2(node->getPositionX(), node->getPositionY() + kPlace + 10)),
            eng::RemoveSelf::create()));
    }
    for (const CellParam& record : previewParams) {
        Cell* cell = makeCell(record);
        cell->setAnchorPoint(eng::Vec2(0, 0));
        float x = static_cast<float>(record.headCol) * kPlace;
        cell->setPosition(x, -136);
        cell->runAction(easedMove(eng::Vec2(x, -58)));
        previewStrip->addChild(cell, 1);
    }
}

void GameBoard::showWarningEffect() {
    warningSprite->setOpacity(255);
    auto* blink = eng::Sequence::create(eng::FadeTo::create(2.0f, 100), eng::FadeTo::create(2.0f, 255));
    warningSprite->runAction(
        eng::Sequence::create(eng::Repeat::create(blink, 3), eng::FadeTo::create(2.0f, 0)));
}

void GameBoard::onGameOverNotified(eng::Ref*) {
    if (isGameOver)
        return;
    resetTipCellPos();
    board::links::stopBackMusic();
    isGameOver = true;
    // A copy, so taking blocks out of the queue leaves cells whole for a revive.
    disableQueue = cells;
    const size_t m = disableQueue.size();
    if (m == 0)
        return;
    // Spreads the blocks over 1.5 s: 30 blocks give one every 0.05 s. The return above keeps m = 0
    // out of the division.
    schedule([this](float dt) { onBoadDisableProgress(dt); }, 1.5f / static_cast<float>(m),
             static_cast<unsigned>(m), 0.0f, "onBoadDisableProgress");
}

void GameBoard::onBoadDisableProgress(float) {
    if (disableQueue.empty()) {
        unschedule("onBoadDisableProgress");
        return;
    }
    size_t index = static_cast<size_t>(eng::random::uniformInt(0, 2147483647)) % disableQueue.size();
    disableQueue[index]->setDisableStatus();
    disableQueue.eraseAt(index);
}

void GameBoard::onGameReviveNotified(eng::Ref*) {
    if (!isGameOver)
        return;
    isGameOver = false;
    // Makes the next settle step act as it does after a move, raising rows or posting the tutorial
    // step.
    moveMade = true;
    resetTipCellPos();
    unschedule("onBoadDisableProgress");
    disableQueue.clear();
    // A revive clear runs neither settleCall nor scoreStep, so it gives no points and the timer
    // below has to post the settle. A rainbow block in these rows still sweeps its neighbours,
    // even from row 4.
    cleanCellsByRow({9, 8, 7, 6, 5}, true);
    for (Cell* cell : cells)
        cell->setEnableStatus();
    scheduleOnce([this](float dt) { onCellsDownSchedule(dt); }, 0.3f, "onCellsDownSchedule");
}
