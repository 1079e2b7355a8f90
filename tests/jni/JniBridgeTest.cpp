/*
 * Exercises the game's Java bridges against a real JVM whose Java side is a set of doubles that
 * record calls and give scripted answers. Outgoing tests call the C++ facades, then check the
 * returned value or the recorded text; incoming tests invoke Java native methods and watch the C++
 * handlers run. The director, the facades and the JNI backend are shared by the whole process, so
 * the fixture resets the director and the doubles around a test, while a test that swaps the
 * backend must restore it itself. Work posted to the frame thread takes effect only once step()
 * has run a frame.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <set>
#include <thread>
#include <tuple>

#include "JvmEnvironment.h"
#include "engine/base/Director.h"
#include "engine/jni/JavaCalls.h"
#include "engine/jni/JniBackend.h"
#include "engine/nodes/Scene.h"
#include "flow/GameData.h"
#include "platform/AdManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "platform/DeviceCountry.h"
#include "platform/FireBaseSdk.h"
#include "platform/GDPRSdk.h"
#include "platform/GameCenterPlatform.h"
#include "testsupport/FakeHost.h"

using namespace eng::jni;

namespace {

class RealJni : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance().reset();
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        step();  // the scene takes over and the frames run
        // The doubles are reset last, so calls made while the scene starts up do not stay in the
        // record that the test reads.
        jvmtest::resetDoubles();
    }
    void TearDown() override {
        // Most JNI calls are not allowed while an exception is pending, so one left here would
        // upset later tests, far from its cause.
        EXPECT_FALSE(jvmtest::env()->ExceptionCheck()) << "an exception was left pending";
        eng::Director::getInstance().reset();
    }
    static void step(int frames = 1) {
        // Each frame advances 1/60 s, so step(32) passes a little over half a second of game time.
        for (int i = 0; i < frames; ++i)
            eng::Director::getInstance().mainLoop(1.0f / 60);
    }
};

// Every operation the game's own flows use, run once.
void runGameOperations() {
    CPlatformDelegate* facade = CPlatformDelegate::getInstance();
    facade->doEventByName("e");
    facade->isNetworkConnected();
    facade->initUmeng();
    facade->getRemoteIntValue("classic_adi_cfg", 0);
    facade->doRate(false);
    facade->doShareText("t");
    facade->openWebUrl("https://example.org");
    facade->doAlert("a");
    facade->getInstalledGames("");
    AdManager* ads = AdManager::getInstance();
    ads->initAds();
    ads->hasInitAds();
    // Null callbacks are enough here, because this run is about the Java calls that go out and not
    // about their results.
    ads->loadRewardAd(nullptr, nullptr);
    ads->isRewardAdLoaded();
    ads->showRewardAdVideo(nullptr, nullptr);
    ads->loadFullAd(nullptr);
    ads->isFullAdLoaded();
    ads->showFullAd();
    ads->loadBannerAd(nullptr);
    ads->setBannerAdVisible(true);
    ads->showBannerAd();
    CAdsDelegate::getInstance()->forbidBannerAds();
    CAdsDelegate::getInstance()->forbidFullAds();
    CAdsDelegate::getInstance()->forbidRewardAds();
    // The casts give the braced list one element type; two different pointer types would not
    // deduce, and the loop would not compile.
    for (ConsentBridge* consent : {static_cast<ConsentBridge*>(GDPRSdk::getInstance()),
                                   static_cast<ConsentBridge*>(GDPRManager::getInstance())}) {
        consent->isGDPRCountry();
        consent->getAdLevels();
        consent->setURL("a", "b");
    }
    getCurrentCountry();
    GameCenterPlatform* games = GameCenterPlatform::getInstance();
    games->isConnected();
    games->connectForcely();
    games->submitScore("b", 1);
    games->showLeaderboard("b");
    games->getRank("b");
    FireBaseSdk::getInstance()->logFBEvent("e");
    FireBaseSdk::getInstance()->logFBEvent("e", "k", 1);
    FireBaseSdk::getInstance()->getIntRemoteConfig("k");
    FireBaseSdk::getInstance()->getStringRemoteConfig("k");
    FireBaseSdk::getInstance()->getDoubleRemoteConfig("k");
    GeneralSdk::getInstance()->checkChromeBook();
    GeneralSdk::getInstance()->getTotalMemory();
}

// The bridges first run against a recorder that notes class, method and descriptor. Each distinct
// triple is then looked up in the JVM, so a typing slip in a descriptor shows up here and not as a
// silent default at run time.
TEST_F(RealJni, EveryDescriptorTheBridgesUseResolves) {
    auto recorder = std::make_shared<FakeHost>();
    setBackend(recorder);
    runGameOperations();
    GDPRSdk::getInstance()->startGDPR(nullptr);  // outside a region it asks isGDPRCountry only
    // The real backend goes back before the lookups and for the tests that follow, since the
    // fixture's SetUp does not install one.
    setBackend(std::make_shared<JniBackend>());
    // The set drops repeats: a method called twice with the same descriptor is looked up once and
    // counts once towards the size check below.
    std::set<std::tuple<std::string, std::string, std::string>> methods;
    for (const auto& call : recorder->calls())
        methods.emplace(call.classPath, call.name, call.descriptor);
    // Typed events look their method up before they build the bundle.
    methods.emplace("com/brel/gamesdk/Firebase/FirebaseSdk", "logEvent",
                    "(Ljava/lang/String;Landroid/os/Bundle;)V");
    // Without this floor, a recorder that caught nothing would leave an empty loop and a passing
    // test.
    EXPECT_GT(methods.size(), 40u);
    for (const auto& [classPath, name, descriptor] : methods)
        EXPECT_TRUE(hasStaticMethod(classPath, name, descriptor))
            << classPath << "." << name << " " << descriptor;
}

// A failed class or method lookup raises a Java exception, so the helpers have to clear it as well
// as return the zero value of their type.
TEST_F(RealJni, MissingMethodsYieldDefaultsAndLeaveNoException) {
    const char* lib = "org/hostapp/cpp/FunctionLibrary";
    EXPECT_FALSE(callBool(lib, "noSuchMethod", "()Z"));
    EXPECT_EQ(callInt(lib, "noSuchMethod", "()I"), 0);
    EXPECT_EQ(callFloat(lib, "noSuchMethod", "()F"), 0.0f);
    EXPECT_EQ(callString(lib, "noSuchMethod", "()Ljava/lang/String;"), "");
    EXPECT_FALSE(callVoid("org/nowhere/Missing", "x", "()V"));
    EXPECT_FALSE(callBool(lib, "isNetworkConnected", "()I")) << "a wrong descriptor is a missing method";
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
    // Unused facade methods the doubles leave out.
    EXPECT_EQ(CPlatformDelegate::getInstance()->getBannerWidth(), 0.0f);
    EXPECT_EQ(CPlatformDelegate::getInstance()->getDeviceIdentify(), "");
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
}

TEST_F(RealJni, AThrowingHostYieldsTheDefault) {
    // The true answer comes first to show that the call gets through; the false after answerThrow
    // can then only come from the exception, not from a missing method.
    jvmtest::answerBool("FunctionLibrary.isNetworkConnected", true);
    EXPECT_TRUE(CPlatformDelegate::getInstance()->isNetworkConnected());
    jvmtest::answerThrow("FunctionLibrary.isNetworkConnected");
    EXPECT_FALSE(CPlatformDelegate::getInstance()->isNetworkConnected());
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
}

TEST_F(RealJni, AnswersComeBackTyped) {
    jvmtest::answerInt("FunctionLibrary.getRemoteIntValue", 7);
    EXPECT_EQ(CPlatformDelegate::getInstance()->getRemoteIntValue("classic_adi_cfg", 1), 7);
    // An int is scripted for a method that returns a double, so 3 has to come back as 3.0.
    jvmtest::answerInt("FirebaseSdk.getDoubleRemoteConfig", 3);
    EXPECT_DOUBLE_EQ(FireBaseSdk::getInstance()->getDoubleRemoteConfig("x"), 3.0);
    jvmtest::answerString("GameServiceLibrary.getLeaderboardRank", "12");
    EXPECT_EQ(GameCenterPlatform::getInstance()->getRank("board"), "12");
    // The record joins the arguments with a bar, here the key and the default value 1. The answer
    // 7 above differs from that default, which proves it came from Java.
    EXPECT_NE(jvmtest::calls().find("FunctionLibrary.getRemoteIntValue(classic_adi_cfg|1)"),
              std::string::npos);
}

// The text mixes two-, three- and four-byte UTF-8 sequences. The four-byte emoji matters most:
// JNI's own modified UTF-8 writes such characters as a surrogate pair, so passing the raw bytes to
// the JNI string functions would garble it.
TEST_F(RealJni, NonAsciiTextSurvivesBothWays) {
    const std::string text =
        "h\xC3\xA9llo \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 \xD8\xB9";  // héllo 日本 😀 ع
    CPlatformDelegate::getInstance()->doShareText(text);
    EXPECT_NE(jvmtest::calls().find("FunctionLibrary.doShareText(" + text + ")"), std::string::npos);
    jvmtest::answerString("FunctionLibrary.getCurrentCountry", text);
    EXPECT_EQ(getCurrentCountry(), text);
}

TEST_F(RealJni, MalformedUtf8BecomesReplacementCharacters) {
    // Each damaged spot gives one U+FFFD, written EF BF BD in UTF-8: the lone FF, the three-byte
    // sequence cut after E6 97, and the C3 at the very end. The spaces also end the hex escapes,
    // since a letter b right after \xFF would be read as another digit.
    CPlatformDelegate::getInstance()->doShareText("a\xFF b\xE6\x97 c\xC3");  // a stray byte, cut sequences
    EXPECT_NE(jvmtest::calls().find("FunctionLibrary.doShareText(a\xEF\xBF\xBD b\xEF\xBF\xBD c\xEF\xBF\xBD)"),
              std::string::npos)
        << jvmtest::calls();
}

TEST_F(RealJni, BundlesReachTheHostInOrder) {
    // The key "mode" is passed twice, as the text "classic" and as the int 2. The expected record
    // holds only mode=2, so the int must replace the text, and score keeps its 184.
    FireBaseSdk::getInstance()->logFBEvent("level_end", {"mode"}, {"classic"}, {"score", "mode"},
                                           std::vector<int>{184, 2});
    EXPECT_NE(jvmtest::calls().find("FirebaseSdk.logEvent(level_end|{mode=2, score=184})"), std::string::npos)
        << jvmtest::calls();
}

TEST_F(RealJni, RunnableFromAnotherJavaThreadRunsOnceOnTheNextFrame) {
    step();
    // The double must have posted its runnable by the time this call returns, because the single
    // step() below is expected to run it. The count of 0 in between shows that posting alone does
    // not run it.
    ASSERT_TRUE(callVoid("org/hostapp/testing/Doubles", "postFromOtherThread", "()V"));
    EXPECT_EQ(callInt("org/hostapp/testing/Doubles", "runCount", "()I"), 0);
    step();
    EXPECT_EQ(callInt("org/hostapp/testing/Doubles", "runCount", "()I"), 1);
    // The query is made from the thread that runs mainLoop, so "this thread" is the frame thread.
    EXPECT_TRUE(callBool("org/hostapp/testing/Doubles", "ranOnThisThread", "()Z")) << "on the frame thread";
    // Further frames must not run the runnable again. Once the native side drops its global
    // reference, the Java object can be collected, which the last check asks about.
    step(3);
    EXPECT_EQ(callInt("org/hostapp/testing/Doubles", "runCount", "()I"), 1);
    EXPECT_TRUE(callBool("org/hostapp/testing/Doubles", "postedRunnableCollected", "()Z"))
        << "the global reference is released";
}

// Calls the Java class's own native method, so the JVM binds it to the library's export.
void callNative(const char* classPath, const char* name, const char* descriptor, const JavaArgs& args = {}) {
    JNIEnv* env = jvmtest::env();
    jclass type = env->FindClass(classPath);
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    ASSERT_NE(type, nullptr) << classPath;
    jmethodID method = env->GetStaticMethodID(type, name, descriptor);
    ASSERT_NE(method, nullptr) << name;
    // The values start zeroed, and only bool and string arguments are filled in below. Any other
    // type in args would reach Java as zero or null.
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (auto* flag = std::get_if<bool>(&args[i]))
            values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
        if (auto* text = std::get_if<std::string>(&args[i]))
            values[i].l = env->NewStringUTF(text->c_str());
    }
    // The last character of a descriptor like these is the return type: "()Z" takes the boolean
    // call, while "(Z)V" ends in V and takes the void one despite its boolean parameter.
    if (descriptor[std::string(descriptor).size() - 1] == 'Z')
        env->CallStaticBooleanMethodA(type, method, values.data());
    else
        env->CallStaticVoidMethodA(type, method, values.data());
    // A native method with no matching export throws UnsatisfiedLinkError when called.
    // ExceptionDescribe prints the exception and also clears it, so the fixture's pending check
    // does not report it a second time.
    const bool threw = env->ExceptionCheck();
    if (threw)
        env->ExceptionDescribe();
    EXPECT_FALSE(threw) << classPath << "." << name << " did not bind";
    env->DeleteLocalRef(type);
}

TEST_F(RealJni, ExportedCallbacksReachTheirHandlers) {
    constexpr const char* kAdSdk = "com/brel/gamesdk/AdSdk/AdSdk";
    int loaded = 0;
    // The handler runs inside the native call itself; no frame is stepped before the count is
    // checked.
    AdManager::getInstance()->loadRewardAd([&] { ++loaded; }, nullptr);
    callNative(kAdSdk, "onRewardAdLoadedNative", "()V");
    EXPECT_EQ(loaded, 1);

    std::string kind;
    CAdsDelegate::getInstance()->adsClickedCallback = [&](std::string k) { kind = k; };
    callNative("org/hostapp/cpp/ads/AdsJniHelper", "onAdsClicked", "(Ljava/lang/String;)V",
               {std::string("reward")});
    EXPECT_EQ(kind, "reward");
    // The callback refers to a local of this test while the delegate outlives it, so it is cleared
    // before the local goes away.
    CAdsDelegate::getInstance()->adsClickedCallback = nullptr;

    std::vector<bool> answers;
    // With the country answer true, startGDPR goes past the region check and the result comes from
    // the native call. Comparing with a vector holding one false also proves that the callback ran
    // just once.
    jvmtest::answerBool("GdprSdk.isGDPRCountry", true);
    GDPRSdk::getInstance()->startGDPR([&](bool ok) { answers.push_back(ok); });
    callNative("com/brel/gamesdk/GDPR/GdprSdk", "onGDPRShowedNative", "(Z)V", {false});
    EXPECT_EQ(answers, (std::vector<bool>{false}));

    // The flag is cleared first, so the true read afterwards can only have been set by the native
    // call.
    GameData::getInstance()->setIsGDPRShowed(false);
    callNative("org/hostapp/cpp/GDPR/GdprSdk", "onGDPRShowed", "(Z)V", {true});
    EXPECT_TRUE(GameData::getInstance()->getIsGDPRShowed());

    int connected = 0;
    GameCenterPlatform::getInstance()->connectedCallback = [&] { ++connected; };
    callNative("org/hostapp/cpp/GameServiceLibrary", "onGameServiceConnected", "()V");
    EXPECT_EQ(connected, 1);
    GameCenterPlatform::getInstance()->connectedCallback = nullptr;

    int closed = 0;
    CPlatformDelegate::getInstance()->setFullAdClosedCallback([&] { ++closed; });
    callNative("org/hostapp/cpp/FunctionLibrary", "onInterstitialClosed", "()V");
    // The closed callback is checked only after 32 frames, about 0.53 s of game time.
    step(32);
    EXPECT_EQ(closed, 1);

    // The rest have no effect to observe here; calling them proves they bind.
    for (const char* name : {"onAdInitializedNative", "onRewardAdLoadFailedNative", "onRewardAdViewedNative",
                             "onRewardAdCanceledNative", "onFullAdLoadedNative", "onFullAdLoadFailedNative",
                             "onFullAdClosedNative", "onBannerAdClickedNative", "onBannerAdShownNative",
                             "onOpenAdLoadedNative", "onOpenAdClosedNative", "onOpenAdLoadFailedNative"})
        callNative(kAdSdk, name, "()V");
    for (const char* name : {"onRewardedAdViewed", "onRewardedAdClicked", "onRewardedAdCanceled",
                             "onNativeRewardedAdLoaded", "onBannerHeightMeasured"})
        callNative("org/hostapp/cpp/ads/AdsJniHelper", name, "()V");
    // This one takes a boolean, so it cannot join the loop of methods without parameters.
    callNative("org/hostapp/cpp/ads/AdsJniHelper", "updateRewardAdsState", "(Z)V", {true});
    callNative("org/hostapp/cpp/GameServiceLibrary", "onFinish", "()V");
    callNative("org/hostapp/cpp/GameServiceLibrary", "onUnFinished", "()V");
    callNative("com/brel/gamesdk/Firebase/FirebaseSdk", "onRemoteConfigLoadedNative", "()V");
    // The result is ignored; the trailing Z sends this through the boolean branch of callNative.
    callNative("com/brel/gamesdk/General/GeneralSdk", "isNewUser", "()Z");
    callNative("com/brel/gamesdk/General/GeneralSdk", "onImageSaved", "()V");
    callNative("com/brel/gamesdk/General/GeneralSdk", "onRemoteConfigLoaded", "()V");
    // About 0.67 s of frames lets work queued by these callbacks run inside the test, before
    // TearDown resets the director and checks for pending exceptions.
    step(40);
}

// A JNIEnv belongs to one thread, so the worker cannot use the main thread's. The answer starts
// false and false is also the default for failure, so true proves that the call reached the
// double.
TEST_F(RealJni, CallsFromAThreadTheJvmDoesNotKnowAttachItFirst) {
    jvmtest::answerBool("FunctionLibrary.isNetworkConnected", true);
    bool answer = false;
    std::thread worker(
        [&] { answer = callBool("org/hostapp/cpp/FunctionLibrary", "isNetworkConnected", "()Z"); });
    // Joining first makes the worker's write to answer visible here and keeps the captured local
    // alive while it is in use.
    worker.join();
    EXPECT_TRUE(answer);
}

}  // namespace
