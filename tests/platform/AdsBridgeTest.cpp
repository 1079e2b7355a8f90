/*
 * Drives the ad bridge from both ends. Game-side calls on AdManager and CAdsDelegate put functions
 * into callback slots, and the hostcb functions play the host's reports that run them. Reward
 * callbacks sit in pairs, and the first outcome to arrive uses up both halves, while click slots
 * are kept and run again on every report. Both objects are process-wide singletons, so each test
 * relies on the fixture to start and end with empty slots. The fake host records the calls that go
 * out and gives only the answers a test registers.
 */
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "platform/HostCallbacks.h"
#include "platform/JavaClassPaths.h"

namespace {
constexpr const char* kAdSdk = "com/brel/gamesdk/AdSdk/AdSdk";
constexpr const char* kHelper = "org/hostapp/cpp/ads/AdsJniHelper";

class AdsBridge : public BridgeFixture {
protected:
    AdManager& ads() { return *AdManager::getInstance(); }
    int loaded = 0, failed = 0, viewed = 0, canceled = 0;
    // The returned function holds a reference, so the counter must outlive the slot. Fixture
    // members do, because TearDown empties the slots while the fixture still exists.
    AdManager::Callback count(int& counter) {
        return [&counter] { ++counter; };
    }
};

TEST_F(AdsBridge, LoadedReportWithNothingPendingDoesNothingAndEmptiesThePair) {
    // This report comes before any load, so it must neither crash nor be remembered for the pair
    // set next.
    hostcb::AdSdk_onRewardAdLoadedNative();
    ads().loadRewardAd(count(loaded), count(failed));
    hostcb::AdSdk_onRewardAdLoadedNative();
    // The loaded report has already emptied both halves, so this failure finds no function to run
    // and failed stays 0.
    hostcb::AdSdk_onRewardAdLoadFailedNative();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(AdsBridge, ViewedRunsOnceAndALateCancelRunsNothing) {
    ads().showRewardAdVideo(count(viewed), count(canceled));
    hostcb::AdSdk_onRewardAdViewedNative();
    hostcb::AdSdk_onRewardAdViewedNative();
    hostcb::AdSdk_onRewardAdCanceledNative();
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(canceled, 0);
    // The second round reverses the order. The cancel comes first and takes the pair, so canceled
    // goes from 0 to 1 and the late viewed report leaves viewed at 1.
    ads().showRewardAdVideo(count(viewed), count(canceled));
    hostcb::AdSdk_onRewardAdCanceledNative();
    hostcb::AdSdk_onRewardAdViewedNative();
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(canceled, 1);
}

TEST_F(AdsBridge, AFunctionMayEmptyOrRefillItsOwnSlots) {
    ads().loadRewardAd(
        [&] {
            ++loaded;
            // Clears the slot whose function is running right now. The captures used on the next
            // line must still be alive, so the bridge cannot be running the function from inside
            // the slot.
            ads().rewardLoadedCallback = nullptr;
            ads().loadRewardAd(count(loaded), count(failed));  // the next load, from inside the report
        },
        count(failed));
    hostcb::AdSdk_onRewardAdLoadedNative();
    EXPECT_EQ(loaded, 1);
    // Had the report emptied the slots after running the function, the pair set from inside it
    // would be lost here. loaded is still 1 because the refilled function waits for a report of
    // its own.
    ASSERT_TRUE(ads().rewardLoadFailedCallback) << "a refill made while running is kept";
    hostcb::AdSdk_onRewardAdLoadFailedNative();
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(ads().rewardLoadedCallback);
}

TEST_F(AdsBridge, SecondLoadReplacesTheFirstPair) {
    int firstLoaded = 0;
    ads().loadRewardAd(count(firstLoaded), nullptr);
    ads().loadRewardAd(count(loaded), count(failed));
    hostcb::AdSdk_onRewardAdLoadedNative();
    EXPECT_EQ(firstLoaded, 0);
    EXPECT_EQ(loaded, 1);
    // Only the callbacks are replaced. Both loads still go out to the host, and they are counted
    // although this host has no such method.
    EXPECT_EQ(host->callCount(kAdSdk, "loadRewardAd"), 2u);
}

TEST_F(AdsBridge, CleanDropsPendingRewardCallbacks) {
    ads().loadRewardAd(count(loaded), count(failed));
    ads().showRewardAdVideo(count(viewed), count(canceled));
    ads().cleanRewardAdCallbacks();
    hostcb::AdSdk_onRewardAdLoadedNative();
    hostcb::AdSdk_onRewardAdViewedNative();
    EXPECT_EQ(loaded + failed + viewed + canceled, 0);
}

TEST_F(AdsBridge, LoadedBannerIsShownAtOnce) {
    // The loaded report asks the host this question before it acts. The answer true leads to
    // showBannerAd, and false leads to another load, as in the next test.
    host->answer(kAdSdk, "isBannerLoaded", javasig::kBoolVoid, true);
    host->answer(kAdSdk, "showBannerAd", javasig::kVoidBool, {});
    ads().loadBannerAd(count(loaded));
    hostcb::AdSdk_onBannerAdLoadedNative();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ads().getIsShowBannerAd());
    const auto shows = host->callsOf(kAdSdk, "showBannerAd");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_TRUE(std::get<bool>(shows[0].args.at(0)));
    EXPECT_EQ(countLogs("onBannerAdLoaded"), 1u);
}

TEST_F(AdsBridge, BannerNotYetLoadedIsLoadedAgain) {
    host->answer(kAdSdk, "isBannerLoaded", javasig::kBoolVoid, false);
    host->answer(kAdSdk, "loadBannerAd", javasig::kVoidVoid, {});
    hostcb::AdSdk_onBannerAdLoadedNative();
    EXPECT_EQ(host->callCount(kAdSdk, "loadBannerAd"), 1u);
    EXPECT_EQ(host->callCount(kAdSdk, "showBannerAd"), 0u);
    // The fixture set this flag to false, so it was the report that turned it on, even though no
    // show call went out.
    EXPECT_TRUE(ads().getIsShowBannerAd());
}

TEST_F(AdsBridge, BannerClicksRunTheKeptSlotEveryTime) {
    int clicks = 0;
    ads().bannerClickedCallback = [&] { ++clicks; };
    hostcb::AdSdk_onBannerAdClickedNative();
    hostcb::AdSdk_onBannerAdClickedNative();
    EXPECT_EQ(clicks, 2);
}

TEST_F(AdsBridge, InitCompletedIsOneShot) {
    int done = 0;
    ads().initCompletedCallback = [&] { ++done; };
    hostcb::AdSdk_onAdInitializedNative();
    hostcb::AdSdk_onAdInitializedNative();
    EXPECT_EQ(done, 1);
}

TEST_F(AdsBridge, MissingHostLeavesSlotsPendingAndAnswersFalse) {
    ads().loadRewardAd(count(loaded), count(failed));
    EXPECT_FALSE(ads().isRewardAdLoaded());
    EXPECT_FALSE(ads().isFullAdLoaded());
    EXPECT_FALSE(ads().hasInitAds());
    // A load that finds no host method does not count as a failure: the loaded slot stays filled
    // until some report arrives.
    EXPECT_TRUE(ads().rewardLoadedCallback);
    EXPECT_EQ(NativeAdsDelegate::getInstance()->getBannerHeight(), 0.0f);
}

TEST_F(AdsBridge, ClicksAreLoggedAndPassedToTheKeptCallback) {
    // With no callback set, the click is still logged.
    hostcb::AdsJniHelper_onAdsClicked("banner");
    EXPECT_EQ(countLogs("CAdsDelegate::onAdsClicked: banner"), 1u);
    std::vector<std::string> kinds;
    CAdsDelegate::getInstance()->adsClickedCallback = [&](std::string kind) { kinds.push_back(kind); };
    hostcb::AdsJniHelper_onAdsClicked("full");
    hostcb::AdsJniHelper_onAdsClicked("reward");
    EXPECT_EQ(kinds, (std::vector<std::string>{"full", "reward"}));
}

TEST_F(AdsBridge, RewardStateAnswerRunsOnlyAPendingQuery) {
    hostcb::AdsJniHelper_updateRewardAdsState(true);
    EXPECT_EQ(countLogs("updateRewardAdsState"), 0u);
    std::vector<bool> answers;
    CAdsDelegate::getInstance()->getRewardAdsState([&](bool state) { answers.push_back(state); });
    hostcb::AdsJniHelper_updateRewardAdsState(false);
    // The first answer, false, used up the query. This second one is dropped without a log line,
    // so answers holds a single entry.
    hostcb::AdsJniHelper_updateRewardAdsState(true);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(countLogs("CAdsDelegate::updateRewardAdsState: false"), 1u);
}

TEST_F(AdsBridge, HelperRewardedReportsRunHalfASecondLater) {
    int viewedKept = 0;
    CAdsDelegate::getInstance()->rewardedViewedCallback = [&] { ++viewedKept; };
    step();
    hostcb::AdsJniHelper_onRewardedAdViewed();
    // Half a second is 30 frames of 1/60 s. After 29 frames nothing has run, the 30th runs the
    // callback, and 60 more show that it does not repeat.
    step(29);
    EXPECT_EQ(viewedKept, 0);
    step(1);
    EXPECT_EQ(viewedKept, 1);
    step(60);
    EXPECT_EQ(viewedKept, 1);
}

TEST_F(AdsBridge, ForbidSwitchesGoToTheHelperClass) {
    for (const char* method : {"forbidBannerAds", "forbidFullAds", "forbidRewardAds"})
        host->answer(kHelper, method, javasig::kVoidVoid, {});
    CAdsDelegate::getInstance()->forbidBannerAds();
    CAdsDelegate::getInstance()->forbidFullAds();
    CAdsDelegate::getInstance()->forbidRewardAds();
    EXPECT_EQ(host->callCount(kHelper, "forbidBannerAds") + host->callCount(kHelper, "forbidFullAds") +
                  host->callCount(kHelper, "forbidRewardAds"),
              3u);
    EXPECT_EQ(CAdsDelegate::getInstance()->getAdsLoadErrorCode(), 0);
}

}  // namespace
