// What the phone host refuses before anything starts, as the headless runner does: a malformed
// script line (the same message naming the line), a script or host config that is no readable
// file, a bad flag. Each is exit status 2 with one line, and the library is never initialised.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/phone-host/PhoneHostRun.h"

namespace fs = std::filesystem;

namespace {

// How one run ended: `exitCode` is -1 when the shell did not exit normally, and `log` holds what
// the program wrote to stderr.
struct Outcome {
    int exitCode = -1;
    std::string log;
};

// Runs inside `folder`, so a script can be given by bare file name. `program` is spliced in
// unquoted because it carries its own flags, which the shell must split.
Outcome runIn(const fs::path& folder, const std::string& program, const std::string& args) {
    const std::string command =
        "cd '" + folder.string() + "' && " + program + " " + args + " > out.txt 2> log.txt";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be unpacked before
    // it can be compared with 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            phonehosttest::readBytes((folder / "log.txt").string())};
}

// Emptied first, so a log left by an earlier run cannot pass for this one's.
fs::path freshFolder(const std::string& name) {
    fs::path folder = fs::path(GAME_BINARY_DIR) / "phone-host-refusals" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

const std::string kPhoneHost = std::string(GAME_BINARY_DIR) + "/bin/phone-host --stepped";
const std::string kRunner = std::string(GAME_BINARY_DIR) + "/bin/game --headless";

// The runner's message for a script, from its log line "game: script.txt: script line ...".
std::string scriptError(const std::string& log) {
    // Cuts from "script line" to the end of that line, dropping the program's own prefix so that
    // the two hosts' messages can be compared. With no newline after it, substr stops at the end
    // of the log.
    const size_t at = log.find("script line");
    return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
}

TEST(PhoneHostRefuses, AMalformedScriptLineAsTheRunnerDoes) {
    const char* const scripts[] = {
        "wait 1\ndown 10\n", "# c\n\nwait x\n", "key menu\n", "jump 1 2\n",      "wait -1\n",
        "screenshot\n",      "up 1 2 3\n",      "pause\n",    "pause 10 lose\n", "lose-context now\n",
        "wait 1e9\n",        "cancel 1\n",      "quit now\n", "move 1 two\n",    "wait 1\r\nwiat 2\r\n",
    };
    int index = 0;
    for (const char* script : scripts) {
        const fs::path folder = freshFolder("script-" + std::to_string(index++));
        // The temporary stream closes at the end of the statement, so the script is on disk before
        // either program starts.
        std::ofstream(folder / "script.txt") << script;
        const Outcome runner = runIn(folder, kRunner, "--script script.txt");
        const Outcome phone = runIn(folder, kPhoneHost, "--script script.txt");
        EXPECT_EQ(runner.exitCode, 2) << script;
        EXPECT_EQ(phone.exitCode, 2) << script << phone.log;
        const std::string expected = scriptError(runner.log);
        // Without this, two logs lacking any script error would compare equal and pass.
        ASSERT_FALSE(expected.empty()) << runner.log;
        EXPECT_EQ(scriptError(phone.log), expected) << script;
        EXPECT_EQ(phone.log.find("PhoneHost::init"), std::string::npos) << phone.log;
    }
}

TEST(PhoneHostRefuses, FilesAndFlagsItCannotUse) {
    // `line` is a fragment looked for anywhere in the log. The values sit at the edges: 4294967296
    // is one past the largest 32-bit seed, "." exists but is a directory, and the last "--script"
    // has nothing after it.
    const struct {
        const char* args;
        const char* line;
    } cases[] = {
        {"--script .", "is not a readable file"},
        {"--script missing.txt", "is not a readable file"},
        {"--host-config /dev/zero", "is not a readable file"},
        {"--seed 4294967296", "--seed wants an integer from 0 to 4294967295"},
        {"--seed -1", "--seed wants an integer"},
        {"--clock soon", "--clock wants seconds since the epoch"},
        {"--frame 10x10", "--frame wants WIDTHxHEIGHT"},
        {"--set toturialGuided=bool:maybe", "a bool is true or false"},
        {"--set nokey", "--set wants KEY=TYPE:VALUE"},
        {"--script", "--script needs a value"},
        {"--window", "unknown argument \"--window\""},
    };
    int index = 0;
    for (const auto& c : cases) {
        const fs::path folder = freshFolder("flags-" + std::to_string(index++));
        const Outcome phone = runIn(folder, kPhoneHost, c.args);
        EXPECT_EQ(phone.exitCode, 2) << c.args << "\n" << phone.log;
        EXPECT_NE(phone.log.find(c.line), std::string::npos) << c.args << "\n" << phone.log;
        EXPECT_EQ(phone.log.find("PhoneHost::init"), std::string::npos) << phone.log;
    }
}

}  // namespace
