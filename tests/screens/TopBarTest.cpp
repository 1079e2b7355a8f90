// The top bar's score arithmetic and the game scene around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "board/IntBox.h"
#include "engine/nodes/Label.h"
#include "flow/GameLayer.h"
#include "flow/NewGameTopLayer.h"
#include "tests/screens/ScreensFixture.h"

namespace {
using Events = std::vector<std::string>;

// Tests the score bar mostly by posting "score", "over", "restart" and "revive" and reading back
// its labels, GameData and the captured events. The TopBar tests share one order: saved values
// such as the tutorial flag and the best score are set first, then the bar is made, then points
// are posted. Static rules, such as milestones and the click code, are checked from plain tables
// without a scene. The pointer declared here carries results out of a callback that captures
// nothing.
std::vector<std::string>* milestoneSink = nullptr;

// Returns the event names reported for a gain, in the order they were sent. The sink points at a
// local vector, so it is valid only during the forEachMilestone call and is cleared straight
// after.
Events milestones(int from, int to, bool firstGame) {
    Events sent;
    milestoneSink = &sent;
    NewGameTopLayer::forEachMilestone(from, to, firstGame, [](const char* name, int value) {
        // A value of 0 means the name is used as it stands. Otherwise the number takes the place
        // of "%d", so "point_%d" with 2000 would give "point_2000"; a name without "%d" would make
        // replace throw.
        milestoneSink->push_back(
            value ? std::string(name).replace(std::string(name).find("%d"), 2, std::to_string(value))
                  : std::string(name));
    });
    milestoneSink = nullptr;
    return sent;
}

TEST(Milestones, ReportTheRoundScoresAGainCrosses) {
    struct Case {
        int from, to;
        bool first;
        Events expected;
    };
    // The marks lie further apart as the starting score grows: hundreds from 900, thousands from
    // 2300, five thousands from 19000 and ten thousands from 98000. Landing exactly on a mark
    // counts, as 120000 does. In a first game 1000 gets an extra "first_" event, but 1100 doesn't.
    const Case cases[] = {
        {1900, 2300, false, {"point_2000"}},
        {2300, 5200, false, {"point_3000", "point_4000", "point_5000"}},
        {98000, 120000, false, {"point_100000", "point_110000", "point_120000"}},
        {19000, 26000, false, {"point_20000", "point_25000"}},
        {900, 1100, true, {"point_1000", "first_point_1000", "point_1100"}},
        {900, 1100, false, {"point_1000", "point_1100"}},
        {0, 99, false, {}},
        // One gain across 2000 reports the hundreds up to 2000 only.
        {1950, 3500, false, {"point_2000"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(milestones(c.from, c.to, c.first), c.expected) << c.from << " -> " << c.to;
}

class TopBar : public ScreensFixture {
protected:
    // One bar per game scene: the previous one goes with its scene.
    NewGameTopLayer* makeBar() {
        // The old bar has to be gone before the new one is made, or both would answer the same
        // "score" and a gain would be counted twice.
        if (eng::Node* old = scene()->getChildByName("bar")) {
            old->removeFromParent();
            step();  // the frame's end lets it go
        }
        NewGameTopLayer* bar = NewGameTopLayer::create(eng::Size(664, 130));
        scene()->addChild(bar, 0, "bar");
        return bar;
    }
    // Tests check events right after this call with no frame between, so they rely on the bar
    // handling the notification before it returns.
    void score(int points) {
        eng::NotificationCenter::getInstance().postNotification("score", IntBox::create(points));
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events)
            n += e == event;
        return n;
    }
};

TEST_F(TopBar, FirstAndSecondGamesSendTheirPlayEventsOnce) {
    GameLayerData::getInstance()->setIsToturialGuided(true);
    makeBar();
    score(40);
    EXPECT_EQ(events, (Events{"game_start", "game_first_play"}));
    // The score already stands at 40, so this gain must not start the game a second time.
    score(40);
    EXPECT_EQ(count("game_start"), 1);

    // The second game that scores.
    GameData::getInstance()->setGamePlayedTimes(1);
    // With the score back at 0 the next points are again a game's first, and the one game played
    // selects game_second_play.
    GameData::getInstance()->setCurScoreNum(0);
    events.clear();
    makeBar();
    score(40);
    EXPECT_EQ(events, (Events{"game_start", "game_second_play"}));
    // And the third: neither.
    GameData::getInstance()->setGamePlayedTimes(2);
    GameData::getInstance()->setCurScoreNum(0);
    events.clear();
    makeBar();
    score(40);
    EXPECT_EQ(events, (Events{"game_start"}));
}

// Points past INT_MAX, or a best far below the score, count up without wrapping.
TEST_F(TopBar, ScoreArithmeticStaysInRange) {
    // INT_MAX - 5 plus 100 doesn't fit in an int, so the score stops at INT_MAX and a line is
    // logged. INT_MAX - 100 plus 60 fits and logs nothing. With INT_MIN as the best, the distance
    // from best to score is itself larger than an int can hold.
    struct Case {
        int startScore, best, points;
        int expectedScore;
        bool logged;
    } cases[] = {
        {INT_MAX - 5, 0, 100, INT_MAX, true},
        {100, INT_MIN, 50, 150, false},
        {INT_MAX - 100, INT_MIN, 60, INT_MAX - 40, false},
    };
    GameLayerData::getInstance()->setIsToturialGuided(true);
    for (const Case& c : cases) {
        // Emptied for each case, so that the message logged by the first one isn't found again in
        // the next.
        logs.clear();
        GameData::getInstance()->setCurScoreNum(c.startScore);
        GameData::getInstance()->setBestScoreNum(c.best);
        NewGameTopLayer* bar = makeBar();
        score(c.points);
        // Gives both labels time to finish counting up before their text is compared with the
        // final score.
        wait(2.0f);
        const std::string expected = std::to_string(c.expectedScore);
        EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), c.expectedScore) << c.startScore;
        EXPECT_EQ(bar->getScoreLabel()->getString(), expected) << c.startScore;
        EXPECT_EQ(bar->getBestLabel()->getString(), expected) << c.startScore << " best " << c.best;
        EXPECT_EQ(GameData::getInstance()->getBestScoreNum(), c.expectedScore);
        const bool logged = std::any_of(logs.begin(), logs.end(), [](const std::string& line) {
            return line.find("score + points out of range") != std::string::npos;
        });
        EXPECT_EQ(logged, c.logged) << c.startScore;
    }
}

TEST_F(TopBar, NewBestIsPostedOncePerGame) {
    GameLayerData::getInstance()->setIsToturialGuided(true);
    GameData::getInstance()->setBestScoreNum(100);
    NewGameTopLayer* bar = makeBar();
    score(80);
    EXPECT_EQ(newBestPosts, 0);
    // 80 + 40 = 120 passes the best of 100, which is the one moment that posts.
    score(40);
    EXPECT_EQ(newBestPosts, 1);
    EXPECT_TRUE(bar->getIsNewRecord());
    score(300);
    EXPECT_EQ(newBestPosts, 1);
    // 80 + 40 + 300 = 420: the best goes on following the score after its single post.
    EXPECT_EQ(GameData::getInstance()->getBestScoreNum(), 420);

    // The next game starts from the new best and may pass it once again.
    GameData::getInstance()->setCurScoreNum(0);
    makeBar();
    score(500);
    EXPECT_EQ(newBestPosts, 2);
}

TEST_F(TopBar, NoNewBestFromABestOfZeroNorDuringTheTutorial) {
    GameLayerData::getInstance()->setIsToturialGuided(true);
    makeBar();
    // Nothing has set a best score in this test, so even 500 points don't count as beating one.
    score(500);
    EXPECT_EQ(newBestPosts, 0);

    GameLayerData::getInstance()->setIsToturialGuided(false);
    // A best above zero makes sure that it is the unfinished tutorial, not a missing best, that
    // holds the post back.
    GameData::getInstance()->setBestScoreNum(100);
    GameData::getInstance()->setCurScoreNum(0);
    makeBar();
    score(500);
    EXPECT_EQ(newBestPosts, 0);
    // The tutorial's points do not raise the best either.
    EXPECT_EQ(GameData::getInstance()->getBestScoreNum(), 100);
}

TEST_F(TopBar, AGainIsCountedUpInAboutOneSecond) {
    NewGameTopLayer* bar = makeBar();
    score(600);
    // 600 points at one step per frame take 60 frames, hence steps of 10. GameData has the full
    // sum at once; only the label lags behind.
    EXPECT_EQ(bar->getScoreStep(), 10);
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 600);
    wait(0.5f);
    const int halfway = std::stoi(bar->getScoreLabel()->getString());
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 600);
    // The label moves in whole steps of 10, so a value caught midway is a multiple of 10.
    EXPECT_EQ(halfway % 10, 0);
    wait(1.0f);
    EXPECT_EQ(bar->getScoreLabel()->getString(), "600");
}

TEST_F(TopBar, AScoreWithoutItsNumberIsIgnored) {
    NewGameTopLayer* bar = makeBar();
    // Posted without an IntBox: the bar has to leave its target alone and send no event.
    eng::NotificationCenter::getInstance().postNotification("score");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(bar->getTargetScoreNum(), 0);
}

TEST_F(TopBar, RestartIsIgnoredWhileTheGameIsOver) {
    GameLayerData::getInstance()->setIsToturialGuided(true);
    makeBar();
    eng::NotificationCenter::getInstance().postNotification("over");
    eng::NotificationCenter::getInstance().postNotification("restart");
    EXPECT_EQ(count("game_replay"), 0);
    // Reviving lifts the block set by "over", so the same "restart" now counts as a replay.
    eng::NotificationCenter::getInstance().postNotification("revive");
    eng::NotificationCenter::getInstance().postNotification("restart");
    EXPECT_EQ(count("game_replay"), 1);
}

TEST_F(TopBar, AResumedGameShowsItsSavedScore) {
    store().setBoolForKey("toturialGuided", true);
    store().setStringForKey("gameInfo", "1234;3&1&0&0&3&0,3&2&1&0&3&0;2&1&-1&0&2&0;0");
    // Dropped after the store is written, so that loadGameInfo fills a fresh instance rather than
    // the one left by SetUp.
    GameLayerData::purgeInstance();
    GameLayerData::getInstance()->loadGameInfo();
    GameLayer* layer = GameLayer::create();
    ASSERT_NE(layer, nullptr);
    scene()->addChild(layer);
    step();
    ASSERT_NE(layer->getNewGameTopLayer(), nullptr);
    EXPECT_EQ(layer->getNewGameTopLayer()->getScoreLabel()->getString(), "1234");
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 1234);
}

TEST(FirstGameEvents, RoundTheScoreTheWayTheReportsWantIt) {
    struct Case {
        int score, gameOver, over;
    };
    // Below 1000 the score stays exact, then it is cut to thousands, and from 100000 on to ten
    // thousands: 119999 gives 110000. The third number agrees up to there, but past 100000 it
    // holds only within the first thousand after a mark: 120500 gives 120000, while 101000 gives
    // -1.
    const Case cases[] = {
        {0, 0, 0},
        {999, 999, 999},
        {1234, 1000, 1000},
        {99999, 99000, 99000},
        {100500, 100000, 100000},
        {101000, 100000, -1},
        {105000, 100000, -1},
        {110000, 110000, 110000},
        {119999, 110000, -1},
        {120500, 120000, 120000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameLayer::firstGameOverScore(c.score), c.gameOver) << c.score;
        EXPECT_EQ(GameLayer::firstOverScore(c.score), c.over) << c.score;
    }
}

TEST(ClickCode, EachCountKeepsToItsTwoDigits) {
    struct Case {
        int day, banner, full, reward, code;
    };
    // The day is followed by two digits each for banner, full and reward: 357 x 1000000 + 10 x
    // 10000 + 3 x 100 + 9 = 357100309. A count above 99 is held at 99, so 250 in the middle place
    // gives 12009907.
    const Case cases[] = {
        {357, 0, 0, 0, 357000000},
        {357, 10, 3, 9, 357100309},
        {357, 99, 99, 99, 357999999},
        // Past 99 a count would spill into its neighbour and the day.
        {357, 100, 0, 0, 357990000},
        {12, 0, 250, 7, 12009907},
        {12, 0, 0, 100, 12000099},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameLayer::packClickCode(c.day, c.banner, c.full, c.reward), c.code)
            << c.banner << "/" << c.full << "/" << c.reward;
}
}  // namespace
