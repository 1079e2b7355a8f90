#include "ui/QuitGameDialog.h"

#include "engine/base/Director.h"
#include "platform/CPlatformDelegate.h"
#include "ui/DialogPieces.h"

bool QuitGameDialog::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    _panel = zek_BuildQuestionPanel(
        this, "quit/label_quit_title_", "quit_dialog_desc", [this](MySprite* b) { onQuitClick(b); },
        [this](MySprite* b) { onPlayOnClick(b); });
    return true;
}

void QuitGameDialog::onQuitClick(MySprite*) {
    CPlatformDelegate::getInstance()->doEventByName("quit_yes");
    eng::Director::getInstance().end();
}

void QuitGameDialog::onPlayOnClick(MySprite*) {
    // The event goes out after the dialog is gone; keep this object alive until then.
    retain();
    removeFromParent();
    CPlatformDelegate::getInstance()->doEventByName("quit_playon");
    release();
}
