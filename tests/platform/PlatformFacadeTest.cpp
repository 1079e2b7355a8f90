/*
 * Checks what CPlatformDelegate sends to the host's Java methods and what it hands back to the
 * game, against the scripted host that BridgeFixture provides. A test registers an answer under a
 * class, method and signature, calls the facade, then reads the recorded calls or the captured log
 * lines. Delayed work is driven by step(), where 30 steps make 0.5 s. The facade is reached
 * through a singleton, so several tests put back the callbacks, switches or sizes they changed.
 */
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "engine/actions/InstantActions.h"
#include "platform/CJavaHelper.h"
#include "platform/JavaClassPaths.h"

using eng::jni::JavaArgs;
using eng::jni::JavaResult;

namespace {
constexpr const char* kLib = "org/hostapp/cpp/FunctionLibrary";

class PlatformFacade : public BridgeFixture {
protected:
    CPlatformDelegate& facade() { return *CPlatformDelegate::getInstance(); }
};

TEST_F(PlatformFacade, SendsEveryEventNameEvenAnEmptyOne) {
    host->answer(kLib, "doEventByName", javasig::kVoidString, {});
    facade().doEventByName("game_start");
    facade().doEventByName("");
    const auto calls = host->callsOf(kLib, "doEventByName");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), "game_start");
    EXPECT_EQ(std::get<std::string>(calls[1].args.at(0)), "");
    EXPECT_EQ(countLogs("CPlatformDelegate::doEventByName: game_start"), 1u);
    // The bare prefix matches both lines, which shows that the empty name was logged too.
    EXPECT_EQ(countLogs("CPlatformDelegate::doEventByName: "), 2u);
}

TEST_F(PlatformFacade, EventNameIsNeverAFormat) {
    // Used as a format string, this name would make %s and %n reach for arguments that were not
    // passed. No host method is registered, so the log line must not depend on the host taking the
    // event.
    facade().doEventByName("%s%n%d");
    EXPECT_EQ(countLogs("CPlatformDelegate::doEventByName: %s%n%d"), 1u);
}

TEST_F(PlatformFacade, RemoteIntIsTheHostsAnswerOrZeroWhenMissing) {
    EXPECT_EQ(facade().getRemoteIntValue("classic_adi_cfg", 1), 0);
    // Registering after a failed call shows that a miss is not final. The host adds 40 to the
    // second argument, so 2 must come back as 42.
    host->registerMethod(kLib, "getRemoteIntValue", javasig::kIntStringInt,
                         [](const JavaArgs& args) { return JavaResult{std::get<int>(args.at(1)) + 40}; });
    EXPECT_EQ(facade().getRemoteIntValue("classic_adi_cfg", 2), 42);
}

TEST_F(PlatformFacade, MissingMethodIsLoggedOnceAndYieldsDefaults) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(facade().isNetworkConnected());
        EXPECT_EQ(facade().getBannerWidth(), 0.0f);
        EXPECT_EQ(facade().getDeviceIdentify(), "");
        EXPECT_EQ(facade().getCurVersionCode(), 0);
    }
    // Three rounds make three failed calls of the method, yet only the first may leave a line.
    EXPECT_EQ(countLogs("isNetworkConnected"), 1u);
    EXPECT_EQ(countLogs("getBannerWidth"), 1u);
}

TEST_F(PlatformFacade, IntCallsOfAMissingMethodShowFunctionNotExist) {
    facade().setPlayerLevel(3);
    EXPECT_EQ(countLogs("setPlayerLevel: function not exist!"), 1u);
    host->answer(kLib, "setPlayerLevel", javasig::kVoidInt, {});
    facade().setPlayerLevel(4);
    // Still the one line from the call with 3: the call with 4 finds the method and adds none.
    EXPECT_EQ(countLogs("function not exist!"), 1u);
}

// The close chain: 0.5 s after the report, then 0.01 s, then the callback once.
TEST_F(PlatformFacade, FullAdCloseRunsTheLatestCallbackOnceAfterTheChain) {
    int first = 0, second = 0;
    facade().setFullAdClosedCallback([&] { ++first; });
    facade().setFullAdClosedCallback([&] { ++second; });
    step();
    facade().scheduleFullAdClose();
    step(30);  // 0.5 s: onFullAdClose runs and schedules the last hop
    EXPECT_EQ(second, 0);
    step(1);  // the 0.01 s hop fires in the next frame
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    facade().scheduleFullAdClose();
    step(60);
    // The first run used the callback up, so a second full chain, given 60 steps or 1 s, leaves
    // the count at 1.
    EXPECT_EQ(second, 1);
}

TEST_F(PlatformFacade, BothHostCloseReportsRunTheChain) {
    int closed = 0;
    for (auto report : {&hostcb::AdSdk_onFullAdClosedNative, &hostcb::FunctionLibrary_onInterstitialClosed}) {
        facade().setFullAdClosedCallback([&] { ++closed; });
        report();
        step(29);
        // 29 steps are about 0.48 s, just short of the first hop, so nothing new has fired. The
        // counter carries over between rounds: the 1 expected in the second round is the first
        // round's callback.
        EXPECT_EQ(closed, static_cast<int>(report == &hostcb::AdSdk_onFullAdClosedNative ? 0 : 1));
        step(3);
    }
    EXPECT_EQ(closed, 2);
}

TEST_F(PlatformFacade, CloseWithNoCallbackDoesNothing) {
    facade().scheduleFullAdClose();
    step(40);
    // 40 steps are about 0.67 s, past both hops, so the timer must be gone even with no callback
    // to run.
    EXPECT_FALSE(eng::Director::getInstance().getScheduler().isScheduled("delayTimeFullAdClose", &facade()));
}

TEST_F(PlatformFacade, ShakeIsGatedAndTheSwitchIsReadFromTheStore) {
    facade().setEnableShake(false);
    host->answer(kLib, "doShake", javasig::kVoidInt, {});
    facade().doShake(5);
    EXPECT_EQ(host->callCount(kLib, "doShake"), 0u);
    // Writing the store directly bypasses setEnableShake: getEnableShake sees the change, doShake
    // does not.
    eng::UserDefault::getInstance().setBoolForKey("EnableShake", true);
    EXPECT_TRUE(facade().getEnableShake());
    facade().doShake(5);
    EXPECT_EQ(host->callCount(kLib, "doShake"), 0u) << "the member, not the store, gates the shake";
    facade().setEnableShake(true);
    facade().doShake(5);
    EXPECT_EQ(host->callCount(kLib, "doShake"), 1u);
    facade().setEnableShake(false);
}

TEST_F(PlatformFacade, TallScreensFromRatio2Point1) {
    auto& view = eng::Director::getInstance().getView();
    const eng::Size saved = view.getFrameSize();
    // 2268 / 1080 is 2.1, so the limit itself counts as tall; 2160 / 1080 is 2.0 and does not.
    view.setFrameSize({1080, 2268});
    EXPECT_TRUE(facade().isDeviceIPhoneX());
    EXPECT_EQ(facade().isDeviceIPhoneXSh(), -90);
    EXPECT_EQ(facade().isDeviceIPhoneXXh(), 70);
    view.setFrameSize({1080, 2160});
    EXPECT_FALSE(facade().isDeviceIPhoneX());
    EXPECT_EQ(facade().isDeviceIPhoneXSh(), 0);
    EXPECT_EQ(facade().isDeviceIPhoneXXh(), 0);
    view.setFrameSize(saved);
}

struct InstalledCase {
    const char* raw;
    const char* filter;
    const char* expected;
};

// Adds only the parameter interface, because the gtest base already comes in through
// PlatformFacade.
class InstalledGames : public PlatformFacade, public ::testing::WithParamInterface<InstalledCase> {};

TEST_P(InstalledGames, KeepsTheLeadingPartOfMatchingEntries) {
    const InstalledCase& c = GetParam();
    host->answer(kLib, "GetInstallApps", javasig::kStringVoid, std::string(c.raw));
    EXPECT_EQ(facade().getInstalledGames(c.filter), c.expected);
}

// An entry ends at "," and its name is what precedes ";" less one character: "abc_;1," gives "abc"
// and "ab;x," gives "a". "a;x," leaves an empty name, which is skipped, and a result with no names
// is the text "null".
INSTANTIATE_TEST_SUITE_P(
    Entries, InstalledGames,
    ::testing::Values(InstalledCase{"", "", "null"}, InstalledCase{"abc_;1,", "", "abc"},
                      InstalledCase{"abc_;1,xyz_;2,", "", "abc,xyz"},
                      InstalledCase{"abc_;1,xyz_;2,", "xy", "xyz"},
                      InstalledCase{"abc_;1,xyz_;2", "", "abc"},  // text after the last "," is no entry
                      InstalledCase{"noseparator,", "", "null"}, InstalledCase{";x,", "", "null"},
                      InstalledCase{"a;x,", "", "null"}, InstalledCase{"ab;x,", "", "a"},
                      InstalledCase{"ab_;x,", "zz", "null"}));

TEST_F(PlatformFacade, RateRunsTheTouchCallbackFirst) {
    std::vector<std::string> order;
    host->registerMethod(kLib, "doRate", javasig::kVoidBool, [&](const JavaArgs&) {
        order.push_back("host");
        return JavaResult{};
    });
    facade().setRateTouchCallBack(eng::CallFunc::create([&] { order.push_back("callback"); }));
    facade().doRate(false);
    // The callback holds a reference to the local order, so it must not stay on the facade after
    // this test.
    facade().setRateTouchCallBack(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "host"}));
}

TEST_F(PlatformFacade, BannerShownPostsNotificationsAndHidesWhenNotVisible) {
    host->answer(javaclass::kAdSdk, "showBannerAd", javasig::kVoidBool, {});
    facade().setBannerVisible(false);
    // Drops anything recorded so far, so the single showBannerAd call below can only come from
    // onBannerShow and the steps after it.
    host->clearCalls();
    int calls = 0;
    facade().setBannerShowCall(eng::CallFunc::create([&] { ++calls; }));
    facade().onBannerShow();
    step(8);
    EXPECT_EQ(calls, 1);
    const auto shows = host->callsOf(javaclass::kAdSdk, "showBannerAd");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_FALSE(std::get<bool>(shows[0].args.at(0)));
    step(12);
    EXPECT_EQ(calls, 1) << "the banner timer unschedules itself";
    facade().setBannerShowCall(nullptr);
    facade().setBannerVisible(true);
}

TEST_F(PlatformFacade, ClassPathIsTheFunctionLibrary) {
    // The result is discarded; the call makes sure the facade exists before the helper is asked
    // for its path.
    facade();
    EXPECT_EQ(CJavaHelper::getInstance()->getClassPath(), kLib);
}

}  // namespace
