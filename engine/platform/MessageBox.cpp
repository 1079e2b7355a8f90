/*
 * Logs a message before handing it to the installed presenter, so the log line is written even if
 * the presenter blocks or none is installed.
 */
#include "engine/platform/MessageBox.h"

#include "engine/base/Log.h"

namespace eng {

namespace {
MessagePresenter& presenter() {
    static MessagePresenter installed;
    return installed;
}
}  // namespace

void showMessageBox(const std::string& title, const std::string& text) {
    logText("MessageBox: " + title + ": " + text);
    if (presenter())
        presenter()(title, text);
}

void setMessagePresenter(MessagePresenter installed) {
    presenter() = std::move(installed);
}

}  // namespace eng
