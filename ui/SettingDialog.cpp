/*
 * Builds the pause panel from sprites and buttons and answers every tap on it. initView creates
 * the whole view and can run again, so it clears the children first and then refills the button
 * and sign pointers. Each button gets a lambda that forwards to an onClick or link handler. The
 * tips and sound handlers write the new state to GameData or Audio and then swap the frame of the
 * sign kept from initView, without a rebuild. Replay, continue and close end in close(), while the
 * other handlers leave the dialog open.
 */
#include "ui/SettingDialog.h"

#include "board/GameLayerData.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/Sprite.h"
#include "flow/BuildSettings.h"
#include "flow/GameData.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GDPRSdk.h"
#include "ui/Audio.h"
#include "ui/CStrinCfg.h"
#include "ui/DialogKit.h"
#include "ui/DialogPieces.h"
#include "ui/LanguageSprite.h"
#include "ui/RestartDialog.h"
#include "ui/RestartFlow.h"
#include "ui/ZekSprites.h"

namespace {

constexpr const char* kClickSound = "audio/click.mp3";
constexpr const char* kSoundOn = "setting/setting_soundon_sign.png";
constexpr const char* kSoundOff = "setting/setting_soundoff_sign.png";
constexpr const char* kTipsOn = "setting/setting_tips_on.png";
constexpr const char* kTipsOff = "setting/setting_tips_off.png";
constexpr float kRoundRowY = -172;
constexpr eng::Color3B kLinkColor{191, 130, 138};
constexpr const char* kLinkIcon = "setting/setting_book.png";
constexpr float kLinkOffset = 130;
// Kept free inside the panel's frame, and between the two links (the icon's frame has a clear
// margin of its own).
constexpr float kPanelMargin = 12;
constexpr float kLinkGap = 0;

void playClick() {
    Audio::getInstance()->playEffect(kClickSound);
}

// A big button with its sign on the left and its worded picture beside it.
MySprite* addWideButton(eng::Node* parent, const char* image, const char* sign, const char* wordsPrefix,
                        float y, MySprite::ClickCallback callback) {
    // The callback is moved into the button, so it can't be used again here. With no button
    // nothing is added to the parent and the caller gets null.
    MySprite* button = zek_CreateMySprite(image, std::move(callback), kClickEffectScaleScreen);
    if (!button) {
        return nullptr;
    }
    button->setPosition(0, y);
    const eng::Size size = button->getContentSize();
    eng::Sprite* signSprite = zek_CreateSprite(sign);
    // The sign leads the words: on the left, on the right in a right-to-left language.
    const bool rtl = zek_IsRightToLeft();
    // The fractions mirror about the middle: 0.2 becomes 0.8 and 0.58 becomes 0.42. On a button
    // 400 wide the sign stands at 80 or 320 and the words at 232 or 168.
    signSprite->setPosition(size.width * (rtl ? 0.8f : 0.2f), size.height / 2);
    button->addChild(signSprite);
    eng::Sprite* words = createLanguageSprite(wordsPrefix);
    words->setPosition(size.width * (rtl ? 0.42f : 0.58f), size.height / 2);
    button->addChild(words);
    parent->addChild(button);
    return button;
}

// A round button with a sign in its middle; the sign is returned through `sign`.
MySprite* addRoundButton(eng::Node* parent, float x, const std::string& signName,
                         MySprite::ClickCallback callback, eng::Sprite** sign = nullptr) {
    MySprite* button =
        zek_CreateMySprite("setting/setting_btn_bg.png", std::move(callback), kClickEffectScaleScreen);
    if (!button) {
        return nullptr;
    }
    button->setPosition(x, kRoundRowY);
    eng::Sprite* signSprite = zek_CreateSprite(signName);
    signSprite->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(signSprite);
    // The pointer handed out is borrowed, since the sign belongs to the button as its child. When
    // the button can't be made, the function has already returned and the caller's pointer keeps
    // its old value.
    if (sign) {
        *sign = signSprite;
    }
    parent->addChild(button);
    return button;
}

}  // namespace

void SettingDialog::initView() {
    // Entering again rebuilds the view from scratch.
    removeAllChildren();
    BasicDialog::initView();
    zek_RunPopIn(this);

    // The panel gets no position, so it stays at the dialog's own origin, and the coordinates
    // below are offsets from that point: the title is 314 above it, the continue button 13 below.
    eng::Sprite* panel = zek_CreateSprite("img/bg_revive.png");
    addChild(panel);
    eng::Sprite* title = createLanguageSprite("setting/setting_lan/setting_title_");
    title->setPosition(0, 314);
    addChild(title);

    // The lambdas keep a bare pointer to the dialog rather than a reference; the buttons that hold
    // them are the dialog's own children.
    addWideButton(this, "setting/setting_btn_red.png", "setting/setting_replay_sign.png",
                  "setting/setting_lan/setting_replay_", 140, [this](MySprite* b) { onClickReplay(b); });
    addWideButton(this, "setting/setting_btn_green.png", "setting/setting_continue_sign.png",
                  "setting/setting_lan/setting_continue_", -13, [this](MySprite* b) { onClickContinue(b); });
    _closeBtn = zek_CreateMySprite(
        "relive/gem_btn_close.png", [this](MySprite* b) { onClickClose(b); }, kClickEffectScaleScreen);
    if (_closeBtn) {
        _closeBtn->setPosition(240, 313);
        addChild(_closeBtn);
    }

    // The sign follows the music switch alone, the same rule onClickSound uses when it changes the
    // picture.
    const bool musicOn = Audio::getInstance()->getMusicCanPlay();
    // Four buttons stand 130 apart around the middle: -195, -65, 65 and 195. The sign pointer is
    // kept so that a tap can change the picture later.
    _soundBtn = addRoundButton(
        this, -195, musicOn ? kSoundOn : kSoundOff, [this](MySprite* b) { onClickSound(b); }, &_soundSign);
    _tipsBtn = addRoundButton(
        this, -65, GameData::getInstance()->getIsTipsBtnOn() ? kTipsOn : kTipsOff,
        [this](MySprite* b) { onClickTips(b); }, &_tipsSign);
    _shareBtn =
        addRoundButton(this, 65, "setting/setting_share_sign.png", [this](MySprite* b) { onClickShare(b); });
    // Made in every country and hidden further down where consent rules don't apply.
    _gdprBtn = addRoundButton(this, 195, "setting/setting_cmp.png", [this](MySprite* b) { onClickGDPR(b); });

    struct Link {
        float x;
        const char* key;
        float fontSize;
        MySprite::ClickCallback callback;
        // Holds the measured text width at first; what it holds after zek_ShareLinkRow becomes the
        // width of the link's box.
        float room = 0;
    };
    Link links[] = {
        Link{-kLinkOffset, "terms_dialog_terms_of_use", 27, [this](MySprite* b) { onTermsUseClick(b); }},
        Link{kLinkOffset, "terms_dialog_privacy_policy", 28, [this](MySprite* b) { onPrivacyClick(b); }}};
    // The two links share the panel's width: each keeps its text as it is unless, with its icon,
    // it would cross the panel's edge or its neighbour.
    for (Link& link : links) {
        // The probe is only measured and never added to a parent. It must use the same text and
        // font size as the link made below, or the width would not match what is shown. A text
        // that gives no label counts as 0 wide.
        eng::Label* probe = zek_CreateLanguageText(getLocalString(link.key), link.fontSize);
        link.room = probe ? probe->getContentSize().width : 0;
    }
    // Has to stand between the two loops: it needs both widths at once, and the links are built
    // from the result. The icon sprite here serves only to read its width.
    zek_ShareLinkRow(panel->getContentSize().width, kPanelMargin, kLinkOffset,
                     zek_CreateSprite(kLinkIcon)->getContentSize().width, kLinkGap, links[0].room,
                     links[1].room);
    for (const Link& link : links) {
        MySprite* button = zek_CreateTextLink(eng::Size(200, 50), getLocalString(link.key), link.fontSize,
                                              kLinkColor, "setting/setting_line.png", kLinkIcon,
                                              link.callback, eng::Size(link.room, 50));
        if (button) {
            button->setPosition(link.x, -295);
            addChild(button);
        }
    }

    // The flag is a member and survives the rebuild, so the touch swallowing is set up once per
    // dialog object, however often initView runs.
    if (!_listening) {
        zek_SwallowAllTouches(this);
        _listening = true;
    }

    // Without the consent button, the other three are spread evenly again: 170 apart around the
    // middle instead of 130. This replaces the positions given above, and a button that could not
    // be made is skipped.
    if (!GDPRSdk::getInstance()->isGDPRCountry()) {
        if (_gdprBtn) {
            _gdprBtn->setVisible(false);
        }
        const float xs[] = {-170, 0, 170};
        MySprite* row[] = {_soundBtn, _tipsBtn, _shareBtn};
        for (int i = 0; i < 3; ++i) {
            if (row[i]) {
                row[i]->setPosition(xs[i], kRoundRowY);
            }
        }
    }
}

// Leaving the parent may drop the last reference to the dialog, so code after this call must not
// touch members unless it holds a reference of its own, as onClickReplay does.
void SettingDialog::close() {
    removeFromParent();
}

void SettingDialog::onClickReplay(MySprite*) {
    playClick();
    // Keeps the dialog alive to the end of the handler, even if an observer of the "restart"
    // notification removes it before close() is reached. The matching release() must stay last,
    // because it may delete the object.
    retain();
    GameLayerData* layerData = GameLayerData::getInstance();
    if (layerData->getIsToturialGuided()) {
        if (eng::Node* gameLayer = layerData->getGameLayer()) {
            // The question is added to the game layer and not to this dialog, so it stays on
            // screen after close(). Its yes action captures nothing and therefore doesn't depend
            // on this dialog either. With no game layer the dialog just closes.
            RestartDialog* dialog = RestartDialog::create();
            if (dialog) {
                dialog->setName("dialog_restart");
                dialog->setYesAction([] { restart_flow::run(); });
                gameLayer->addChild(dialog, kDialogZOrder);
            }
        }
    } else {
        // No question while the tutorial runs.
        eng::NotificationCenter::getInstance().postNotification("restart");
    }
    close();
    release();
}

void SettingDialog::onClickContinue(MySprite*) {
    playClick();
    close();
}

void SettingDialog::onClickClose(MySprite*) {
    playClick();
    close();
}

void SettingDialog::onClickTips(MySprite*) {
    playClick();
    GameData* data = GameData::getInstance();
    data->setIsTipsBtnOn(!data->getIsTipsBtnOn());
    // The value is read back from GameData, so the sign shows what was stored there.
    zek_ShowFrameIfCached(_tipsSign, data->getIsTipsBtnOn() ? kTipsOn : kTipsOff);
}

void SettingDialog::onClickSound(MySprite*) {
    Audio* audio = Audio::getInstance();
    // One button for both stored switches: each flips on its own; the sign shows the music.
    const bool on = !audio->getMusicCanPlay();
    audio->setMusicCanPlay(on);
    audio->setSoundCanPlay(!audio->getSoundCanPlay());
    // The click comes after the switches are set, not first as in most handlers here. Turning the
    // music off plays no click and sends an event instead.
    if (on) {
        playClick();
    } else {
        CPlatformDelegate::getInstance()->doEventByName("game_sound_off");
    }
    zek_ShowFrameIfCached(_soundSign, on ? kSoundOn : kSoundOff);
}

void SettingDialog::onClickShare(MySprite*) {
    playClick();
    std::string text = getLocalText("share_2");
    // A translation may leave out the %d; such a text is shared as it is, without the score.
    if (text.find("%d") != std::string::npos) {
        text = substituteNumber(text, GameData::getInstance()->getCurScoreNum());
    }
    CPlatformDelegate::getInstance()->doShareText(text);
}

void SettingDialog::onClickGDPR(MySprite*) {
    playClick();
    CPlatformDelegate::getInstance()->doEventByName("e_manage_data_click");
    // The result is ignored, and the callback captures nothing, so it may arrive after the dialog
    // is gone.
    GDPRSdk::getInstance()->updateGDPR([](bool) {});
}

void SettingDialog::onTermsUseClick(MySprite*) {
    CPlatformDelegate::getInstance()->openWebUrl(build_settings::kTermsOfUseUrl);
    playClick();
}

void SettingDialog::onPrivacyClick(MySprite*) {
    CPlatformDelegate::getInstance()->openWebUrl(build_settings::kPrivacyPolicyUrl);
    playClick();
}
