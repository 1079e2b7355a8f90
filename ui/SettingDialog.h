#pragma once

#include "ui/BasicDialog.h"

namespace eng {
class Sprite;
}
class MySprite;

// The pause menu: replay, continue, close, the hint and sound switches, share, the privacy
// choices (where consent rules apply) and the two legal links. The opener places it at the
// window centre; the view is built each time it enters the scene.
class SettingDialog : public BasicDialog {
public:
    static SettingDialog* create() { return eng::makeAutoreleased<SettingDialog>(); }
    void initView() override;

    void onClickReplay(MySprite* button);
    void onClickContinue(MySprite* button);
    void onClickClose(MySprite* button);
    void onClickTips(MySprite* button);
    void onClickSound(MySprite* button);
    void onClickShare(MySprite* button);
    void onClickGDPR(MySprite* button);
    void onTermsUseClick(MySprite* button);
    void onPrivacyClick(MySprite* button);

    MySprite* getCloseBtn() const { return _closeBtn; }
    MySprite* getTipsBtn() const { return _tipsBtn; }
    eng::Sprite* getTipsSign() const { return _tipsSign; }
    MySprite* getSoundBtn() const { return _soundBtn; }
    MySprite* getShareBtn() const { return _shareBtn; }
    eng::Sprite* getSoundSign() const { return _soundSign; }
    MySprite* getGdprBtn() const { return _gdprBtn; }
    SettingDialog() = default;

private:
    void close();

    // Children, not retained.
    MySprite* _closeBtn = nullptr;
    MySprite* _tipsBtn = nullptr;
    eng::Sprite* _tipsSign = nullptr;
    MySprite* _soundBtn = nullptr;
    MySprite* _shareBtn = nullptr;
    eng::Sprite* _soundSign = nullptr;
    MySprite* _gdprBtn = nullptr;
    bool _listening = false;
};
