// The revive offer against a fake host whose answers the test controls call by call.
#include <gtest/gtest.h>

#include <string>

#include "engine/desktop/Host.h"
#include "flow/ReviveDialog.h"
#include "flow/VideoAdsHandler.h"
#include "platform/HostCallbacks.h"
#include "platform/JavaClassPaths.h"
#include "tests/screens/ScreensFixture.h"
#include "testsupport/FakeHost.h"
#include "ui/MySprite.h"

namespace {
// A test sets readyAnswers to script the host, drives the dialog, and reads from outcome which of
// its callbacks ran.
class ReviveOffer : public ScreensFixture {
protected:
    // The host has to be started before methods can be registered on it. The handler captures this
    // fixture, so the host must not outlive it.
    void SetUp() override {
        ScreensFixture::SetUp();
        eng::jni::HostOptions options;
        options.kind = eng::jni::HostKind::Fake;
        ASSERT_TRUE(eng::jni::startHost(options));
        // Ready when the dialog asks, gone by the time the video would be shown, and it never
        // loads again: the wait overlay has to give up.
        eng::jni::getFakeHost()->registerMethod(
            javaclass::kAdSdk, "isRewardAdLoaded", javasig::kBoolVoid,
            [this](const eng::jni::JavaArgs&) { return eng::jni::JavaResult{readyAnswers-- > 0}; });
        // Accepts the request and reports nothing back, so no load result ever arrives.
        eng::jni::getFakeHost()->registerMethod(
            javaclass::kAdSdk, "loadRewardAd", javasig::kVoidVoid,
            [](const eng::jni::JavaArgs&) { return eng::jni::JavaResult{}; });
    }
    // Undoes SetUp in reverse: the host goes before the base fixture.
    void TearDown() override {
        eng::jni::stopHost();
        ScreensFixture::TearDown();
    }

    // Callbacks and the revive count are set before the dialog enters the scene. The count of 1 is
    // the "_1" at the end of the event names, and the node name lets tests check that the dialog
    // is gone.
    ReviveDialog* openDialog() {
        ReviveDialog* dialog = ReviveDialog::create();
        dialog->setReviveCallback([this](ReviveDialog*) { outcome += "revived "; });
        dialog->setRevivewCancelCallback([this](ReviveDialog*) { outcome += "canceled "; });
        dialog->setDismissCallback([this](ReviveDialog*) { outcome += "dismissed "; });
        dialog->setReviveTimes(1);
        scene()->addChild(dialog, 101, "dialog_revive");
        step();
        return dialog;
    }

    // How many times the host still says a video is loaded. With 1, the first question compares 1
    // > 0 and gets true, the second compares 0 > 0 and gets false, as do all later ones.
    int readyAnswers = 1;
    // Each callback appends its word, so a second call would show as "canceled canceled " and fail
    // the comparison.
    std::string outcome;
};

TEST_F(ReviveOffer, AVideoThatNeverLoadsEndsTheGameAsACancel) {
    ReviveDialog* dialog = openDialog();
    wait(1.0f);
    dialog->onReviveClick(dialog->getReviveButton());
    step();
    EXPECT_NE(scene()->getChildByName("progress"), nullptr) << "the wait overlay";
    EXPECT_FALSE(dialog->isVisible());
    // Nothing has ended at 4.8 s and all is over half a second later, which places the limit near
    // five seconds.
    wait(4.8f);
    EXPECT_EQ(outcome, "");
    wait(0.5f);
    EXPECT_EQ(outcome, "canceled ");
    EXPECT_EQ(scene()->getChildByName("dialog_revive"), nullptr);
    EXPECT_EQ(scene()->getChildByName("progress"), nullptr);
    EXPECT_EQ(events.back(), "relive_new_yes_1");
    // Nothing more comes later.
    wait(3.0f);
    EXPECT_EQ(outcome, "canceled ");
}

TEST_F(ReviveOffer, AShownVideoThatNeverReportsEndsTheGameOnceAndALateReportIsIgnored) {
    readyAnswers = 3;  // the tap, the handler and the show all find it loaded
    ReviveDialog* dialog = openDialog();
    wait(1.0f);
    dialog->onReviveClick(dialog->getReviveButton());
    step();
    EXPECT_EQ(scene()->getChildByName("progress"), nullptr) << "shown at once";
    // Checks half a second before the time-out and again half a second after it.
    wait(VideoAdsHandler::kShowTimeoutSeconds - 0.5f);
    EXPECT_EQ(outcome, "");
    wait(1.0f);
    EXPECT_EQ(outcome, "canceled ");
    EXPECT_EQ(scene()->getChildByName("dialog_revive"), nullptr);
    // Both reports arrive when the dialog has already left the scene; neither may add a word to
    // outcome.
    hostcb::AdSdk_onRewardAdViewedNative();
    hostcb::AdSdk_onRewardAdCanceledNative();
    wait(2.0f);
    EXPECT_EQ(outcome, "canceled ");
    EXPECT_EQ(events.back(), "relive_new_yes_1");
}

TEST_F(ReviveOffer, WithoutAVideoATapShowsAToastAndMayBeRepeated) {
    readyAnswers = 0;
    ReviveDialog* dialog = openDialog();
    wait(1.0f);
    dialog->onReviveClick(dialog->getReviveButton());
    EXPECT_EQ(events, (std::vector<std::string>{"relive_new_show_1", "relive_show_no_ad_1",
                                                "relive_watch_loading_1"}));
    // A second tap while the toast is up is not taken.
    dialog->onReviveClick(dialog->getReviveButton());
    EXPECT_EQ(events.size(), 3u);
    wait(3.0f);
    // The guard reads true again once the toast is gone, and the next tap is taken.
    EXPECT_TRUE(dialog->getTapGuard());
    dialog->onReviveClick(dialog->getReviveButton());
    // The repeated tap adds two events, from 3 to 5.
    EXPECT_EQ(events.size(), 5u);
    EXPECT_EQ(outcome, "");
}

TEST_F(ReviveOffer, TheCloseButtonWaitsThreeSeconds) {
    ReviveDialog* dialog = openDialog();
    MySprite* close = dialog->getCloseButton();
    ASSERT_NE(close, nullptr);
    wait(2.9f);
    EXPECT_FALSE(close->isEnabled());
    EXPECT_EQ(close->getOpacity(), 0);
    // By now 4.1 s have passed, so the button must have appeared and accept taps.
    wait(1.2f);
    EXPECT_TRUE(close->isEnabled());
    dialog->onCloseClick(close);
    EXPECT_EQ(outcome, "dismissed ");
    EXPECT_EQ(events.back(), "relive_new_ignore_1");
}
}  // namespace
