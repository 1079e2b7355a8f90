/*
 * Puts a yes-or-no question on screen: yes reports an event and, if an action is set, runs it and
 * closes; no closes and reports.
 */
#include "ui/RestartDialog.h"

#include "platform/CPlatformDelegate.h"
#include "ui/DialogPieces.h"

bool RestartDialog::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    _panel = zek_BuildQuestionPanel(
        this, "tips/label_tips_title_", "restart_tip", [this](MySprite* b) { onYesClick(b); },
        [this](MySprite* b) { onNoClick(b); });
    return true;
}

void RestartDialog::onYesClick(MySprite*) {
    CPlatformDelegate::getInstance()->doEventByName("restart_yes");
    if (!_yesAction) {
        return;
    }
    // The action may post "restart", which replaces the scene this dialog is on.
    retain();
    // Moved out before the call, so a second press while it runs finds no action and returns.
    YesAction action = std::move(_yesAction);
    _yesAction = nullptr;
    action();
    removeFromParent();
    release();
}

void RestartDialog::onNoClick(MySprite*) {
    retain();
    removeFromParent();
    CPlatformDelegate::getInstance()->doEventByName("restart_playon");
    release();
}
