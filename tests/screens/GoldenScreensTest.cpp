// The screens as the player sees them, through the real executable: compared with pictures we
// have looked at (GAME_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"
#include "tests/screens/ScenarioRun.h"
#include "tests/support/GoldenImage.h"

namespace {
using screentest::Scenario;
using screentest::ScenarioResult;

::testing::AssertionResult shotMatches(const ScenarioResult& r, const std::string& shot) {
    std::string error;
    eng::Image image = eng::Image::loadFile(r.folder + "/" + shot, &error);
    if (image.empty())
        return ::testing::AssertionFailure() << shot << ": " << error << "\n" << r.log;
    return gametest::matchesGolden(image, "screens/" + shot);
}

Scenario resumed(const std::string& name, const std::string& board, const std::string& host,
                 const std::string& script) {
    Scenario s;
    s.name = name;
    s.hostConfig = host;
    s.script = script;
    s.args = {"--set", "toturialGuided=bool:true", "--set", "gameInfo=string:" + board};
    return s;
}

TEST(ScreenPictures, SplashHalfwayThroughItsLoadList) {
    Scenario s;
    s.name = "golden-splash";
    s.script = "wait 0.8\nscreenshot splash.png\n";
    const ScenarioResult r = run(s);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(shotMatches(r, "splash.png"));
}

TEST(ScreenPictures, AGameInPlayWithItsPraisePicture) {
    // Two blocks stacked in the last column fall into the two rows' gaps when the block under
    // them moves aside: two rows at once.
    const std::string board =
        "1234;4&1&0&0&4&0,3&2&0&4&7&0,4&3&1&0&4&0,3&4&1&4&7&0,2&5&2&6&8&0,1&6&3&7&8&0,1&1&4&7&8&0;"
        "2&1&-1&0&2&0,2&2&-1&4&6&0;0";
    const ScenarioResult r = run(resumed("golden-praise", board, "ads.reward.load=fail\nads.full.load=fail\n",
                                         "wait 3\ndown 594 525\nmove 560 525\nmove 516 525\nup 516 525\n"
                                         "wait 0.9\nscreenshot praise.png\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(shotMatches(r, "praise.png"));
}

TEST(ScreenPictures, AGameInPlayWithItsComboPicture) {
    // Row 1 is completed by a falling block; the block left above it then drops into row 0's
    // gap: a second clear in the same turn, and the board is empty.
    const std::string board =
        "1234;4&1&0&0&4&0,1&2&0&4&5&0,2&3&0&6&8&0,3&4&1&0&3&0,3&5&1&3&6&0,1&6&1&6&7&0,1&1&2&5&6&0,"
        "1&2&2&6&7&0;2&1&-1&0&2&0,2&2&-1&4&6&0;0";
    const ScenarioResult r = run(resumed("golden-combo", board, "ads.reward.load=fail\nads.full.load=fail\n",
                                         "wait 3\ndown 555 525\nmove 600 525\nmove 633 525\nup 633 525\n"
                                         "wait 1.3\nscreenshot combo.png\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(shotMatches(r, "combo.png"));
}

TEST(ScreenPictures, TheReviveOffer) {
    const ScenarioResult r =
        run(resumed("golden-revive", screentest::nineRowBoard(1234),
                    "ads.reward.load=ok\nads.reward.loadDelay=1\nads.full.load=fail\n",
                    std::string("wait 18\n") + screentest::kFinalMove + "wait 5.5\nscreenshot revive.png\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(shotMatches(r, "revive.png"));
}

TEST(ScreenPictures, TheOverScreenAfterANewBest) {
    Scenario s = resumed("golden-over-best", screentest::nineRowBoard(1234),
                         "ads.reward.load=fail\nads.full.load=fail\n",
                         std::string("wait 3\n") + screentest::kFinalMove +
                             "wait 5.6\nscreenshot celebration.png\n"
                             "wait 4\nscreenshot over_best.png\n");
    s.args.insert(s.args.end(), {"--set", "bestScoreNum=int:1000"});
    const ScenarioResult r = run(s);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(shotMatches(r, "celebration.png"));
    EXPECT_TRUE(shotMatches(r, "over_best.png"));
}
}  // namespace
