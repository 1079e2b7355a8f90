/*
 * Lays a scenario out as files in a folder of its own, runs the host binary there through the
 * shell, and turns the files that process leaves into a ScenarioResult. The folder is emptied
 * before a run and kept after it, so its files can be read when a test fails.
 */
#include "tests/phone-host/PhoneHostRun.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace phonehosttest {
namespace {
// Inside single quotes the shell expands nothing. A quote in the argument closes the string, adds
// an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

screentest::ScenarioResult runPhoneHost(const screentest::Scenario& scenario, bool paced) {
    screentest::ScenarioResult result;
    const fs::path folder = fs::path(GAME_BINARY_DIR) / "phone-host-scenarios" / scenario.name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    result.folder = folder.string();
    // These temporary streams close at the end of their statements, so both files are complete
    // before the host starts.
    std::ofstream(folder / "script.txt") << scenario.script;
    std::ofstream(folder / "host.properties") << scenario.hostConfig;

    std::string command =
        "cd " + quoted(folder.string()) + " && TZ=UTC " +
        quoted(std::string(GAME_BINARY_DIR) + "/bin/phone-host") +
        " --stepped --lang en --files files --host-config host.properties --clock 1767000000"
        " --seed 7 --events events.jsonl --dump-settings --script script.txt";
    for (const std::string& arg : scenario.args)
        command += " " + quoted(arg);
    command += " > settings.json 2> log.txt";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, which must be unpacked; a shell that did not exit
    // normally gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::istringstream lines(readBytes((folder / "events.jsonl").string()));
    for (std::string line; std::getline(lines, line);) {
        rapidjson::Document event;
        event.Parse(line.c_str());
        // A line that does not parse, such as one cut short, is skipped.
        if (!event.HasParseError() && event.IsObject() && event.HasMember("name") && event["name"].IsString())
            result.events.push_back(event["name"].GetString());
    }
    result.settings.Parse(readBytes((folder / "settings.json").string()).c_str());
    result.log = readBytes((folder / "log.txt").string());
    return result;
}

}  // namespace phonehosttest
