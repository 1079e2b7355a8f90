#pragma once

#include <functional>
#include <memory>

#include "ui/BasicDialog.h"

class MySprite;
namespace eng {
class Label;
}

// The offer to continue a finished game for a rewarded video. Reports exactly one outcome to
// its opener: revived (video watched), canceled (video abandoned, or never came) or dismissed
// (closed by the player).
class ReviveDialog : public BasicDialog {
public:
    using Callback = std::function<void(ReviveDialog*)>;

    static ReviveDialog* create() { return eng::makeAutoreleased<ReviveDialog>(); }
    bool init() override { return true; }

    virtual Callback getReviveCallback() const { return reviveCallback; }
    virtual void setReviveCallback(Callback callback) { reviveCallback = std::move(callback); }
    virtual Callback getDismissCallback() const { return dismissCallback; }
    virtual void setDismissCallback(Callback callback) { dismissCallback = std::move(callback); }
    virtual Callback getRevivewCancelCallback() const { return revivewCancelCallback; }
    virtual void setRevivewCancelCallback(Callback callback) { revivewCancelCallback = std::move(callback); }
    virtual int getReviveTimes() const { return reviveTimes; }
    virtual void setReviveTimes(int times) { reviveTimes = times; }

    void initView() override;
    void onExit() override;

    void onReviveClick(MySprite* button);
    void onCloseClick(MySprite* button);

    MySprite* getReviveButton() const { return reviveButton; }
    MySprite* getCloseButton() const { return closeButton; }
    bool getTapGuard() const { return tapGuard; }

    ReviveDialog() = default;
    ~ReviveDialog() override;

private:
    // "relive_new_show_%d" and the like, with the revives used.
    void sendEvent(const char* format, bool logged) const;

    Callback reviveCallback;
    Callback dismissCallback;
    Callback revivewCancelCallback;
    int reviveTimes = 0;
    eng::Node* helpHolder = nullptr;  // children, not retained
    MySprite* reviveButton = nullptr;
    MySprite* closeButton = nullptr;
    eng::Label* tipLabel = nullptr;
    bool tapGuard = true;
    // Tells a toast that outlives the dialog not to touch it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
