#include <iostream>
#include <string>
#include <vector>

#include "apps/DemoApp.h"
#include "engine/desktop/DesktopRunner.h"

// The platform alone: window, touches, drawing and pacing, with no game code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return eng::desktop::runGame(
        args, [] { return std::make_unique<DemoApp>(); }, std::cout, argv[0]);
}
