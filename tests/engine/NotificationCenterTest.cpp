/*
 * Checks who gets called, and in what order, when a named notification is posted, above all when
 * observers come and go during the post. Observers are keyed by a target pointer and a name, and
 * may be limited to one sender. The fixture supplies three targets and clears their observers
 * after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/NotificationCenter.h"
#include "engine/base/Ref.h"

using namespace eng;

namespace {

struct Payload : Ref {
    int value = 0;
};

class Notifications : public ::testing::Test {
protected:
    // The centre is shared by the whole process, and observers hold references to a test's locals.
    // One left behind could be called by a later post after those locals are gone.
    void TearDown() override {
        for (const void* t : {tA, tB, tC})
            center.removeAllObservers(t);
    }
    NotificationCenter& center = NotificationCenter::getInstance();
    // Each target is the address of its own field, which gives three distinct keys that nothing
    // here dereferences.
    const void* tA = &tA;
    const void* tB = &tB;
    const void* tC = &tC;
};

TEST_F(Notifications, ObserversReceiveThePayloadInRegistrationOrder) {
    std::vector<std::string> calls;
    center.addObserver(
        tA, "score", [&](Ref* o) { calls.push_back("a" + std::to_string(static_cast<Payload*>(o)->value)); });
    center.addObserver(
        tB, "score", [&](Ref* o) { calls.push_back("b" + std::to_string(static_cast<Payload*>(o)->value)); });
    // Same target and name as the first observer: this one is dropped and the first callback
    // stays.
    center.addObserver(tA, "score", [&](Ref*) { calls.push_back("duplicate"); });
    center.addObserver(tC, "other", [&](Ref*) { calls.push_back("other"); });
    auto* payload = new Payload();
    payload->value = 30;
    center.postNotification("score", payload);
    // The observers have run by the time the post returns, so the test can give up its reference
    // at once.
    payload->release();
    EXPECT_EQ(calls, (std::vector<std::string>{"a30", "b30"}));
}

TEST_F(Notifications, ObserversRemovedDuringAPostAreNotCalledAfterwards) {
    std::vector<std::string> calls;
    center.addObserver(tA, "over", [&](Ref*) {
        calls.push_back("a");
        // b was registered when the post began, but its removal takes effect at once, before its
        // turn comes.
        center.removeObserver(tB, "over");
        center.addObserver(tC, "over", [&](Ref*) { calls.push_back("c"); });
    });
    center.addObserver(tB, "over", [&](Ref*) { calls.push_back("b"); });
    center.postNotification("over");
    EXPECT_EQ(calls, std::vector<std::string>{"a"}) << "c was added during the post: it waits for the next";
    calls.clear();
    center.postNotification("over");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(Notifications, AnObserverMayRemoveItselfAndAllOthersOfItsTarget) {
    int calls = 0;
    center.addObserver(tA, "x", [&](Ref*) {
        ++calls;
        // Removes the observer that is running and the one for "y" with it, so the two later posts
        // find nobody.
        center.removeAllObservers(tA);
    });
    center.addObserver(tA, "y", [&](Ref*) { ++calls; });
    center.postNotification("x");
    center.postNotification("x");
    center.postNotification("y");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(center.hasObserver(tA, "y"));
}

TEST_F(Notifications, ASenderFilterOnlyPassesThatSender) {
    Payload mine, theirs;
    int calls = 0;
    center.addObserver(
        tA, "n", [&](Ref*) { ++calls; }, &mine);
    center.postNotification("n", &theirs);
    center.postNotification("n", &mine);
    EXPECT_EQ(calls, 1);
}

}  // namespace
