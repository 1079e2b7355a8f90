/*
 * Derives a thread count from frame size and core count, puts it in LP_NUM_THREADS unless that is
 * already set, and logs the outcome once per process.
 */
#include "engine/desktop/RasterThreads.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/base/Log.h"

namespace eng::desktop {
namespace {
constexpr long kPixelsPerThread = 65536;
const char* const kVariable = "LP_NUM_THREADS";
}  // namespace

int rasterThreadsFor(long pixels, unsigned cores) {
    // Rounds up: 1280 x 720 is 921,600 pixels, which gives 15 here, then 8 on an 8-core machine.
    const long wanted = (std::max(pixels, 1L) + kPixelsPerThread - 1) / kPixelsPerThread;
    // hardware_concurrency may return 0 when the count is unknown; that is taken as one core.
    return int(std::min(wanted, long(std::max(cores, 1U))));
}

std::string applyRasterThreads(int width, int height, unsigned cores) {
    if (const char* own = std::getenv(kVariable))
        return std::string("game: ") + kVariable + "=" + own + " from the environment";
    // Widening width first keeps the product out of int arithmetic.
    const int threads = rasterThreadsFor(long(width) * height, cores);
    setenv(kVariable, std::to_string(threads).c_str(), 0);
    return "game: " + std::string(kVariable) + "=" + std::to_string(threads) + " for a " +
           std::to_string(width) + " x " + std::to_string(height) + " frame on " + std::to_string(cores) +
           " cores (llvmpipe's rasteriser threads)";
}

void chooseRasterThreads(int width, int height) {
    static bool chosen = false;
    if (chosen)
        return;
    chosen = true;
    logText(applyRasterThreads(width, height, std::thread::hardware_concurrency()));
}

}  // namespace eng::desktop
