/*
 * Checks how many rasteriser threads are chosen for a frame, first as plain arithmetic and then
 * through LP_NUM_THREADS, where a value already in the environment wins. The second part changes
 * the environment of the whole process, so a fixture saves the variable, clears it and restores
 * it.
 */
#include "engine/desktop/RasterThreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct Case {
    const char* what;
    long pixels;
    unsigned cores;
    int threads;
};

// The window sizes measured (bench/screens/window_frames) and the machine's edges.
TEST(RasterThreads, ThreadsFollowThePixelsUpToTheCores) {
    // The expected counts are the pixels divided by 65536, rounded up, then held between 1 and the
    // cores. 360 x 720 is 259200 pixels, or 3.96, so 4; 720 x 1440 gives 15.8, so 16, which 15
    // cores cut to 15.
    const Case cases[] = {
        {"the default window, 360 x 720", 360L * 720, 15, 4},
        {"720 x 1440: every core, as Mesa's default", 720L * 1440, 15, 15},
        {"1080 x 1920", 1080L * 1920, 15, 15},
        {"a 720 x 1440 window on 32 cores", 720L * 1440, 32, 16},
        {"a 4K window is capped at the cores", 2160L * 3840, 15, 15},
        {"exactly one thread's pixels", 65536, 15, 1},
        {"one pixel more", 65537, 15, 2},
        {"a tiny window still gets one", 16L * 16, 15, 1},
        {"no pixels at all", 0, 15, 1},
        {"one core", 1080L * 1920, 1, 1},
        {"cores unknown (0)", 360L * 720, 0, 1},
        {"a two-core machine", 360L * 720, 2, 2},
        {"a 360 x 360 window", 360L * 360, 15, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::desktop::rasterThreadsFor(c.pixels, c.cores), c.threads) << c.what;
}

// Keeps the variable as the process had it around each case.
class RasterThreadsEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied before unsetenv, because the pointer from getenv need not stay valid
        // after it.
        if (const char* v = std::getenv("LP_NUM_THREADS"))
            _saved = v;
        unsetenv("LP_NUM_THREADS");
    }
    void TearDown() override {
        if (_saved)
            setenv("LP_NUM_THREADS", _saved->c_str(), 1);
        else
            unsetenv("LP_NUM_THREADS");
    }

private:
    // Empty optional means the variable was not set, which differs from being set to an empty
    // string.
    std::optional<std::string> _saved;
};

TEST_F(RasterThreadsEnvironment, UnsetIsChosenFromTheFrameAndSaidSo) {
    const std::string line = eng::desktop::applyRasterThreads(360, 720, 15);
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "4");
    EXPECT_EQ(line,
              "game: LP_NUM_THREADS=4 for a 360 x 720 frame on 15 cores (llvmpipe's rasteriser threads)");
}

// The user's value stands, whatever it is: what Mesa makes of an odd one is its own business.
TEST_F(RasterThreadsEnvironment, TheUsersOwnValueStands) {
    // The empty string counts as a value too: the variable is set, so nothing is chosen in its
    // place.
    for (const char* own : {"15", "0", "", "lots"}) {
        setenv("LP_NUM_THREADS", own, 1);
        const std::string line = eng::desktop::applyRasterThreads(1080, 1920, 15);
        EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), own);
        EXPECT_EQ(line, std::string("game: LP_NUM_THREADS=") + own + " from the environment");
    }
}

}  // namespace
