// One settle step, one hint search on a crowded board, one save of the board.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <memory>
#include <string>

#include "board/BoardLinks.h"
#include "board/CellTypeMgr.h"
#include "board/GameBoard.h"
#include "board/GameLayerData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Scene.h"
#include "flow/GameData.h"

namespace {
// The end column is exclusive: a block of width 3 at head 3 covers columns 3 to 5 and ends at 6.
CellParam block(int width, int colour, int row, int head) {
    return CellParam{width, colour, 0, width, row, head, head + width, row};
}

// Nine rows, each with two gaps and no completing move: the hint search tries every candidate.
std::vector<CellParam> crowdedBoard() {
    // Each row fills columns 0 to 1, 3 to 5 and 7, so columns 2 and 6 stay open. That makes 27
    // blocks in all.
    std::vector<CellParam> blocks;
    for (int r = 0; r < 9; ++r) {
        blocks.push_back(block(2, 1 + r % 6, r, 0));
        blocks.push_back(block(3, 2, r, 3));
        blocks.push_back(block(1, 3, r, 7));
    }
    return blocks;
}

// Rebuilds the game state from a saved-game string, so the benchmarks get their board through the
// same loading path as a resumed game. The order matters: the old singletons go first, the string
// is stored next, and loadGameInfo reads it before the board is created.
GameBoard* makeBoard(const std::vector<CellParam>& blocks, const std::string& storePath) {
    // Process-wide setup happens on the first call only; later calls keep the same manual clock
    // and cell tables.
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        eng::logging::setStderrEnabled(false);
        eng::AudioEngine::useSilentBackend();
        board::links::setPicturesEnabled(false);
        eng::Clock::set(std::make_unique<eng::ManualClock>(1766000000.0));
        CellTypeMgr::getInstance()->initWithData(
            R"({"id_groups": [[1, 2, 3]], "levels": [{"min": 0, "max": -1, "group_weights": [1]}]})");
    }
    auto& director = eng::Director::getInstance();
    director.reset();
    // The path is set before the old store is dropped, so the instance created by the next
    // getInstance uses it.
    eng::UserDefault::setStorePath(storePath);
    eng::UserDefault::destroyInstance();
    GameData::destroyInstance();
    GameLayerData::purgeInstance();
    GameLayerData* data = GameLayerData::getInstance();
    data->setIsToturialGuided(true);
    eng::UserDefault::getInstance().setStringForKey(
        "gameInfo", GameLayerData::formatGameInfo(100, blocks, {block(2, 4, -1, 1)}, false));
    data->loadGameInfo();
    director.runWithScene(eng::Scene::create());
    // One frame with the new scene comes before getRunningScene is asked for it below.
    director.mainLoop(1.0f / 60);
    GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
    director.getRunningScene()->addChild(board);
    data->setGameBoard(board);
    return board;
}

void BM_SettleStepWithFalls(benchmark::State& state) {
    // Every second row floats one row up: the settle decides 13 falls.
    std::vector<CellParam> blocks = crowdedBoard();
    // Rows 4 to 8 become 5 to 9, which empties row 4 beneath 15 lifted blocks.
    for (CellParam& p : blocks)
        if (p.row >= 4)
            p.row = p.fallRow = p.row + 1;
    for (auto _ : state) {
        // Settling changes the board, so each iteration needs a new one, built while the timer is
        // paused.
        state.PauseTiming();
        GameBoard* board = makeBoard(blocks, "");
        state.ResumeTiming();
        board->onJudgeCellsDownNotified(nullptr);
    }
    eng::Director::getInstance().reset();
}
BENCHMARK(BM_SettleStepWithFalls);

void BM_HintSearchCrowdedBoard(benchmark::State& state) {
    // The board is built once, ahead of the timed loop, and each iteration searches that same
    // board.
    GameBoard* board = makeBoard(crowdedBoard(), "");
    for (auto _ : state) {
        board->searchElimateTipCell();
        benchmark::DoNotOptimize(board->getTipCell());
    }
    eng::Director::getInstance().reset();
}
BENCHMARK(BM_HintSearchCrowdedBoard);

void BM_SaveGameInfo(benchmark::State& state) {
    // A real settings file: every save is a committed write.
    std::string path = "/tmp/board_bench_settings_" + std::to_string(::getpid()) + ".db";
    std::remove(path.c_str());
    // Argument 1 saves to the file and argument 0 passes the empty path instead, so the two
    // results show what the file costs.
    GameBoard* board = makeBoard(crowdedBoard(), state.range(0) ? path : "");
    (void)board;
    for (auto _ : state)
        GameLayerData::getInstance()->saveGameInfo();
    eng::Director::getInstance().reset();
    // The store is released before its files are deleted. The -wal and -shm names are the side
    // files SQLite keeps in write-ahead mode.
    eng::UserDefault::destroyInstance();
    std::remove(path.c_str());
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
}
BENCHMARK(BM_SaveGameInfo)->Arg(0)->Arg(1)->ArgName("file");
}  // namespace

BENCHMARK_MAIN();
