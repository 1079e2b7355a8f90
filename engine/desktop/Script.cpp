/*
 * Turns a script's text into a list of commands, one per line, each carrying its line number. Each
 * line is split into words: the first picks the command, and the helpers check that its arguments
 * are well formed and that nothing follows them. The first bad line ends the parse with false and
 * a message quoting it; commands from earlier lines are then still in the list.
 */
#include "engine/desktop/Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace eng::desktop {
namespace {

// The whole word must be a number: strtod stops at the "p" of "12px", so that fails. The finite
// check turns away "nan", "inf" and overflow such as "1e999". The output may be overwritten even
// on failure.
bool readNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// Consumes a word when there is one, so it has to be the last check on a line.
bool atEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error) {
    commands.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline removes only the newline. Dropping the CR of a CRLF file here lets an empty line
        // count as blank below and keeps the CR out of error messages.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A # starts a comment only as the first non-blank character; after a command it counts as
        // an extra word and fails.
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream in(line);
        std::string word;
        in >> word;
        ScriptCommand c;
        c.line = number;
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(number) + ": ";
            error += why;
            error += ": \"";
            error += line;
            error += '"';
            return false;
        };
        if (word == "wait") {
            double seconds = 0;
            if (!readNumber(in, seconds) || seconds < 0 || seconds > 1e6 || !atEnd(in))
                return fail("wait wants a number of seconds");
            c.kind = ScriptCommand::Kind::Wait;
            // Counts 60 frames a second, rounded to the nearest: 0.5 gives 30, and 0.008 gives
            // 0.48, so no frames.
            c.frames = std::lround(seconds * 60.0);
        } else if (word == "down" || word == "move" || word == "up") {
            double x = 0, y = 0;
            if (!readNumber(in, x) || !readNumber(in, y) || !atEnd(in))
                return fail(word + " wants X Y");
            c.kind = word == "down"   ? ScriptCommand::Kind::Down
                     : word == "move" ? ScriptCommand::Kind::Move
                                      : ScriptCommand::Kind::Up;
            c.point = Vec2(float(x), float(y));
        } else if (word == "cancel") {
            if (!atEnd(in))
                return fail("cancel takes nothing");
            c.kind = ScriptCommand::Kind::Cancel;
        } else if (word == "key") {
            std::string key;
            if (!(in >> key) || key != "back" || !atEnd(in))
                return fail("the only key is \"key back\"");
            c.kind = ScriptCommand::Kind::KeyBack;
        } else if (word == "screenshot") {
            std::string file;
            if (!(in >> file) || !atEnd(in))
                return fail("screenshot wants one file name");
            c.kind = ScriptCommand::Kind::Screenshot;
            c.file = file;
        } else if (word == "pause") {
            double seconds = 0;
            std::string what;
            if (!readNumber(in, seconds) || seconds < 0 || seconds > 1e6)
                return fail("pause wants a number of seconds");
            // The second word is optional: a failed read means the line ended after the number.
            if (in >> what) {
                if (what != "lose-context" || !atEnd(in))
                    return fail("pause takes seconds and at most \"lose-context\"");
                c.loseContext = true;
            }
            c.kind = ScriptCommand::Kind::Pause;
            c.seconds = seconds;
        } else if (word == "lose-context") {
            if (!atEnd(in))
                return fail("lose-context takes nothing");
            c.kind = ScriptCommand::Kind::LoseContext;
        } else if (word == "quit") {
            if (!atEnd(in))
                return fail("quit takes nothing");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command \"" + word + "\"");
        }
        commands.push_back(std::move(c));
    }
    return true;
}

}  // namespace eng::desktop
