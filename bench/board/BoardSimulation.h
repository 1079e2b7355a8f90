#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Plays whole games on the real board at exact 1/60 s frames, with nothing drawn and no
// pictures, driven by a bot through real touches: the hint's move when there is one, else a
// random legal move.
namespace boardsim {

struct GameResult {
    int score = 0;
    int turns = 0;
    int clears = 0;       // "score" notifications
    int maxCombo = 0;     // longest chain of clears in one turn
    int hintMoves = 0;    // turns that took the hint's move
    uint64_t frames = 0;  // game time, in frames
    bool stuck = false;   // no legal move was left, or the turn cap was hit
    std::string stuckReason;
};

struct Options {
    uint32_t seed = 1;
    int maxTurns = 20000;
    std::string tablesRoot;  // folder holding db/tervox.json
};

// Sets up the engine for simulation (silent sound, in-memory store, manual clock, no log on
// stderr) once per process.
void prepareProcess(const std::string& tablesRoot);
GameResult playGame(const Options& options);

}  // namespace boardsim
