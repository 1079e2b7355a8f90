#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng::desktop {

// One line of a runner script. Points are design units from the bottom-left corner.
struct ScriptCommand {
    enum class Kind { Wait, Down, Move, Up, Cancel, KeyBack, Screenshot, Quit, Pause, LoseContext };
    Kind kind = Kind::Wait;
    long frames = 0;           // Wait: seconds rounded to the nearest 1/60 s frame
    double seconds = 0;        // Pause: how long the app stays in the background
    bool loseContext = false;  // Pause: the GL context is lost meanwhile
    Vec2 point;
    std::string file;  // Screenshot
    int line = 0;
};

// False with `error` naming the first malformed line ("script line 3: ...").
bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error);

}  // namespace eng::desktop
