/*
 * Checks how analytics events, remote config reads and a few general callbacks cross to the host.
 * Without services the host has no methods, so the tests see the log lines and fallback values.
 * After withServices(), FakeHostServices stores each event, and the tests compare its parameters
 * or its JSON line. The JSON form also shows the order in which parameters were put.
 */
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "platform/FireBaseSdk.h"
#include "platform/JavaClassPaths.h"
#include "testsupport/FakeHostServices.h"

using eng::jni::JavaBundle;

namespace {
constexpr const char* kFirebase = "com/brel/gamesdk/Firebase/FirebaseSdk";

class Analytics : public BridgeFixture {
protected:
    // Gives the fixture's host its service methods. The object is built on a reference to that
    // host, and as a member of the derived class it is destroyed before the base's host pointer.
    void withServices() { services = std::make_unique<FakeHostServices>(*host, eng::jni::HostConfig()); }
    // Valid only after at least one event has been logged, since back() needs a non-empty list.
    const FakeHostServices::Event& lastEvent() { return services->events().back(); }
    std::unique_ptr<FakeHostServices> services;
};

TEST_F(Analytics, MissingLogEventCostsOneLineAndNoCall) {
    FireBaseSdk::getInstance()->logFBEvent("e", "k", 1);
    FireBaseSdk::getInstance()->logFBEvent("e", "k", true);
    FireBaseSdk::getInstance()->logFBEvent("e", "k", 1.5);
    FireBaseSdk::getInstance()->logFBEvent("e", "k", "text");
    FireBaseSdk::getInstance()->logFBEvent("e", std::vector<std::string>{"a"}, std::vector<std::string>{"b"});
    // The bool call shares the int path, so 1 and true give two int lines. With one line each for
    // double, string and lists, five calls cost five lines.
    EXPECT_EQ(countLogs("unable to find int function"), 2u);
    EXPECT_EQ(countLogs("unable to find double function"), 1u);
    EXPECT_EQ(countLogs("unable to find string function"), 1u);
    EXPECT_EQ(countLogs("unable to find multiparams function"), 1u);
    EXPECT_EQ(host->callCount(kFirebase, "logEvent"), 0u);
}

TEST_F(Analytics, BundlesPutStringsThenIntsThenDoubles) {
    withServices();
    FireBaseSdk::getInstance()->logFBEvent("level", {"s1", "s2"}, {"a", "b"}, {"i1"}, {7}, {"d1"}, {0.5});
    JavaBundle expected;
    expected.putString("s1", "a");
    expected.putString("s2", "b");
    expected.putInt("i1", 7);
    expected.putDouble("d1", 0.5);
    EXPECT_EQ(lastEvent().params, expected);
    EXPECT_EQ(FakeHostServices::toJsonLine(lastEvent()),
              R"({"name":"level","params":{"s1":"a","s2":"b","i1":7,"d1":0.5}})");
}

TEST_F(Analytics, EmptyListsStillLogTheEvent) {
    withServices();
    // The vector types are spelled out so that the empty lists name the overload they are meant
    // for.
    FireBaseSdk::getInstance()->logFBEvent("empty", std::vector<std::string>{}, std::vector<std::string>{});
    ASSERT_EQ(services->events().size(), 1u);
    EXPECT_EQ(FakeHostServices::toJsonLine(lastEvent()), R"({"name":"empty","params":{}})");
}

TEST_F(Analytics, SameKeyAsStringAndIntEndsAsTheInt) {
    withServices();
    // Strings are put first and ints after them, so the int 3 replaces "text" under the same key
    // and one entry remains.
    FireBaseSdk::getInstance()->logFBEvent("dup", {"k"}, {"text"}, {"k"}, std::vector<int>{3});
    EXPECT_EQ(FakeHostServices::toJsonLine(lastEvent()), R"({"name":"dup","params":{"k":3}})");
}

// Literals and braced lists reach the overload they read as, not bool or a single pair.
TEST_F(Analytics, LiteralsPickTheOverloadTheyReadAs) {
    withServices();
    FireBaseSdk::getInstance()->logFBEvent("e", "k", "v");
    EXPECT_EQ(FakeHostServices::toJsonLine(lastEvent()), R"({"name":"e","params":{"k":"v"}})");
    FireBaseSdk::getInstance()->logFBEvent("e", {"a"}, {"b"});
    EXPECT_EQ(FakeHostServices::toJsonLine(lastEvent()), R"({"name":"e","params":{"a":"b"}})");
    // Two literals in braces could also build one std::string from a pair of pointers. Two
    // separate entries in the result show that they were read as lists.
    FireBaseSdk::getInstance()->logFBEvent("e", {"a", "c"}, {"b", "d"});
    EXPECT_EQ(FakeHostServices::toJsonLine(lastEvent()), R"({"name":"e","params":{"a":"b","c":"d"}})");
}

TEST_F(Analytics, JsonLinesEscapeWhatTheyCarry) {
    FakeHostServices::Event event{"quote\"and\\ \n", {}};
    event.params.putString("ü", "日本");
    // The quote, the backslash and the newline are escaped, while text outside ASCII goes through
    // as it is.
    EXPECT_EQ(FakeHostServices::toJsonLine(event),
              "{\"name\":\"quote\\\"and\\\\ \\n\",\"params\":{\"ü\":\"日本\"}}");
}

TEST_F(Analytics, DoubleRemoteConfigIsTheHostsInt) {
    // The method is registered with an int result, so the double getter has to ask for an int and
    // widen it: 3 becomes 3.0. The other two getters have no method here and fall back to 0 and an
    // empty string.
    host->answer(kFirebase, "getDoubleRemoteConfig", javasig::kIntString, 3);
    EXPECT_DOUBLE_EQ(FireBaseSdk::getInstance()->getDoubleRemoteConfig("x"), 3.0);
    EXPECT_EQ(FireBaseSdk::getInstance()->getIntRemoteConfig("x"), 0);
    EXPECT_EQ(FireBaseSdk::getInstance()->getStringRemoteConfig("x"), "");
}

TEST_F(Analytics, GeneralCallbacks) {
    EXPECT_TRUE(hostcb::GeneralSdk_isNewUser());
    hostcb::FirebaseSdk_onRemoteConfigLoadedNative();
    EXPECT_EQ(countLogs("onRemoteConfigLoaded Success!"), 1u);
    EXPECT_FALSE(GeneralSdk::getInstance()->checkChromeBook());
    EXPECT_EQ(GeneralSdk::getInstance()->getTotalMemory(), 0);
}

}  // namespace
