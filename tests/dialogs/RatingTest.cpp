/*
 * Checks the record of when the rating prompt was shown and whether the player has rated, then the
 * two prompts that write to it. The record packs the day of the year and that day's showings into
 * one stored number, day * 10 + count, and the tests read it both through the manager and straight
 * from storage. The order of calls matters: shouldShow() moves the record on to today, while
 * show() counts on whatever day is already held. The prompt tests walk from a star through the
 * rate button to feedback, thanks or the store, checking events and pictures on the way.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "ui/MySprite.h"
#include "ui/RateDataMgr.h"
#include "ui/RateLayer.h"
#include "ui/RateLayer_Intercept.h"

namespace {

using javaclass::kFunctionLibrary;

class RateDataTest : public DialogFixture {
protected:
    // Stands in for an application restart: the new manager has to rebuild its state from storage.
    // Pointers to the earlier manager must not be used after this call.
    static RateDataMgr* fresh() {
        RateDataMgr::destroyInstance();
        return RateDataMgr::getInstance();
    }
    // Returns -1 when nothing has been stored yet, which no real day and count can produce.
    static int storedTimes() { return eng::UserDefault::getInstance().getIntegerForKey("rate_times", -1); }
};

TEST_F(RateDataTest, StoredTimesAreTheDayAndTheShowings) {
    eng::UserDefault::getInstance().setIntegerForKey("rate_times", 1234);
    RateDataMgr* rate = fresh();
    // 1234 splits into 1234 / 10 = 123 for the day and 1234 % 10 = 4 for the showings.
    EXPECT_EQ(rate->getCurYDay(), 123);
    EXPECT_EQ(rate->getShowTimes(), 4);
    EXPECT_FALSE(rate->getIsRateDone());

    // Another day (the clock says day 63): the count restarts, in memory only.
    ASSERT_EQ(eng::Clock::get().dayOfYear(), 63);
    EXPECT_TRUE(rate->shouldShow());
    EXPECT_EQ(rate->getShowTimes(), 0);
    EXPECT_EQ(rate->getCurYDay(), 63);
    EXPECT_EQ(storedTimes(), 1234);
    // Only show() writes. The count goes from 0 to 1 on day 63, giving 63 * 10 + 1 = 631, and the
    // date of this showing is recorded too.
    rate->show();
    EXPECT_EQ(storedTimes(), 631);
    EXPECT_EQ(rate->getLastYDay(), 63);
    EXPECT_EQ(rate->getLastYear(), 2026);
}

TEST_F(RateDataTest, RatedOnceNeverAgain) {
    RateDataMgr* rate = fresh();
    EXPECT_TRUE(rate->shouldShow());
    rate->rate();
    EXPECT_FALSE(rate->shouldShow());
    // The first check only proves the flag in memory; a rebuilt manager proves that it was stored.
    EXPECT_FALSE(fresh()->shouldShow()) << "\"rate_done\" is stored";
    EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey("rate_done", false));
}

// One decimal digit holds the day's count: a tenth showing must not turn into the next day.
TEST_F(RateDataTest, ManyShowingsInADayStayOnThatDay) {
    RateDataMgr* rate = fresh();
    // Called for its side effect of setting the day to 63. Without it the day would stay 0 and the
    // stored number would hold the count alone.
    rate->shouldShow();
    for (int i = 0; i < 12; ++i) {
        rate->show();
    }
    // The count stops at 9, so twelve showings store 63 * 10 + 9 = 639. Uncapped, 630 + 12 = 642
    // would read back as day 64 with 2 showings.
    EXPECT_EQ(storedTimes(), 639);
    EXPECT_EQ(fresh()->getCurYDay(), 63);
}

// The text is the year, a comma and the day of the year. A part that is absent or not a number
// reads as 0, so empty or damaged text counts as no earlier prompt. The manager is rebuilt for
// each row because it must pick up the text just stored.
TEST_F(RateDataTest, LastPromptDateIsReadFromItsText) {
    struct Case {
        const char* text;
        int year, day;
    } cases[] = {{"2025,300", 2025, 300}, {"2025", 2025, 0}, {"", 0, 0}, {"x,y", 0, 0}};
    for (const Case& c : cases) {
        eng::UserDefault::getInstance().setStringForKey("rate_date", c.text);
        RateDataMgr* rate = fresh();
        EXPECT_EQ(rate->getLastYear(), c.year) << c.text;
        EXPECT_EQ(rate->getLastYDay(), c.day) << c.text;
    }
}

class RatePromptTest : public DialogFixture {
protected:
    RateLayer_Intercept* open() {
        RateLayer_Intercept* prompt = RateLayer_Intercept::create();
        scene()->addChild(prompt, 101);
        step(20);
        return prompt;
    }
    // Compares the frame object itself with the one in the cache, not the pixels or the name. A
    // null sprite counts as not showing anything.
    static bool shows(const eng::Sprite* sprite, const std::string& frame) {
        return sprite &&
               sprite->getSpriteFrame() == eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    }
    // Builds the picture name from the zero-based star and its state: star(2, 1) is
    // "rate_intercept/star_2_1.png", the third star lit.
    static std::string star(int i, int lit) {
        return "rate_intercept/star_" + std::to_string(i) + "_" + std::to_string(lit) + ".png";
    }
};

TEST_F(RatePromptTest, BuildingCountsAShowing) {
    ASSERT_TRUE(RateDataMgr::getInstance()->shouldShow());  // as the over screen asks first
    open();
    // Creating the prompt is what counts, with no tap needed: one showing on day 63 gives 631.
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("rate_times", -1), 631);
    EXPECT_EQ(RateDataMgr::getInstance()->getShowTimes(), 1);
}

TEST_F(RatePromptTest, StarsLightUpToTheChosenOne) {
    RateLayer_Intercept* prompt = open();
    ASSERT_FALSE(prompt->getRateButton()->isEnabled());
    tapNode(prompt->getStar(2));
    // Tapping index 2 has to light 0, 1 and 2 and leave the later stars dark, so the whole row is
    // checked and not just the tapped star.
    for (int i = 0; i < RateLayer_Intercept::kStarCount; ++i) {
        EXPECT_TRUE(shows(prompt->getStar(i), star(i, i <= 2 ? 1 : 0))) << i;
    }
    EXPECT_EQ(prompt->getSelectStarNum(), 2);
    EXPECT_TRUE(prompt->getRateButton()->isEnabled());
    EXPECT_TRUE(shows(prompt->getRateButton(), "dialog/btn_red.png"));
    EXPECT_TRUE(shows(prompt->getRateButtonImage(), "rate_intercept/label_btn_rate_english.png"));
    // Three stars leave the opening text in place; the fifth star, index 4, brings up a different
    // one.
    EXPECT_EQ(prompt->getDescription()->getString(), getLocalText("rate_desc_init"));
    tapNode(prompt->getStar(4));
    EXPECT_EQ(prompt->getDescription()->getString(), getLocalText("rate_desc_fivestars"));
}

TEST_F(RatePromptTest, FewerStarsLeadThroughFeedbackToThanks) {
    RateLayer_Intercept* prompt = open();
    prompt->retain();
    tapNode(prompt->getStar(0));
    tapNode(prompt->getRateButton());
    // Event names count from one, so star index 0 sends "rate_1".
    EXPECT_EQ(events(), (std::vector<std::string>{"rate_1"}));
    EXPECT_EQ(prompt->getRateSteps(), RateLayer_Intercept::kStepFeedback);
    EXPECT_FALSE(prompt->getStar(0)->isVisible());
    EXPECT_FALSE(prompt->getRateButton()->isEnabled());
    EXPECT_TRUE(RateDataMgr::getInstance()->getIsRateDone()) << "any rating counts";

    tapNode(prompt->getRateButton());  // no reason ticked: nothing
    EXPECT_EQ(prompt->getRateSteps(), RateLayer_Intercept::kStepFeedback);

    // Ticks and unticks the same row to show that the button follows the current choices, not the
    // first tap. Row 1 is then ticked so the prompt can move on.
    tapNode(prompt->getFeedbackRow(3));
    EXPECT_TRUE(prompt->getFeedbackChoice(3));
    EXPECT_TRUE(shows(prompt->getCheckbox(3), "rate_intercept/checkbox_yes.png"));
    EXPECT_TRUE(prompt->getRateButton()->isEnabled());
    tapNode(prompt->getFeedbackRow(3));
    EXPECT_FALSE(prompt->getRateButton()->isEnabled()) << "unticked again";
    tapNode(prompt->getFeedbackRow(1));
    tapNode(prompt->getRateButton());
    EXPECT_EQ(prompt->getRateSteps(), RateLayer_Intercept::kStepDone);
    EXPECT_TRUE(shows(prompt->getRateButtonImage(), "rate_intercept/label_btn_close_english.png"));
    tapNode(prompt->getRateButton());
    EXPECT_EQ(prompt->getParent(), nullptr);
    // The list is compared as a whole, so neither confirming the feedback nor closing the thanks
    // step may add an event. The store is not opened on this path either.
    EXPECT_EQ(events(), (std::vector<std::string>{"rate_1"})) << "the reasons go nowhere";
    EXPECT_EQ(callCount(kFunctionLibrary, "doRate"), 0u);
    prompt->release();
}

TEST_F(RatePromptTest, FiveStarsOpenTheStoreReview) {
    // Both rounds share one GameData and one event list, as nothing restarts in between. The first
    // round clears the first-rating flag and leaves the review count at 0; the second raises it to
    // 1.
    for (int round = 0; round < 2; ++round) {
        RateLayer_Intercept* prompt = open();
        prompt->retain();
        tapNode(prompt->getStar(4));
        tapNode(prompt->getRateButton());
        EXPECT_EQ(prompt->getParent(), nullptr);
        prompt->release();
    }
    EXPECT_EQ(events(), (std::vector<std::string>{"rate_5", "rate_click", "rate_5", "rate_click"}));
    EXPECT_EQ(callCount(kFunctionLibrary, "doRate"), 2u);
    EXPECT_FALSE(GameData::getInstance()->getIsFirstRate());
    EXPECT_EQ(GameData::getInstance()->getInAppReviewTimes(), 1) << "only the second review counts";
}

TEST_F(RatePromptTest, CloseIgnoresFromAnyStep) {
    RateLayer_Intercept* prompt = open();
    prompt->retain();
    tapNode(prompt->getPanel()->getChildByName("dialog/close.png"));
    EXPECT_EQ(prompt->getParent(), nullptr);
    EXPECT_EQ(events(), (std::vector<std::string>{"rate_ignore"}));
    // Dismissing the prompt isn't a rating, so the flag that would stop later prompts stays unset.
    EXPECT_FALSE(eng::UserDefault::getInstance().getBoolForKey("rate_done", false));
    prompt->release();
}

TEST_F(RatePromptTest, TheSimplePromptCountsAndSends) {
    RateLayer* prompt = RateLayer::create();
    prompt->retain();
    scene()->addChild(prompt, 101);
    step(20);
    // Unlike the prompt with stars, this one sends an event just for being shown.
    EXPECT_EQ(events(), (std::vector<std::string>{"rate_show"}));
    // Without shouldShow first, the day stays the one read at start (none: 0).
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("rate_times", -1), 1);
    prompt->release();
}

}  // namespace
