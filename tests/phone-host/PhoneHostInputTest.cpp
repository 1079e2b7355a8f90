// The phone host's touches as the library gets them: design units from the bottom-left through
// surface pixels from the top-left back to the same design units, and, stepped, each touch and
// back key posted from the UI thread before frame N handed to the engine at frame N, in order
// (the library's trace: GAME_PHONE_TRACE_INPUT=1).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/phone-host/PhoneHostRun.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> traceOf(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("PhoneHost: frame ", 0) == 0)
            lines.push_back(line.substr(std::string("PhoneHost: ").size()));
    return lines;
}

std::string tracedRun(const std::string& name, const std::string& frame) {
    const fs::path folder = fs::path(GAME_BINARY_DIR) / "phone-host-input" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "script.txt") << "wait 0.5\ndown 165 993\nmove 200 993\nwait 0.1\n"
                                            "move 321.5 992.25\nup 321.5 992.25\nkey back\nwait 0.1\n"
                                            "down 10 20\ncancel\n";
    const std::string command = "cd '" + folder.string() + "' && GAME_PHONE_TRACE_INPUT=1 '" +
                                GAME_BINARY_DIR + "/bin/phone-host' --stepped --frame " + frame +
                                " --set toturialGuided=bool:true --script script.txt > out.txt 2> log.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return phonehosttest::readBytes((folder / "log.txt").string());
}

TEST(PhoneHostInput, EachTouchArrivesAtTheFrameAfterItWasPostedInDesignUnits) {
    const std::vector<std::string> expected = {
        "frame 31: touch began 0 at (165.0, 993.0)",
        "frame 31: touch moved 0 at (200.0, 993.0)",
        "frame 37: touch moved 0 at (321.5, 992.2)",
        "frame 37: touch ended 0 at (321.5, 992.2)",
        "frame 37: back",
        "frame 43: touch began 0 at (10.0, 20.0)",
        "frame 43: touch cancelled 0 at (0.0, 0.0)",
    };
    // The runner's frame, a tall phone's (the design area taller than the art) and a tablet's
    // (wider than the art).
    for (const char* frame : {"360x720", "1080x2340", "1200x1600"}) {
        const std::string log = tracedRun(std::string("trace-") + frame, frame);
        EXPECT_EQ(traceOf(log), expected) << frame << "\n" << log;
    }
}

}  // namespace
