/*
 * Checks when a restart has to pass through an interstitial, and that the restart then happens
 * exactly once. The gate is tried with plain numbers first. After that run() is driven down its
 * different paths: at once, after the loading overlay, after the ad's close report, or after a
 * time-out when no report comes. The fixture counts the restarts while the tests step time by
 * hand, so checks can sit just before and just after the expected moment. The dialog tests cover
 * the question asked beforehand and its yes action.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "ui/MySprite.h"
#include "ui/RestartDialog.h"
#include "ui/RestartFlow.h"

namespace {

// Both limits are inclusive: a score of 1000 meets a limit of 1000, and 1000 - 940 = 60 seconds
// meets a limit of 60, while 1000 - 950 = 50 does not. A limit of 0 turns the interstitial off
// rather than letting it through each time.
TEST(RestartGates, InterstitialOnlyWhenEveryLimitIsMet) {
    struct Case {
        int score, scoreLimit, timeLimit, last, now;
        bool wanted;
    } cases[] = {
        {999, 1000, 60, 0, 1000, false},     // below the score limit
        {1000, 1000, 60, 0, 1000, true},     // at the score limit, long ago
        {5000, 0, 60, 0, 1000, false},       // no score limit: every restart immediate
        {5000, 1000, 0, 0, 1000, false},     // no time limit: every restart immediate
        {5000, 1000, 60, 950, 1000, false},  // the last interstitial too recent
        {5000, 1000, 60, 940, 1000, true},   // exactly the time limit ago
    };
    for (const Case& c : cases) {
        EXPECT_EQ(restart_flow::wantsInterstitial(c.score, c.scoreLimit, c.timeLimit, c.last, c.now),
                  c.wanted)
            << c.score << "/" << c.scoreLimit << " " << c.now - c.last << "s/" << c.timeLimit;
    }
}

class RestartFlowTest : public DialogFixture {
protected:
    // Gates that ask for an interstitial: score 2000 of 1000, last one long ago.
    void aboveTheLimits() {
        GameData* data = GameData::getInstance();
        data->setGameScoreLimit(1000);
        data->setGameTimeLimit(60);
        data->setCurScoreNum(2000);
        // A stamp of 0 makes the time since the last interstitial the whole clock value, far more
        // than the 60 seconds asked for.
        data->setCurGameFullTime(0);
    }
    void loadInterstitial() {
        CPlatformDelegate::getInstance()->doRequestFullAd();
        // These steps have to outlast the load delay of 0.1 that the callers set with start().
        step(7);
        ASSERT_TRUE(CPlatformDelegate::getInstance()->isFullAdFinished());
    }
    size_t showCalls() const { return callCount(javaclass::kAdSdk, "showFullAd"); }
};

TEST_F(RestartFlowTest, BelowTheLimitsRestartsAtOnce) {
    GameData::getInstance()->setGameScoreLimit(1000);
    // One point short of the limit, so run() restarts before it returns and no step is needed.
    GameData::getInstance()->setCurScoreNum(999);
    restart_flow::run();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(restart_flow::isWaiting());
}

TEST_F(RestartFlowTest, AboveTheLimitsWithoutAnAdRestartsAfterTheOverlay) {
    aboveTheLimits();
    // Taken before run(), so the overlay shows up as one more child and its removal as a return to
    // this count.
    const size_t before = scene()->getChildrenCount();
    restart_flow::run();
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(scene()->getChildrenCount(), before + 1) << "the loading overlay";
    // 1.9 and then 0.2 seconds put the end of the overlay between 1.9 and 2.1 seconds after run().
    stepSeconds(1.9f);
    EXPECT_EQ(restarts, 0);
    stepSeconds(0.2f);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(scene()->getChildrenCount(), before);
    EXPECT_EQ(showCalls(), 0u);
    EXPECT_EQ(GameData::getInstance()->getCurGameFullTime(), 0) << "no ad, no time stamp";
}

TEST_F(RestartFlowTest, AboveTheLimitsShowsTheInterstitialAndRestartsWhenItCloses) {
    start("ads.full.loadDelay=0.1\nads.full.closeDelay=3\n");
    aboveTheLimits();
    loadInterstitial();
    restart_flow::run();
    // Just past the overlay's end: the ad has been asked for, but the restart must still wait for
    // it to close.
    stepSeconds(2.1f);
    EXPECT_EQ(showCalls(), 1u);
    EXPECT_EQ(restarts, 0);
    stepSeconds(3.0f + 0.6f);  // the close report, then the facade's 0.5 s chain
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(restart_flow::isWaiting());
    const int now = static_cast<int>(eng::Clock::get().nowWholeSeconds());
    // One second of slack, since the clock may pass a whole second between the stamp and this
    // reading.
    EXPECT_NEAR(GameData::getInstance()->getCurGameFullTime(), now, 1);
    // The default of -1 cannot equal a stamp close to the present time, so a key that was never
    // written fails here.
    EXPECT_EQ(GameData::getInstance()->getCurGameFullTime(),
              eng::UserDefault::getInstance().getIntegerForKey("cur_game_full_time", -1))
        << "stored at once";
    // A second restart from a timer left running would raise the counter to 2.
    stepSeconds(15);
    EXPECT_EQ(restarts, 1) << "the time-out does not fire after the ad closed";
    EXPECT_EQ(countLogs("no interstitial closed report"), 0u);
}

// The host never reports the ad closed: the overlay must not swallow touches for ever.
TEST_F(RestartFlowTest, AnInterstitialThatNeverClosesTimesOutOnce) {
    start("ads.full.loadDelay=0.1\nads.full.closeDelay=1000\n");  // far beyond the test
    aboveTheLimits();
    loadInterstitial();
    int below = 0;
    // Covers the whole 720 by 1280 screen below the overlay, so a tap that gets past the overlay
    // is counted in `below`.
    MySprite* under = MySprite::createEmpty(
        eng::Size(720, 1280), [&](MySprite*) { ++below; }, kClickEffectNone);
    under->setPosition(360, 640);
    scene()->addChild(under, 0);

    restart_flow::run();
    stepSeconds(2.1f);
    ASSERT_EQ(showCalls(), 1u);
    tapAt(eng::Vec2(300, 300));
    EXPECT_EQ(below, 0) << "the overlay swallows while it waits";
    // Already 2.1 seconds have gone since run(), so a wait counted from run() would have ended by
    // the next check. The restart has to fall in the second after it, which fits a wait that
    // begins about when the ad is shown.
    stepSeconds(restart_flow::kAdClosedTimeoutSeconds - 1.0f);
    EXPECT_EQ(restarts, 0);
    stepSeconds(1.0f);
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(restart_flow::isWaiting());
    EXPECT_EQ(countLogs("no interstitial closed report"), 1u);
    tapAt(eng::Vec2(300, 300));
    EXPECT_EQ(below, 1) << "touches reach the game again";

    // A report arriving late finds nothing to do.
    CPlatformDelegate::getInstance()->scheduleFullAdClose();
    stepSeconds(1);
    EXPECT_EQ(restarts, 1);
}

TEST_F(RestartFlowTest, TheGamesLoadingScreenCanStandInForTheOverlay) {
    aboveTheLimits();
    std::function<void()> startCall;
    restart_flow::setLoadingFactory([&](std::function<void()> start) -> eng::Node* {
        // Keeps the callback instead of calling it, so the test decides when the loading screen is
        // done.
        startCall = std::move(start);
        eng::Node* node = eng::Node::create();
        node->setName("custom_loading");
        return node;
    });
    restart_flow::run();
    ASSERT_NE(scene()->getChildByName("custom_loading"), nullptr);
    ASSERT_TRUE(startCall);
    // The restart happens inside this call; that the node has gone is checked after a further
    // step.
    startCall();
    EXPECT_EQ(restarts, 1);
    step();
    EXPECT_EQ(scene()->getChildByName("custom_loading"), nullptr);
    // A loading screen may call its callback again, and the second call must not restart the game
    // twice.
    startCall();
    EXPECT_EQ(restarts, 1) << "once";
}

class RestartDialogTest : public DialogFixture {
protected:
    // An empty action is not passed on, which leaves the dialog without any yes action for the
    // test that needs it so.
    RestartDialog* open(std::function<void()> action) {
        RestartDialog* dialog = RestartDialog::create();
        if (action) {
            dialog->setYesAction(std::move(action));
        }
        scene()->addChild(dialog, 101);
        step();
        return dialog;
    }
    // Buttons are children of the panel, named after their pictures. A name that is not found, or
    // a node of another type, gives null.
    static MySprite* button(RestartDialog* dialog, const char* name) {
        return dynamic_cast<MySprite*>(dialog->getPanel()->getChildByName(name));
    }
};

TEST_F(RestartDialogTest, YesRunsTheActionOnceAndCloses) {
    int ran = 0;
    RestartDialog* dialog = open([&] { ++ran; });
    // Closing takes the dialog out of its parent, which could free it. The extra reference keeps
    // it readable for the checks and is given back at the end.
    dialog->retain();
    ASSERT_NE(dialog->getPanel(), nullptr);
    tapNode(button(dialog, "quit/btn_quit.png"));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The action is dropped once it has run, so a further yes has nothing to repeat.
    EXPECT_FALSE(dialog->hasYesAction());
    EXPECT_EQ(events(), (std::vector<std::string>{"restart_yes"}));
    dialog->release();
}

TEST_F(RestartDialogTest, YesWithoutAnActionStays) {
    // Null becomes an empty std::function, so open() skips setYesAction(). The tap still sends its
    // event, but the dialog stays.
    RestartDialog* dialog = open(nullptr);
    tapNode(button(dialog, "quit/btn_quit.png"));
    EXPECT_NE(dialog->getParent(), nullptr);
    EXPECT_EQ(events(), (std::vector<std::string>{"restart_yes"}));
}

TEST_F(RestartDialogTest, NoClosesWithoutRestarting) {
    int ran = 0;
    RestartDialog* dialog = open([&] { ++ran; });
    dialog->retain();
    tapNode(button(dialog, "quit/btn_playon.png"));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(events(), (std::vector<std::string>{"restart_playon"}));
    dialog->release();
}

TEST_F(RestartDialogTest, ConfirmedRestartBelowTheLimitsPostsRestart) {
    // A score limit of 0 rules the interstitial out, so the restart is counted within the tap,
    // without waiting for an overlay.
    GameData::getInstance()->setGameScoreLimit(0);
    RestartDialog* dialog = open([] { restart_flow::run(); });
    tapNode(button(dialog, "quit/btn_quit.png"));
    EXPECT_EQ(restarts, 1);
}

}  // namespace
