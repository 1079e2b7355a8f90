/*
 * Drives the settings dialog by taps and checks what reaches the rest of the game: the audio
 * switches and the hint switch with their stored values, the share text, the web links, the
 * consent form, and the restart question. Most tests open the dialog centred, tap a button and
 * compare the fixture's records of events, effects and platform calls. Those records add up during
 * a test, so some checks count from a mark or expect a total over several taps. Where a tap closes
 * the dialog, the test holds a reference of its own to read it afterwards.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/nodes/Sprite.h"
#include "flow/BuildSettings.h"
#include "ui/MySprite.h"
#include "ui/RestartDialog.h"
#include "ui/SettingDialog.h"

namespace {

using javaclass::kFunctionLibrary;

class SettingDialogTest : public DialogFixture {
protected:
    SettingDialog* open() { return openCentred(SettingDialog::create()); }
    // Compares the sprite's frame with the one the cache gives for that name. A null sprite counts
    // as not showing it, so a missing sign fails the check instead of being dereferenced.
    static bool shows(const eng::Sprite* sprite, const char* frame) {
        return sprite &&
               sprite->getSpriteFrame() == eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    }
    MySprite* findButton(SettingDialog* dialog, const char* name) {
        return dynamic_cast<MySprite*>(dialog->getChildByName(name));
    }
};

TEST_F(SettingDialogTest, RoundButtonsMakeRoomWhereNoConsentIsAsked) {
    struct Case {
        bool consentCountry;
        float soundX, tipsX, shareX;
        bool privacyShown;
    };
    // With the privacy button the round buttons stand 130 apart from -195, which leaves 195 free
    // for a fourth and centres the row on 0. Without it three buttons stand 170 apart around 0.
    for (const Case& c : {Case{true, -195, -65, 65, true}, Case{false, -170, 0, 170, false}}) {
        // The consent country is part of the set-up, so each case starts afresh before it opens
        // its dialog.
        start(std::string("gdpr.country=") + (c.consentCountry ? "true" : "false") + "\n");
        SettingDialog* dialog = open();
        SCOPED_TRACE(c.consentCountry ? "consent country" : "elsewhere");
        ASSERT_NE(dialog->getShareBtn(), nullptr);
        EXPECT_FLOAT_EQ(dialog->getSoundBtn()->getPosition().x, c.soundX);
        EXPECT_FLOAT_EQ(dialog->getTipsBtn()->getPosition().x, c.tipsX);
        EXPECT_FLOAT_EQ(dialog->getShareBtn()->getPosition().x, c.shareX);
        EXPECT_FLOAT_EQ(dialog->getShareBtn()->getPosition().y, -172);
        EXPECT_EQ(dialog->getGdprBtn()->isVisible(), c.privacyShown);
    }
}

TEST_F(SettingDialogTest, SoundSwitchTurnsBothOffSilentlyAndBackOnWithAClick) {
    SettingDialog* dialog = open();
    EXPECT_TRUE(shows(dialog->getSoundSign(), "setting/setting_soundon_sign.png"));

    tapNode(dialog->getSoundBtn());
    EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
    EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
    // The default is true, so a value that was not stored would read as on and fail.
    EXPECT_FALSE(eng::UserDefault::getInstance().getBoolForKey("music", true));
    EXPECT_FALSE(eng::UserDefault::getInstance().getBoolForKey("sound", true));
    EXPECT_EQ(events(), (std::vector<std::string>{"game_sound_off"}));
    EXPECT_TRUE(effectsPlayed().empty()) << "no click when sound goes off";
    EXPECT_TRUE(shows(dialog->getSoundSign(), "setting/setting_soundoff_sign.png"));

    tapNode(dialog->getSoundBtn());
    EXPECT_TRUE(Audio::getInstance()->getMusicCanPlay());
    EXPECT_TRUE(Audio::getInstance()->getSoundCanPlay());
    // The list covers both taps so far. One entry means that only switching back on made a click.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"audio/click.mp3"}));
    // Still the single event of the first tap: switching on sends none.
    EXPECT_EQ(events().size(), 1u);
    EXPECT_TRUE(shows(dialog->getSoundSign(), "setting/setting_soundon_sign.png"));
}

// Each switch flips on its own, also when the two disagree in the store (an old store, a hand
// edit); the sign and the off event follow the music.
TEST_F(SettingDialogTest, SoundButtonFlipsMusicAndSoundEachAndTheSignFollowsTheMusic) {
    struct Case {
        bool music, sound;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    // Take music on and sound off: the tap turns music off and sound on, the sign shows off, and
    // one event is sent. With music off and sound on it goes the other way and sends no event.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", sound " +
                     (c.sound ? "on" : "off"));
        Audio::getInstance()->setMusicCanPlay(c.music);
        Audio::getInstance()->setSoundCanPlay(c.sound);
        SettingDialog* dialog = open();
        // Events of the earlier cases are still in the list, so each case counts from its own
        // mark.
        const size_t eventsBefore = events().size();
        tapNode(dialog->getSoundBtn());
        EXPECT_EQ(Audio::getInstance()->getMusicCanPlay(), !c.music);
        EXPECT_EQ(Audio::getInstance()->getSoundCanPlay(), !c.sound);
        // The default is the old value, so a switch that was not written to the store fails the
        // comparison.
        EXPECT_EQ(eng::UserDefault::getInstance().getBoolForKey("music", c.music), !c.music);
        EXPECT_EQ(eng::UserDefault::getInstance().getBoolForKey("sound", c.sound), !c.sound);
        EXPECT_EQ(events().size() - eventsBefore, c.music ? 1u : 0u)
            << "\"game_sound_off\" when music goes off";
        EXPECT_TRUE(shows(dialog->getSoundSign(), c.music ? "setting/setting_soundoff_sign.png"
                                                          : "setting/setting_soundon_sign.png"));
        // Takes this dialog away before the next case opens its own, so that just one is there to
        // take the tap.
        dialog->removeFromParent();
        step();
    }
}

TEST_F(SettingDialogTest, HintSwitchIsStoredAndShown) {
    SettingDialog* dialog = open();
    // The test begins from hints on; otherwise the tap would turn them on and the checks below
    // would mean the opposite.
    ASSERT_TRUE(GameData::getInstance()->getIsTipsBtnOn());
    EXPECT_TRUE(shows(dialog->getTipsSign(), "setting/setting_tips_on.png"));
    tapNode(dialog->getTipsBtn());
    EXPECT_FALSE(GameData::getInstance()->getIsTipsBtnOn());
    EXPECT_TRUE(shows(dialog->getTipsSign(), "setting/setting_tips_off.png"));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"audio/click.mp3"}));
    // Drops the object held in memory, so the next getInstance() has to take the switch from the
    // store.
    GameData::destroyInstance();
    EXPECT_FALSE(GameData::getInstance()->getIsTipsBtnOn()) << "read back from the store";
}

TEST_F(SettingDialogTest, ShareSubstitutesTheScoreForPercentDOnly) {
    GameData::getInstance()->setCurScoreNum(1234);
    SettingDialog* dialog = open();
    tapNode(dialog->getShareBtn());
    ASSERT_EQ(callCount(kFunctionLibrary, "doShareText"), 1u);
    const std::string expected = substituteNumber(getLocalText("share_2"), 1234);
    // The expected text comes from substituteNumber() itself. Without this check a text left
    // unfilled on both sides would compare equal.
    EXPECT_NE(expected.find("1234"), std::string::npos) << expected;
    EXPECT_EQ(lastStringArg(kFunctionLibrary, "doShareText"), expected);
    // The bare percent sign and %s stay as they are; just %d becomes 7.
    EXPECT_EQ(substituteNumber("100% of %s: %d", 7), "100% of %s: 7") << "the kit's rule";
}

TEST_F(SettingDialogTest, LinksOpenTheBuildsPagesAndClickAfterwards) {
    SettingDialog* dialog = open();
    // The middle of the 720 by 1280 screen, where the dialog stands. The links are tapped by
    // place: the first at (230, 345), the second at (490, 345).
    const eng::Vec2 centre(360, 640);
    tapAt(centre + eng::Vec2(-130, -295));
    EXPECT_EQ(lastStringArg(kFunctionLibrary, "openWebUrl"), build_settings::kTermsOfUseUrl);
    tapAt(centre + eng::Vec2(130, -295));
    EXPECT_EQ(lastStringArg(kFunctionLibrary, "openWebUrl"), build_settings::kPrivacyPolicyUrl);
    // One click for each of the two links.
    EXPECT_EQ(effectsPlayed().size(), 2u);
    EXPECT_NE(dialog->getParent(), nullptr) << "links keep the dialog open";
}

TEST_F(SettingDialogTest, PrivacyChoicesSendTheirEventAndAskTheForm) {
    // Outside a consent country the privacy button is hidden, so the test has to start in one.
    start("gdpr.country=true\n");
    SettingDialog* dialog = open();
    tapNode(dialog->getGdprBtn());
    EXPECT_EQ(events(), (std::vector<std::string>{"e_manage_data_click"}));
    EXPECT_EQ(callCount(javaclass::kGdprSdk, "updateGDPR"), 1u);
}

TEST_F(SettingDialogTest, ContinueAndCloseRemoveTheDialog) {
    for (const char* which : {"setting/setting_btn_green.png", "close"}) {
        SettingDialog* dialog = open();
        dialog->retain();
        // The word "close" stands for the close button, which has its own getter; the other entry
        // is a button's name. Making a std::string compares the text and not the pointers.
        tapNode(std::string(which) == "close" ? dialog->getCloseBtn() : findButton(dialog, which));
        EXPECT_EQ(dialog->getParent(), nullptr) << which;
        dialog->release();
    }
    // Both ways out together: one click each, and neither restarts the game.
    EXPECT_EQ(effectsPlayed().size(), 2u);
    EXPECT_EQ(restarts, 0);
}

TEST_F(SettingDialogTest, ReplayDuringTheTutorialRestartsWithoutAQuestion) {
    // The tutorial is not done yet, so replay restarts within the tap, closes the dialog and puts
    // no question on the scene.
    GameLayerData::getInstance()->setIsToturialGuided(false);
    SettingDialog* dialog = open();
    dialog->retain();
    tapNode(findButton(dialog, "setting/setting_btn_red.png"));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(scene()->getChildByName("dialog_restart"), nullptr);
    dialog->release();
}

TEST_F(SettingDialogTest, ReplayAfterTheTutorialAsksOnTheGameLayer) {
    GameLayerData::getInstance()->setIsToturialGuided(true);
    // A layer of its own, apart from the scene, so that the checks can tell which of the two the
    // question was added to.
    eng::Layer* gameLayer = eng::Layer::create();
    scene()->addChild(gameLayer);
    GameLayerData::getInstance()->setGameLayer(gameLayer);
    SettingDialog* dialog = open();
    tapNode(findButton(dialog, "setting/setting_btn_red.png"));
    EXPECT_EQ(restarts, 0);
    auto* question = dynamic_cast<RestartDialog*>(gameLayer->getChildByName("dialog_restart"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getLocalZOrder(), 101);
    // The question must come with its action already set, since a yes without one leaves it open
    // and restarts nothing.
    EXPECT_TRUE(question->hasYesAction());
    EXPECT_EQ(scene()->getChildByName("dialog_restart"), nullptr);
    // GameLayerData is shared, so it is told to let go of this layer before the test ends.
    GameLayerData::getInstance()->forgetGameLayer(gameLayer);
}

TEST_F(SettingDialogTest, ReplayWithoutAGameLayerJustCloses) {
    GameLayerData::getInstance()->setIsToturialGuided(true);
    // With no layer to hold the question it cannot be asked, and replay must not restart unasked
    // either.
    GameLayerData::getInstance()->setGameLayer(nullptr);
    SettingDialog* dialog = open();
    dialog->retain();
    tapNode(findButton(dialog, "setting/setting_btn_red.png"));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(restarts, 0);
    dialog->release();
}

// The view is built on every entry: a second entry replaces it rather than stacking a copy.
TEST_F(SettingDialogTest, EnteringAgainRebuildsOneView) {
    SettingDialog* dialog = open();
    const size_t children = dialog->getChildrenCount();
    // Keeps the dialog alive while it is out of the scene; the reference is given back once the
    // scene holds it again.
    dialog->retain();
    dialog->removeFromParent();
    // Changed while the dialog is away, so a sign kept from the first entry would show the wrong
    // picture.
    Audio::getInstance()->setMusicCanPlay(false);
    openCentred(dialog);
    dialog->release();
    EXPECT_EQ(dialog->getChildrenCount(), children);
    EXPECT_TRUE(shows(dialog->getSoundSign(), "setting/setting_soundoff_sign.png")) << "the current state";
    // Hints begin on, so one flip leaves them off. A leftover copy of the button that flipped them
    // as well would turn them on again.
    tapNode(dialog->getTipsBtn());
    EXPECT_FALSE(GameData::getInstance()->getIsTipsBtnOn());
    int below = 0;
    MySprite* under = MySprite::createEmpty(
        eng::Size(720, 1280), [&](MySprite*) { ++below; }, kClickEffectNone);
    under->setPosition(360, 640);
    scene()->addChild(under, 0);
    tapAt(eng::Vec2(40, 40));
    EXPECT_EQ(below, 0) << "still swallowing after the second entry";
}

TEST_F(SettingDialogTest, SwallowsTouchesMeantForWhatLiesBelow) {
    int below = 0;
    MySprite* under = MySprite::createEmpty(
        eng::Size(720, 1280), [&](MySprite*) { ++below; }, kClickEffectNone);
    under->setPosition(360, 640);
    // Lies under the dialog and covers the whole screen, so a tap near the corner reaches its
    // counter unless the dialog takes it first.
    scene()->addChild(under, 0);
    open();
    tapAt(eng::Vec2(40, 40));
    EXPECT_EQ(below, 0);
}

}  // namespace
