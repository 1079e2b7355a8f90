#pragma once

#include <functional>

#include "engine/nodes/Layer.h"

class MySprite;

// The terms-of-use and privacy notice the splash shows at first start where consent rules
// apply. Accept hands the dialog to its opener's action; the dialog never removes itself.
class TermsAcceptDialog : public eng::Layer {
public:
    using AcceptCallback = std::function<void(TermsAcceptDialog*)>;

    static TermsAcceptDialog* create() { return eng::makeAutoreleased<TermsAcceptDialog>(); }
    bool init() override;
    // Not yet accepted, in a country where consent rules apply.
    static bool isNeedShow();

    virtual AcceptCallback getOnAcceptCallback() const { return _onAcceptCallback; }
    virtual void setOnAcceptCallback(AcceptCallback callback) { _onAcceptCallback = std::move(callback); }

    void onAcceptClick(MySprite* button);
    void onTermsUseClick(MySprite* button);
    void onPrivacyClick(MySprite* button);
    void onExit() override;
    TermsAcceptDialog() = default;

private:
    AcceptCallback _onAcceptCallback;
};
