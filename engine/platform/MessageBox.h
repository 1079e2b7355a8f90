#pragma once

#include <functional>
#include <string>

namespace eng {

// Tells the player something and waits for the OK: always a log line "MessageBox: title: text",
// then the platform's presenter (SDL's simple message box over the game's window on the
// desktop; none headless or before a platform installs one). Title and text are shown as they
// are, never read as a format.
void showMessageBox(const std::string& title, const std::string& text);

// The platform's message box (the fatal-error message too); an empty function: log line only.
using MessagePresenter = std::function<void(const std::string& title, const std::string& text)>;
void setMessagePresenter(MessagePresenter presenter);

}  // namespace eng
