#pragma once

#include <string>

namespace eng::desktop {

// SDL's simple message box over the window that holds the GL context; nothing when there is no
// window the player can see (headless runs, tests).
void showSdlMessageBox(const std::string& title, const std::string& text);

}  // namespace eng::desktop
