/*
 * Checks that log lines reach a capture callback or a platform output whole, and that text passed
 * as data isn't read as a format. The callbacks and the stderr switch are process-wide, and the
 * callbacks refer to a test's local vectors, so each test puts back what it set before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

TEST(Log, LinesOfAnyLengthArriveWholeAndDataIsNeverAFormat) {
    std::vector<std::string> lines;
    eng::logging::setCapture([&](const std::string& line) { lines.push_back(line); });
    // The capture still gets its lines while stderr is off.
    eng::logging::setStderrEnabled(false);
    const std::string longText(2000, 'x');
    eng::log("short %d", 7);
    // 2000 + 3 = 2003 characters must come out uncut.
    eng::log("%s|%d", longText.c_str(), 42);
    eng::log("%s", "");
    eng::logText("100% sure %s %n\n");
    eng::logging::setStderrEnabled(true);
    eng::logging::setCapture(nullptr);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "short 7");
    EXPECT_EQ(lines[1], longText + "|42");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "100% sure %s %n") << "taken as it is, its trailing newline dropped";
}

// The platform's output takes stderr's place, and is silenced with it.
TEST(Log, ThePlatformsOutputReplacesStderr) {
    std::vector<std::string> platform;
    eng::logging::setOutput([&](const std::string& line) { platform.push_back(line); });
    eng::log("to the platform %d", 1);
    eng::logging::setStderrEnabled(false);
    eng::log("silenced");
    eng::logging::setStderrEnabled(true);
    eng::logging::setOutput(nullptr);
    eng::log("back on stderr");
    EXPECT_EQ(platform, std::vector<std::string>{"to the platform 1"});
}

}  // namespace
