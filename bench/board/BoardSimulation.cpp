/*
 * Plays a game as a loop of waiting, choosing and dragging. playGame rebuilds the game's
 * singletons from the seed, steps frames until the board accepts input, asks chooseMove for a
 * block and a column, and lets play turn them into touches. Points and the end of the game come
 * back through notification observers that write into playGame's locals. prepareProcess has to run
 * before the first game, because it sets the store path, asset root and touch dispatcher that the
 * games share.
 */
#include "bench/board/BoardSimulation.h"

#include <memory>

#include "board/BoardLinks.h"
#include "board/CellTypeMgr.h"
#include "board/GameBoard.h"
#include "board/GameLayerData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/base/UserDefault.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "flow/GameData.h"
#include "ui/Audio.h"

namespace boardsim {
namespace {
constexpr float kFrame = 1.0f / 60;
constexpr int kWatchdogFrames = 60 * 60;  // a turn never takes a minute of game time

// Moves the clock and the director by the same step, so code that reads the time and code that
// receives a delta agree.
void frame() {
    eng::Clock::get().advance(kFrame);
    eng::Director::getInstance().mainLoop(kFrame);
}

// A null cell means that no legal move was found.
struct Move {
    Cell* cell = nullptr;
    int column = 0;
    bool fromHint = false;
};

// Takes the first block in list order for which the board's own search finds a move, and draws a
// random move only when it finds none.
Move chooseMove(GameBoard* board) {
    Move move;
    for (Cell* cell : board->cellList()) {
        TIP_ARROW_DIRECTION direction = ARROW_NONE;
        int column = 0;
        if (board->search(cell, direction, column))
            return {cell, column, true};
    }
    // A random legal move: a block with room on either side, to another column within it.
    std::vector<std::pair<Cell*, std::pair<int, int>>> movable;
    for (Cell* cell : board->cellList()) {
        const CellParam& p = cell->cellParam();
        // The free span starts as the whole row and shrinks to the nearest neighbour on each side.
        // A block on columns 3 to 5, with neighbours ending at 2 and starting at 7, gets left 2
        // and right 7, so its head may go from 2 to 7 - 3 = 4.
        int left = 0, right = board::kColumns;
        for (Cell* other : board->cellList()) {
            const CellParam& o = other->cellParam();
            if (other == cell || o.row != p.row)
                continue;
            if (o.endCol <= p.headCol && o.endCol > left)
                left = o.endCol;
            if (o.headCol >= p.endCol && o.headCol < right)
                right = o.headCol;
        }
        // Room on either side means at least two possible head columns, which the redraw loop
        // below relies on to finish.
        if (left < p.headCol || right > p.endCol)
            movable.push_back({cell, {left, right - p.span}});
    }
    if (movable.empty())
        return move;
    auto& [cell, range] =
        movable[static_cast<size_t>(eng::random::uniformInt(0, static_cast<int>(movable.size()) - 1))];
    int column = cell->cellParam().headCol;
    // Draws again until the column differs from the current one, since a drag to the same place
    // would be no move.
    while (column == cell->cellParam().headCol)
        column = eng::random::uniformInt(range.first, range.second);
    return {cell, column, false};
}

// Presses inside the block's first column and drags sideways by kPlace per column, so going from
// head 3 to column 1 moves two places left. Both points are worked out before the first touch, so
// nothing the drag changes can shift the target.
void play(GameBoard* board, const Move& move) {
    const CellParam& p = move.cell->cellParam();
    eng::Vec2 at = board->convertToWorldSpace(eng::Vec2(static_cast<float>(p.headCol) * board::kPlace + 20,
                                                        static_cast<float>(p.row) * board::kPlace + 39));
    eng::Vec2 to = at + eng::Vec2(static_cast<float>(move.column - p.headCol) * board::kPlace, 0);
    auto& input = eng::EventDispatcher::getInstance();
    input.touchBegan(0, at);
    input.touchMoved(0, to);
    input.touchEnded(0, to);
}
}  // namespace

void prepareProcess(const std::string& tablesRoot) {
    eng::logging::setStderrEnabled(false);
    eng::AudioEngine::useSilentBackend();
    eng::UserDefault::setStorePath("");
    eng::FileUtils::getInstance().setAssetRoot(tablesRoot);
    board::links::setPicturesEnabled(false);
    eng::EventDispatcher::getInstance().attachToDirector();
}

// Ends when the "over" notification arrives, or sets stuck with a reason when input never returns,
// the turn cap is reached or no legal move appears.
GameResult playGame(const Options& options) {
    auto& director = eng::Director::getInstance();
    // State from the previous game is dropped before the clock and the random generator are set
    // from the seed. Anything that survived here could make two games with one seed differ.
    director.reset();
    eng::UserDefault::destroyInstance();
    GameData::destroyInstance();
    Audio::purgeInstance();
    GameLayerData::purgeInstance();
    eng::Clock::set(std::make_unique<eng::ManualClock>(1766000000.0 + options.seed));
    eng::random::seedAll(options.seed);

    CellTypeMgr* tables = CellTypeMgr::getInstance();
    // The tables outlive a game, so they are read from disk only while not yet loaded.
    if (!tables->isLoaded()) {
        tables->init("db/tervox.json");
        tables->readFixedSort("db/tervoxfixedsort.json");
    }
    GameLayerData* data = GameLayerData::getInstance();
    data->setIsToturialGuided(true);
    GameData::getInstance()->setFixedStep(100);  // as the game scene does once the tutorial is done
    GameData::getInstance()->setCurScoreNum(0);

    GameResult result;
    bool over = false;
    int comboThisTurn = 0;
    // Only the address matters: it identifies this call's observers when they are removed.
    const int observer = 0;
    auto& center = eng::NotificationCenter::getInstance();
    center.addObserver(&observer, "over", [&over](eng::Ref*) { over = true; });
    center.addObserver(&observer, "score", [&](eng::Ref* object) {
        // What the top bar does with the points.
        GameData* player = GameData::getInstance();
        player->setCurScoreNum(player->getCurScoreNum() + static_cast<IntBox*>(object)->getValue());
        ++result.clears;
        ++comboThisTurn;
    });

    director.runWithScene(eng::Scene::create());
    frame();
    GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
    board->setPosition(48, 250);
    director.getRunningScene()->addChild(board);
    data->setGameBoard(board);

    while (true) {
        int waited = 0;
        while (!over && !board->getInputEnabled() && waited++ < kWatchdogFrames)
            frame();
        // The clears of a turn arrive during the wait above, so the chain is measured here, ahead
        // of the check for the end, to include the final turn.
        if (comboThisTurn > result.maxCombo)
            result.maxCombo = comboThisTurn;
        if (over)
            break;
        if (!board->getInputEnabled() || result.turns >= options.maxTurns) {
            result.stuck = true;
            result.stuckReason = board->getInputEnabled() ? "turn cap" : "input never came back";
            break;
        }
        Move move = chooseMove(board);
        // Input comes back while rows may still be rising onto an empty board: wait for them.
        for (int wait = 0; !move.cell && !over && wait < kWatchdogFrames; ++wait) {
            frame();
            move = chooseMove(board);
        }
        if (over)
            break;
        if (!move.cell) {
            result.stuck = true;
            result.stuckReason = "no legal move, " + std::to_string(board->cellList().size()) +
                                 " blocks, preview " + std::to_string(board->getRandomCellsParam().size());
            break;
        }
        // Reset just before the touches, so that clears they set off at once count for the new
        // turn.
        comboThisTurn = 0;
        play(board, move);
        ++result.turns;
        result.hintMoves += move.fromHint;
    }
    result.score = GameData::getInstance()->getCurScoreNum();
    result.frames = director.getTotalFrames();
    // The observers hold references to locals of this function, so they must be gone before it
    // returns.
    center.removeAllObservers(&observer);
    director.reset();
    return result;
}

}  // namespace boardsim
