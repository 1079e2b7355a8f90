/*
 * Turns a Scenario into one run of the game binary and reads the files it leaves into a
 * ScenarioResult. run() writes the inputs to a folder named after the scenario, starts the game
 * there through the shell and waits for it, then parses events, settings and log. The result's
 * query methods work on that parsed data alone. Scenarios with the same name share a folder, so
 * they must not run at the same time.
 */
#include "tests/screens/ScenarioRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace screentest {
namespace {
// A file that can't be opened gives an empty string.
std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the game
// starts.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Saved boards contain & and ;, which the shell would otherwise act on. A single quote closes the
// string, is escaped, and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}
}  // namespace

// Row 8's block (columns 0 to 2) in the headless window (720 x 1440 design units, the board
// of 624 x 780 centred): grabbed at its middle and put down two columns further right.
const char* const kFinalMove = "down 165 993\nmove 200 993\nmove 260 993\nmove 321 993\nup 321 993\n";

std::string nineRowBoard(int score) {
    std::string info = std::to_string(score) + ";";
    for (int row = 0; row < 9; ++row) {
        if (row > 0)
            info += ",";
        // The second number cycles from 1 to 6: row 5 gets 6, row 6 gets 1 again. Row 8 reads
        // "3&3&8&0&3&0".
        info += "3&" + std::to_string(1 + row % 6) + "&" + std::to_string(row) + "&0&3&0";
    }
    return info + ";2&1&-1&0&2&0,2&2&-1&4&6&0;0";
}

// Starts at the first match and includes it; the list is empty if the event never occurred.
std::vector<std::string> ScenarioResult::eventsFrom(const std::string& first) const {
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i] == first)
            return std::vector<std::string>(events.begin() + static_cast<long>(i), events.end());
    }
    return {};
}

int ScenarioResult::count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : events)
        n += e == event ? 1 : 0;
    return n;
}

// A stored empty string and a missing key both give "".
std::string ScenarioResult::setting(const char* key) const {
    if (!settings.IsObject() || !settings.HasMember(key))
        return "";
    const rapidjson::Value& v = settings[key];
    if (v.IsString())
        return v.GetString();
    if (v.IsBool())
        return v.GetBool() ? "true" : "false";
    // Integers are tested before other numbers, or 1234 would read "1234.000000".
    if (v.IsInt())
        return std::to_string(v.GetInt());
    if (v.IsNumber())
        return std::to_string(v.GetDouble());
    return "?";
}

ScenarioResult run(const Scenario& scenario) {
    ScenarioResult result;
    const fs::path folder = fs::path(GAME_BINARY_DIR) / "screens-scenarios" / scenario.name;
    if (scenario.freshFolder)
        fs::remove_all(folder);
    fs::create_directories(folder);
    result.folder = folder.string();
    writeText(folder / "script.txt", scenario.script);
    writeText(folder / "host.properties", scenario.hostConfig);
    // Removed even when the folder is kept, so events of an earlier run are not taken for this
    // one's.
    fs::remove(folder / "events.jsonl");

    // The file names are relative to the folder entered by cd. Read as Unix seconds in UTC, the
    // fixed clock stands at 09:20, which matches the "open_at_09" event tests expect.
    std::string command = "cd " + quoted(folder.string()) + " && TZ=UTC " +
                          quoted(std::string(GAME_BINARY_DIR) + "/bin/game") +
                          " --headless --host fake --host-config host.properties --clock 1767000000 --seed 7"
                          " --events events.jsonl --dump-settings --script script.txt";
    for (const std::string& arg : scenario.args)
        command += " " + quoted(arg);
    command += " > settings.json 2> log.txt";
    const int status = std::system(command.c_str());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::istringstream lines(readText(folder / "events.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        rapidjson::Document event;
        event.Parse(line.c_str());
        // A line that isn't an object with a text name is skipped.
        if (!event.HasParseError() && event.IsObject() && event.HasMember("name") && event["name"].IsString())
            result.events.push_back(event["name"].GetString());
    }
    result.settings.Parse(readText(folder / "settings.json").c_str());
    result.log = readText(folder / "log.txt");
    return result;
}

}  // namespace screentest
