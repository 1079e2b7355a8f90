#pragma once

#include <string>

namespace eng {

// Tells the player something and waits for the OK: SDL's simple message box over the game's
// window, or only a log line when there is no window to show it in (headless runs, tests).
// Title and text are shown as they are, never read as a format.
void showMessageBox(const std::string& title, const std::string& text);

}  // namespace eng
