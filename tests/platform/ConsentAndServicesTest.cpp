/*
 * Covers the consent flow, the country check behind it, the game service and the store review
 * callbacks. A consent start either answers at once or leaves one pending function for the host's
 * report to run. The country check compares a code from the host, or from an override, with a
 * fixed list. Game service and review callbacks are kept after they run, unlike the consent one.
 * GameData and the settings store are destroyed inside some tests to imitate a new start of the
 * program.
 */
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "flow/GameData.h"
#include "platform/HostCallbacks.h"
#include "platform/JavaClassPaths.h"

namespace {
constexpr const char* kGdpr = "com/brel/gamesdk/GDPR/GdprSdk";

class Consent : public BridgeFixture {
protected:
    // Without these answers the host has no consent methods and the region check reads false,
    // which is how the first test gets outside a region.
    void inConsentRegion() {
        host->answer(kGdpr, "isGDPRCountry", javasig::kBoolVoid, true);
        host->answer(kGdpr, "startGDPR", javasig::kVoidVoid, {});
    }
    std::vector<bool> answers;
    // Recording into a list checks the number and order of the answers as well as their values.
    ConsentBridge::Done record() {
        return [this](bool ok) { answers.push_back(ok); };
    }
};

TEST_F(Consent, OutsideARegionAnswersTrueBeforeStartReturns) {
    GDPRSdk::getInstance()->startGDPR(record());
    // No frame has been stepped, so the answer came from inside startGDPR itself and the host was
    // not asked to show anything.
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(host->callCount(kGdpr, "startGDPR"), 0u);
    EXPECT_EQ(GDPRSdk::getInstance()->getAdLevels(), 0);
}

TEST_F(Consent, OneAnswerRunsOnlyTheLatestStart) {
    inConsentRegion();
    int first = 0;
    GDPRSdk::getInstance()->startGDPR([&](bool) { ++first; });
    // There is one slot, so this start replaces the first function, although both starts reach the
    // host.
    GDPRSdk::getInstance()->startGDPR(record());
    EXPECT_TRUE(answers.empty());
    hostcb::GdprSdk_onGDPRShowedNative(false);
    hostcb::GdprSdk_onGDPRShowedNative(true);  // nothing pending any more
    EXPECT_EQ(first, 0);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(host->callCount(kGdpr, "startGDPR"), 2u);
}

TEST_F(Consent, ManagerReportSetsTheShownFlagEvenWithNothingPending) {
    // GameData is a singleton that the base fixture does not reset. Dropping it here makes it load
    // from this test's store, and dropping it again at the end keeps the flag out of later tests.
    GameData::destroyInstance();
    EXPECT_FALSE(GameData::getInstance()->getIsGDPRShowed());
    hostcb::ManagerGdprSdk_onGDPRShowed(true);
    EXPECT_TRUE(GameData::getInstance()->getIsGDPRShowed());
    GameData::destroyInstance();
}

// One host answer, and whether its first two letters are on the consent list.
struct CountryCase {
    const char* code;
    bool listed;
};

class ConsentCountry : public Consent, public ::testing::WithParamInterface<CountryCase> {};

TEST_P(ConsentCountry, FirstTwoLettersAgainstTheList) {
    // The match is case-sensitive and looks at two letters: "de_DE" counts as "de" and is listed,
    // "FR" is not, and "f" is too short to match.
    host->answer(javaclass::kFunctionLibrary, "getCurrentCountry", javasig::kStringVoid,
                 std::string(GetParam().code));
    EXPECT_EQ(GDPRChecker::getInstance()->isGDPRCountry(), GetParam().listed) << GetParam().code;
    // The getter returns the host's text whole, so "de_DE" is not cut to "de".
    EXPECT_EQ(GDPRChecker::getInstance()->getCurrentContryCode(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Codes, ConsentCountry,
                         ::testing::Values(CountryCase{"fr", true}, CountryCase{"hr", true},
                                           CountryCase{"de_DE", true}, CountryCase{"FR", false},
                                           CountryCase{"us", false}, CountryCase{"", false},
                                           CountryCase{"f", false}, CountryCase{"gb", false}));

TEST_F(Consent, CountryOverrideAnswersInsteadOfTheHost) {
    setCurrentCountryOverride("it");
    EXPECT_TRUE(GDPRChecker::getInstance()->isGDPRCountry());
    EXPECT_EQ(host->callCount(javaclass::kFunctionLibrary, "getCurrentCountry"), 0u);
}

TEST_F(Consent, AcceptanceSurvivesARestart) {
    GDPRChecker* checker = GDPRChecker::getInstance();
    checker->init();
    EXPECT_FALSE(checker->hasAccept());
    checker->accept();
    eng::UserDefault::destroyInstance();  // the store is read afresh, as at the next start
    // The same checker object is initialised again, so it has to read the flag from the reopened
    // store and must not append its 27 codes to the ones it already has.
    checker->init();
    EXPECT_TRUE(checker->hasAccept());
    EXPECT_EQ(checker->getCountryCodes().size(), 27u) << "a second init does not list the codes twice";
}

class GameServices : public BridgeFixture {};

TEST_F(GameServices, ConnectedReportRunsTheKeptCallbackEveryTime) {
    // Nothing is set yet, so this report runs nothing. Of three reports only the last two count.
    hostcb::GameServiceLibrary_onGameServiceConnected();
    int runs = 0;
    GameCenterPlatform::getInstance()->connectedCallback = [&] { ++runs; };
    hostcb::GameServiceLibrary_onGameServiceConnected();
    hostcb::GameServiceLibrary_onGameServiceConnected();
    EXPECT_EQ(runs, 2);
}

TEST_F(GameServices, DefaultsAndMissingService) {
    GameCenterPlatform* games = GameCenterPlatform::getInstance();
    games->init();
    EXPECT_EQ(games->getTopScore(), 88245);
    EXPECT_EQ(games->getTmpRank(), -1);
    EXPECT_FALSE(games->isConnected());
    EXPECT_EQ(games->getRank("board"), "");
    games->submitScore("board", 10);
    // The call is recorded even though the host lacks the method. The descriptor means a string
    // and an int in, nothing back.
    EXPECT_EQ(host->callsOf(javaclass::kGameServiceLibrary, "submitScore").at(0).descriptor,
              "(Ljava/lang/String;I)V");
}

TEST_F(GameServices, RankIsANumberOrMinusOne) {
    struct Case {
        const char* text;
        int rank;
    };
    // Only a text made wholly of digits that fits an int is a rank. A sign, a leading space or a
    // trailing letter gives -1, and so does 1234567890123, which is too large.
    for (const Case& c : {Case{"12", 12}, Case{"0", 0}, Case{"", -1}, Case{"12a", -1}, Case{"-3", -1},
                          Case{" 4", -1}, Case{"1234567890123", -1}, Case{"%s", -1}})
        EXPECT_EQ(GameCenterPlatform::parseRank(c.text), c.rank) << c.text;
    host->answer(javaclass::kGameServiceLibrary, "getLeaderboardRank", javasig::kStringString,
                 std::string("n/a"));
    EXPECT_EQ(GameCenterPlatform::getInstance()->getRankNumber("board"), -1);
    EXPECT_EQ(GameCenterPlatform::getInstance()->getRank("board"), "n/a") << "passed through unchanged";
}

TEST_F(GameServices, StartReviewRunsNoReviewFunction) {
    int runs = 0;
    StoreReviewDelegate* review = StoreReviewDelegate::getInstance();
    review->reviewSuccessCallback = [&] { ++runs; };
    review->reviewCancelCallback = [&] { ++runs; };
    // Starting a review reports no outcome by itself, even after ten frames. The functions run
    // only when onReviewSuccess or onReviewCancel is called.
    review->StartReview();
    step(10);
    EXPECT_EQ(runs, 0);
    review->onReviewSuccess();
    review->onReviewSuccess();
    EXPECT_EQ(runs, 2) << "kept";
    // The base fixture does not empty this delegate's slots, so they must be cleared here, before
    // the local counter they refer to goes away.
    review->cleanReviewCallbacks();
    review->onReviewCancel();
    EXPECT_EQ(runs, 2);
}

}  // namespace
