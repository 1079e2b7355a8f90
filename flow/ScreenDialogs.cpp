/*
 * Forwards each request to the kit class that does the work, so the calling screens need only
 * eng::Node and plain options. The dialogs are returned without being added to a scene; placing
 * them is up to the caller.
 */
#include "flow/ScreenDialogs.h"

#include "flow/GameLoadingLayer.h"
#include "ui/QuitGameDialog.h"
#include "ui/RateDataMgr.h"
#include "ui/RateLayer_Intercept.h"
#include "ui/RestartFlow.h"
#include "ui/SettingDialog.h"
#include "ui/SlashOnNode.h"
#include "ui/TermsAcceptDialog.h"

namespace screen_dialogs {

eng::Node* makeQuitGameDialog() {
    return QuitGameDialog::create();
}

eng::Node* makeSettingDialog() {
    return SettingDialog::create();
}

eng::Node* makeRateIntercept() {
    return RateLayer_Intercept::create();
}

bool rateShouldShow() {
    return RateDataMgr::getInstance()->shouldShow();
}

bool termsNeedShow() {
    return TermsAcceptDialog::isNeedShow();
}

eng::Node* makeTermsAcceptDialog(std::function<void()> accepted) {
    TermsAcceptDialog* dialog = TermsAcceptDialog::create();
    if (dialog)
        dialog->setOnAcceptCallback([accepted = std::move(accepted)](TermsAcceptDialog*) {
            if (accepted)
                accepted();
        });
    return dialog;
}

void useGameLoadingLayer() {
    // Only the factory is stored here; an overlay is made when the restart flow asks for one, and
    // `start` is passed on to it.
    restart_flow::setLoadingFactory([](std::function<void()> start) -> eng::Node* {
        GameLoadingLayer* overlay = GameLoadingLayer::create();
        if (overlay)
            overlay->setStartCallback(std::move(start));
        return overlay;
    });
}

void addLightSweep(eng::Node* node, const SweepOptions& o) {
    if (!node)
        return;
    // The arguments go by position, with several floats and bools side by side, so a swapped pair
    // would still compile.
    createSlashOnNode(node, o.stencilFrame, o.sweepFrame, o.sweepTime, o.fadeTime, o.repeat, o.pauseTime,
                      o.startDelay, o.useSize, eng::Size(o.width, o.height), o.sweepScale, o.offsetY);
}
}  // namespace screen_dialogs
