// The over screen's rules: leaderboards, the rating cadence and the count-up pacing.
#include <gtest/gtest.h>

#include "flow/BuildSettings.h"
#include "flow/NewGameOverLayer.h"

namespace {
// Checks the over screen's static decisions with fixed inputs, so no layer or scene is created.
// Limits are probed on both sides, such as 100000 against 100001 for the leaderboard and 4999
// against 5000 for the third game.
TEST(OverScreen, ScoresAbove100000GoToTheHighLeaderboard) {
    EXPECT_STREQ(NewGameOverLayer::leaderboardFor(100000), build_settings::kNormalLeaderboardId);
    EXPECT_STREQ(NewGameOverLayer::leaderboardFor(100001), build_settings::kHighLeaderboardId);
    EXPECT_STREQ(NewGameOverLayer::leaderboardFor(0), build_settings::kNormalLeaderboardId);
}

TEST(OverScreen, TheBoardShownFollowsTheHighRankThenTheBest) {
    struct Case {
        const char* rank;
        int best;
        const char* board;
    };
    // The rank arrives as text. When it is empty, not a number, or too large for an integer, the
    // best score decides: 500 gives the normal board, 100001 the high one. A usable rank wins over
    // the best, as 150000 does over 500.
    const Case cases[] = {
        {"", 500, build_settings::kNormalLeaderboardId},
        {"abc", 500, build_settings::kNormalLeaderboardId},
        {"12x", 500, build_settings::kNormalLeaderboardId},
        {"150000", 500, build_settings::kHighLeaderboardId},
        {"100000", 500, build_settings::kNormalLeaderboardId},
        {"", 100001, build_settings::kHighLeaderboardId},
        {"99999999999999999999", 500, build_settings::kNormalLeaderboardId},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(NewGameOverLayer::leaderboardToShow(c.rank, c.best), c.board) << c.rank << " " << c.best;
}

TEST(OverScreen, TheRatingPromptIsConsideredAfterGames3With5000Then8And13) {
    EXPECT_TRUE(NewGameOverLayer::isRatingGame(3, 5000));
    EXPECT_FALSE(NewGameOverLayer::isRatingGame(3, 4999));
    for (int n : {1, 2, 4, 5, 6, 7, 9, 12})
        EXPECT_FALSE(NewGameOverLayer::isRatingGame(n, 99999)) << n;
    // From game 8 on the prompt comes every fifth game and the score no longer matters; 103 is 3 +
    // 20 x 5.
    for (int n : {8, 13, 18, 103})
        EXPECT_TRUE(NewGameOverLayer::isRatingGame(n, 0)) << n;
}

TEST(OverScreen, CountUpPacing) {
    struct Case {
        int score, step;
        float interval;
    };
    // The steps match the score divided by 40, rounded up and at least 1: 41 gives 2 and 1001
    // gives 26. A score of 1000 therefore takes 40 steps of 25, as many as a score of 40 takes.
    const Case cases[] = {{0, 1, 0.3f},    {3, 1, 0.1f},       {7, 1, 0.04f},
                          {15, 1, 0.02f},  {30, 1, 0.015f},    {40, 1, 0.016f},
                          {41, 2, 0.016f}, {1000, 25, 0.016f}, {1001, 26, 0.016f}};
    for (const Case& c : cases) {
        EXPECT_EQ(NewGameOverLayer::countStep(c.score), c.step) << c.score;
        EXPECT_FLOAT_EQ(NewGameOverLayer::countInterval(c.score), c.interval) << c.score;
    }
}
}  // namespace
