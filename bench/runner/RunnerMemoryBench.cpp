// The headless runner's memory over a long run: the peak resident size of whole `game --headless
// --frames N` processes at 300 and at 5,000 frames of the splash and the game scene. A run that
// keeps something per frame shows it as a peak growing with N.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the game for `frames` headless frames; its peak resident size in MiB, or a negative number.
double peakResidentMiB(long frames, double& seconds) {
    std::string game = std::string(GAME_BINARY_DIR) + "/bin/game";
    std::string count = std::to_string(frames);
    std::vector<char*> argv{game.data(),  const_cast<char*>("--headless"), const_cast<char*>("--frames"),
                            count.data(), const_cast<char*>("--seed"),     const_cast<char*>("5"),
                            nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void BM_HeadlessPeakMemory(benchmark::State& state) {
    const long frames = state.range(0);
    double peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        double mib = peakResidentMiB(frames, seconds);
        if (mib < 0) {
            state.SkipWithError("the game did not run");
            return;
        }
        peak = std::max(peak, mib);
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["frames"] = double(frames);
}

BENCHMARK(BM_HeadlessPeakMemory)
    ->Arg(300)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
