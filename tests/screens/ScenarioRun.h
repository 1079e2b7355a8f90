#pragma once

// Runs the real `game` executable headless with the fake host, a script and a host config, and
// reads back what it left: the analytics events, the settings store and the log.
#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace screentest {

struct Scenario {
    std::string name;               // folder under <build>/screens-scenarios
    std::string script;             // the --script text
    std::string hostConfig;         // the --host-config text
    std::vector<std::string> args;  // more flags (--set ..., --settings ...)
    bool freshFolder = true;        // false: keep what an earlier run left (a second start)
};

struct ScenarioResult {
    int exitCode = -1;
    std::vector<std::string> events;
    rapidjson::Document settings;
    std::string log;
    std::string folder;

    // The events from the first `first` on (all when absent).
    std::vector<std::string> eventsFrom(const std::string& first) const;
    int count(const std::string& event) const;
    std::string setting(const char* key) const;  // "" when absent; numbers and bools as text
};

ScenarioResult run(const Scenario& scenario);

// A saved board of nine rows, each holding one three-wide block at the left, with `score`
// points: one sideways move and the rise that follows fill the tenth row.
std::string nineRowBoard(int score);

// The move that ends such a board: the top block dragged two columns to the right.
extern const char* const kFinalMove;

}  // namespace screentest
