// The headless simulation harness: whole games on the real board, as fast as the CPU allows.
//   board_simulation [--games N] [--seed S] [--out FILE] [--tables DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "bench/board/BoardSimulation.h"

namespace {
double percentile(std::vector<int> values, double p) {
    std::sort(values.begin(), values.end());
    if (values.empty())
        return 0;
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

// The 0.0 start value makes the sum a double, and an empty list gives 0 instead of dividing by
// zero.
double mean(const std::vector<int>& values) {
    return values.empty()
               ? 0
               : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}
}  // namespace

// Plays one seed twice as a check, then plays and times the batch, prints the report and
// histogram, and writes both to a file if one was named. The exit code reflects only the repeat
// check, so stuck games do not make the run fail.
int main(int argc, char** argv) {
    int games = 200;
    uint32_t seed = 1;
    std::string out;
    // GAME_SOURCE_DIR must be a string literal, as it is joined to the next one at compile time.
    std::string tables = GAME_SOURCE_DIR "/assets";
    // Arguments are read as pairs of flag and value. A last flag without a value is ignored, and
    // an unknown flag is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--games")
            games = std::atoi(argv[i + 1]);
        else if (flag == "--seed")
            seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (flag == "--out")
            out = argv[i + 1];
        else if (flag == "--tables")
            tables = argv[i + 1];
    }
    boardsim::prepareProcess(tables);

    // The same seed must give the same game.
    boardsim::GameResult first = boardsim::playGame({seed, 20000, tables});
    boardsim::GameResult again = boardsim::playGame({seed, 20000, tables});
    // Compares the totals of the two games: score, turns and frames.
    const bool reproducible =
        first.score == again.score && first.turns == again.turns && first.frames == again.frames;

    std::vector<int> scores, turns, clears, combos, hints;
    uint64_t frames = 0;
    int stuck = 0;
    // Both timers start after the two check games, so those do not count towards the speed
    // figures.
    std::clock_t cpuStart = std::clock();
    auto wallStart = std::chrono::steady_clock::now();
    // Game g uses seed + g, so seed 1 with 200 games covers seeds 1 to 200. Any single game can be
    // replayed from its own seed.
    for (int g = 0; g < games; ++g) {
        boardsim::GameResult r = boardsim::playGame({seed + static_cast<uint32_t>(g), 20000, tables});
        scores.push_back(r.score);
        turns.push_back(r.turns);
        clears.push_back(r.clears);
        combos.push_back(r.maxCombo);
        hints.push_back(r.hintMoves);
        frames += r.frames;
        stuck += r.stuck;
        // Goes to stderr, which keeps stdout to the report and the histogram.
        if (r.stuck)
            std::fprintf(stderr, "seed %u: %s after %d turns, score %d\n", seed + static_cast<uint32_t>(g),
                         r.stuckReason.c_str(), r.turns, r.score);
    }
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The 0L start value makes the sum a long.
    const long totalTurns = std::accumulate(turns.begin(), turns.end(), 0L);

    char line[512];
    std::string report;
    // Every report line is formatted into the one shared buffer, so add must run before the next
    // snprintf overwrites it.
    auto add = [&report, &line] { report += line; };
#ifdef NDEBUG
    const char* build = "optimised";
#else
    const char* build = "debug";
#endif
    std::snprintf(line, sizeof line, "%s build; games %d, seeds %u..%u, same seed same game: %s\n", build, games, seed,
                  seed + static_cast<uint32_t>(games) - 1, reproducible ? "yes" : "NO");
    add();
    // All three rates divide by CPU time, including games/s and frames/s; the wall time is only
    // printed here.
    std::snprintf(line, sizeof line,
                  "CPU %.2f s, wall %.2f s: %.1f games/s, %.0f turns per CPU second, %.0f frames/s\n", cpu,
                  wall, games / cpu, static_cast<double>(totalTurns) / cpu,
                  static_cast<double>(frames) / cpu);
    add();
    // Sixty frames are one second of game time, so 720,000 frames are 12,000 s, or 3.3 h. The
    // factor beside it divides by wall time, not CPU time.
    std::snprintf(line, sizeof line, "game time simulated: %.1f h (%.0fx real time)\n",
                  static_cast<double>(frames) / 60 / 3600, static_cast<double>(frames) / 60 / wall);
    add();
    std::snprintf(line, sizeof line, "turns per game: mean %.1f, min %.0f, median %.0f, p90 %.0f, max %.0f\n",
                  mean(turns), percentile(turns, 0), percentile(turns, 0.5), percentile(turns, 0.9),
                  percentile(turns, 1));
    add();
    std::snprintf(
        line, sizeof line,
        "score: mean %.0f, min %.0f, p10 %.0f, p25 %.0f, median %.0f, p75 %.0f, p90 %.0f, max %.0f\n",
        mean(scores), percentile(scores, 0), percentile(scores, 0.1), percentile(scores, 0.25),
        percentile(scores, 0.5), percentile(scores, 0.75), percentile(scores, 0.9), percentile(scores, 1));
    add();
    // The hint share is taken over the turns of all games together, so long games weigh more than
    // short ones.
    std::snprintf(line, sizeof line,
                  "clears per game: mean %.1f; longest combo: median %.0f, max %.0f; hint moves %.0f%%\n",
                  mean(clears), percentile(combos, 0.5), percentile(combos, 1),
                  100.0 * std::accumulate(hints.begin(), hints.end(), 0.0) / static_cast<double>(totalTurns));
    add();
    std::snprintf(line, sizeof line, "games that ended stuck or at the turn cap: %d\n", stuck);
    add();
    std::fputs(report.c_str(), stdout);

    // Score histogram, in bands fine at the low end where most games end.
    const int bands[] = {0, 100, 250, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 1 << 30};
    std::string histogram = "| score | games | share |\n|---|---|---|\n";
    for (size_t b = 0; b + 1 < std::size(bands); ++b) {
        long n = std::count_if(scores.begin(), scores.end(),
                               [&](int s) { return s >= bands[b] && s < bands[b + 1]; });
        // The top band is printed as "and more", because its upper edge is a marker and not a real
        // limit.
        if (bands[b + 1] == (1 << 30))
            std::snprintf(line, sizeof line, "| %d and more | %ld | %.1f %% |\n", bands[b], n,
                          100.0 * n / games);
        else
            std::snprintf(line, sizeof line, "| %d to %d | %ld | %.1f %% |\n", bands[b], bands[b + 1] - 1, n,
                          100.0 * n / games);
        histogram += line;
    }
    std::fputs(histogram.c_str(), stdout);

    if (!out.empty()) {
        // Opening the file replaces its earlier contents, so it holds the latest run only.
        std::ofstream file(out);
        file
            << "# Balance: simulated games\n\n"
            << "Produced by `bench/board/board_simulation` (`--games " << games << " --seed " << seed
            << "`): the real `GameBoard` at exact 1/60 s frames, nothing drawn, no pictures, the shipped\n"
            << "`db/tervox.json`, no revive. The bot takes the hint's move when there is one (the first "
               "block\n"
            << "in board order with a move that completes a row after the falls), otherwise a random legal "
               "move.\n"
            << "It plays worse than a person (it never sets up a row), so read the figures as a floor.\n\n"
            << "```\n"
            << report << "```\n\n"
            << histogram << "\n"
            << "Rows are generated from the table level of the score recorded at the last game over\n"
            << "(`reviveBeforeScore` + `reviveLaterAddScore`), which is 0 for the whole of a game without a\n"
            << "revive: every game above uses the first level's weights only. Tuning the later levels\n"
            << "therefore changes revived games only.\n";
    }
    // A mismatch between the two check games gives exit code 1, which lets a script notice it.
    return reproducible ? 0 : 1;
}
