// Settings-store writes on a real disk (the build folder, not tmpfs): every setter is a
// committed SQLite write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/UserDefault.h"

using namespace eng;

namespace {

void BM_SettingsWrite(benchmark::State& state) {
    std::filesystem::path path = std::filesystem::path(GAME_BINARY_DIR) / "bench-settings" /
                                 ("settings-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    {
        UserDefault store(path.string());
        int i = 0;
        for (auto _ : state) {
            store.setIntegerForKey("bestScoreNum", i);
            store.setStringForKey("gameInfo", "1234|1,3,0,2,4,0;2,1,0,1,5,1;|0|" + std::to_string(i));
            ++i;
        }
        state.SetItemsProcessed(2 * state.iterations());
    }
    std::filesystem::remove_all(path.parent_path());
}
// 500 iterations of two writes: 1,000 writes per repetition.
BENCHMARK(BM_SettingsWrite)
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
