/*
 * Runs the application from createApplication on the desktop runner, whose result becomes the exit
 * code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "apps/AppFactory.h"
#include "engine/desktop/DesktopRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return eng::desktop::runGame(args, createApplication, std::cout, argv[0]);
}
