/*
 * Checks skeleton animations from the file to the screen. The parser has to accept the sample and
 * refuse broken input with a reason; the data object has to give the right pose for a frame; and
 * the armature has to play movements, report events and draw. The fixture loads the sample into
 * the shared cache, and the tests look it up there or create armatures from it. Bones and their
 * poses are addressed by index: 0 body, 1 arm, 2 hand, 3 star. Playback tests advance the scene
 * frame by frame, so the timings they expect are exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureDataCache.h"
#include "tests/effects/EffectsFixture.h"
#include "tests/support/GoldenImage.h"

using namespace eng;

namespace {

// waver.ExportJson: a body with an arm (no picture) holding a hand, and a star; "Animation1"
// (40 frames, once) swings the arm to -90 degrees at frame 20 and back, pops the star up until
// frame 10, holds it until 30 and then shows the hand picture on it; events "wave" at 20 and
// "end" at 39. "Loop" (10 frames, looping) slides the body, event "half" at 5.
class ArmatureTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The cache is shared by all tests in the process. Emptying it first makes sure that the
        // data really comes from the load on the next line.
        ArmatureDataCache::getInstance().removeAll();
        ASSERT_TRUE(ArmatureDataCache::getInstance().addArmatureFileInfo("waver.ExportJson"));
    }
    void TearDown() override {
        // Emptied while the base fixture is still set up, in the reverse order of SetUp().
        ArmatureDataCache::getInstance().removeAll();
        EffectsTest::TearDown();
    }

    // Plays `movement` in the scene for `count` frames and lists what it reported, with the
    // frame (1 = the first update) it reported it in.
    std::vector<std::string> playAndRecord(const std::string& movement, int count, int duration = -1) {
        Armature* armature = Armature::create("waver");
        EXPECT_NE(armature, nullptr);
        std::vector<std::string> seen;
        // Both callbacks read this variable by reference. It is still 0 during play(), so the
        // start is noted as frame 0.
        int frame = 0;
        armature->setFrameEventCallback([&](Armature*, const std::string& event, int at) {
            seen.push_back(std::to_string(frame) + " " + event + "@" + std::to_string(at));
        });
        armature->setMovementEventCallback([&](Armature*, MovementEventType type, const std::string& name) {
            const char* kind = type == MovementEventType::START      ? "start"
                               : type == MovementEventType::COMPLETE ? "complete"
                                                                     : "loop";
            seen.push_back(std::to_string(frame) + " " + kind + " " + name);
        });
        // play() comes before the armature joins the scene, so the start is reported before the
        // first update.
        armature->play(movement, duration);
        scene->addChild(armature);
        // Counts in the shared variable itself, so a report made during an update carries that
        // update's number.
        for (frame = 1; frame <= count; ++frame) {
            frames(1);
        }
        // The callbacks refer to locals of this function, so the armature must not go on playing
        // after it returns.
        armature->removeFromParent();
        return seen;
    }
};

TEST_F(ArmatureTest, ReadsBonesMovementsAndEvents) {
    auto data = ArmatureDataCache::getInstance().getArmatureData("waver");
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->frameRate, 60);
    ASSERT_EQ(data->bones.size(), 4u);
    EXPECT_EQ(data->bones[2].name, "hand");
    // Parents are given as indices into the same list: the hand hangs on the arm, the arm on the
    // body, and -1 marks a bone without a parent.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->bones[1].parent, 0);
    EXPECT_EQ(data->bones[3].parent, -1);
    const MovementData* animation = data->movement("Animation1");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration, 40);
    EXPECT_FALSE(animation->loop);
    // The arm has a keyframe at the start, at the far end of the swing and at the return. A bone
    // that does not move has an empty track.
    EXPECT_EQ(animation->tracks[1].size(), 3u);
    EXPECT_TRUE(animation->tracks[0].empty());
    ASSERT_EQ(animation->events.size(), 2u);
    EXPECT_EQ(animation->events[1].name, "end");
    EXPECT_TRUE(data->movement("Loop")->loop);
    EXPECT_EQ(data->movement("Nope"), nullptr);
    EXPECT_TRUE(SpriteFrameCache::getInstance().hasSpriteFrame("arm/star.png")) << "its atlas was loaded";
}

TEST_F(ArmatureTest, RejectsMalformedFilesSayingWhy) {
    // A valid bone shared by the cases, so that each file fails for the one thing it is about.
    const std::string bone = R"({"name":"a","parent":"","display":""})";
    struct Case {
        std::string json;
        const char* why;
    };
    // Each text is paired with a part of the message it must cause. Two bones that name each other
    // as parent are a circle, and two keyframes at frame 3 show that equal frames are refused like
    // descending ones. A rate of 1e40 fits no float, while 1e9 does and is refused by a limit,
    // hence the two different messages.
    for (
        const Case& c : std::vector<Case>{
            {"{", "bad JSON"},
            {R"({"name":"x"})", "no armature bones"},
            {R"({"name":"x","armature":{"bones":[{"name":"a","parent":"b"}]}})", "unknown parent"},
            {R"({"name":"x","armature":{"bones":[{"name":"a","parent":"b"},{"name":"b","parent":"a"}]}})",
             "its own ancestor"},
            {R"({"name":"x","armature":{"bones":[)" + bone + R"(]},"movements":[{"name":"m","duration":0}]})",
             "no positive duration"},
            {R"({"name":"x","armature":{"bones":[)" + bone +
                 R"(]},"movements":[{"name":"m","duration":5,"tracks":{"q":[]}}]})",
             "unknown bone"},
            {R"({"name":"x","armature":{"bones":[)" + bone +
                 R"(]},"movements":[{"name":"m","duration":5,"tracks":{"a":[{"frame":3},{"frame":3}]}}]})",
             "ascending"},
            // Numbers no int or float holds (UB to convert), and rates that would loop for ever.
            {R"({"name":"x","frameRate":1e40,"armature":{"bones":[)" + bone + R"(]}})",
             "\"frameRate\" 1e+40"},
            {R"({"name":"x","frameRate":1e9,"armature":{"bones":[)" + bone + R"(]}})", "frameRate 1e+09"},
            {R"({"name":"x","armature":{"bones":[{"name":"a","x":-1e39}]}})", "\"x\" -1e+39 is out of range"},
            {R"({"name":"x","armature":{"bones":[)" + bone +
                 R"(]},"movements":[{"name":"m","duration":1e40}]})",
             "\"duration\" 1e+40 is beyond"},
            {R"({"name":"x","armature":{"bones":[)" + bone +
                 R"(]},"movements":[{"name":"m","duration":5,"tracks":{"a":[{"frame":1e10}]}}]})",
             "\"frame\" 1e+10 is beyond"},
            {R"({"name":"x","armature":{"bones":[)" + bone +
                 R"(]},"movements":[{"name":"m","duration":5,"tracks":{"a":[{"frame":0,"rotation":1e300}]}}]})",
             "\"rotation\" 1e+300"},
            {R"({"name":"x","armature":{"bones":[)" + bone +
                 R"(]},"movements":[{"name":"m","duration":5,"events":[{"frame":-3e9,"name":"end"}]}]})",
             "\"frame\" -3e+09 is beyond"},
        }) {
        // Fresh for each case, so neither data nor a message from the previous file can carry
        // over.
        ArmatureData data;
        std::string error;
        EXPECT_FALSE(ArmatureData::parse(c.json, data, &error)) << c.json;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    std::vector<std::string> lines;
    logging::setCapture([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(ArmatureDataCache::getInstance().addArmatureFileInfo("none.ExportJson"));
    EXPECT_EQ(Armature::create("none"), nullptr);
    EXPECT_EQ(Armature::create("none"), nullptr);
    // Ends the capture before the checks, because the callback writes to a local vector.
    logging::setCapture({});
    // Three calls fail but two lines are expected, so not each failure may add a line.
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(ArmatureTest, KeyframesInterpolateOrHoldAndSwitchPictures) {
    auto data = ArmatureDataCache::getInstance().getArmatureData("waver");
    const MovementData& m = *data->movement("Animation1");
    struct Case {
        float frame;
        float armRotation;
        float starScale, starRotation, starOpacity;
        const char* starDisplay;
    };
    // At frame 5 the arm has done a quarter of its way to -90, which is -22.5, and the star is
    // halfway to frame 10: scale 1.0 between 0.5 and 1.5, opacity 127.5 of 255. At frame 25 the
    // arm is a quarter of the way back: -90 + 22.5 = -67.5.
    for (const Case& c : std::vector<Case>{
             {0, 0, 0.5f, 0, 0, "arm/star.png"},
             {5, -22.5f, 1.0f, 22.5f, 127.5f, "arm/star.png"},
             {10, -45, 1.5f, 45, 255, "arm/star.png"},
             {25, -67.5f, 1.5f, 45, 255, "arm/star.png"},  // "tween": false holds frame 10 until 30
             {30, -45, 1, 0, 128, "arm/hand.png"},
             {40, 0, 1, 0, 128, "arm/hand.png"},
             {55, 0, 1, 0, 128, "arm/hand.png"},  // past the end: the last keyframe holds
         }) {
        // The pose is worked out from the data alone, without an armature or a scene, and comes
        // back in the order of the bones.
        std::vector<BoneState> states = data->poseAt(m, c.frame);
        EXPECT_FLOAT_EQ(states[1].pose.rotation, c.armRotation) << c.frame;
        EXPECT_FLOAT_EQ(states[3].pose.scaleX, c.starScale) << c.frame;
        EXPECT_FLOAT_EQ(states[3].pose.rotation, c.starRotation) << c.frame;
        EXPECT_FLOAT_EQ(states[3].pose.opacity, c.starOpacity) << c.frame;
        EXPECT_EQ(states[3].display, c.starDisplay) << c.frame;
        // The body has no track: the set-up pose throughout.
        EXPECT_FLOAT_EQ(states[0].pose.x, 0);
        EXPECT_EQ(states[0].display, "arm/body.png");
    }
}

TEST_F(ArmatureTest, ContentIsTheSetUpPoseAndBonesFollowTheirParents) {
    Armature* armature = Armature::create("waver");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getContentSize(), Size(40, 54));
    EXPECT_EQ(armature->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // The hand sits 24 right of and 10 above the body's centre, which is (10, 16) in node space.
    EXPECT_TRUE(armature->getBoneTransform(2).apply(Vec2::ZERO).fuzzyEquals(Vec2(34, 26), 1e-4f));
    armature->play("Animation1");
    // Jumps straight to the keyframe where the arm stands at -90. The hand was 14 to the right of
    // the joint at (20, 26), so after the turn it is 14 above it, at (20, 40).
    armature->gotoFrame(20);
    // The arm turned 90 degrees anticlockwise: the hand is now straight above the arm's joint.
    EXPECT_TRUE(armature->getBoneTransform(2).apply(Vec2::ZERO).fuzzyEquals(Vec2(20, 40), 1e-4f));
}

TEST_F(ArmatureTest, FrameEventsArriveOnTheFramesThatPassThem) {
    // An event is reported by the update that goes past its frame, not the one that lands on it:
    // update 20 reaches frame 20, and "wave" comes with update 21. "end" at 39 comes with update
    // 40, ahead of the completion in the same update.
    std::vector<std::string> expected = {
        "0 start Animation1",
        "21 wave@20",
        "40 end@39",
        "40 complete Animation1",
    };
    EXPECT_EQ(playAndRecord("Animation1", 50), expected);
}

TEST_F(ArmatureTest, AStretchedMovementDeliversItsEventsLater) {
    // Forty frames spread over 80 updates advance by half a frame each. Update 40 lands on frame
    // 20 and update 41 passes it at 20.5; update 78 lands on 39 and update 79 passes it. Events
    // still report their original frame numbers.
    std::vector<std::string> expected = {
        "0 start Animation1",
        "41 wave@20",
        "79 end@39",
        "80 complete Animation1",
    };
    EXPECT_EQ(playAndRecord("Animation1", 90, 80), expected);
}

TEST_F(ArmatureTest, ALoopingMovementRepeatsItsEvents) {
    // The event at 5 comes back every ten updates, at 6, 16 and 26. The end of each round is
    // reported as a loop and never as complete.
    std::vector<std::string> expected = {
        "0 start Loop", "6 half@5", "10 loop Loop", "16 half@5", "20 loop Loop", "26 half@5", "30 loop Loop",
    };
    EXPECT_EQ(playAndRecord("Loop", 30), expected);
}

// The game's own pattern: the "end" event removes the armature, which releases it.
TEST_F(ArmatureTest, TheEndEventMayRemoveTheArmature) {
    Armature* armature = Armature::create("waver");
    ASSERT_NE(armature, nullptr);
    int events = 0;
    armature->setFrameEventCallback([&events](Armature* self, const std::string& event, int) {
        ++events;
        if (event == "end") {
            // Runs inside the armature's own update, with the scene's reference the one being
            // given up. The update has to cope with its object being removed halfway through.
            self->removeFromParent();
        }
    });
    armature->play("Animation1");
    scene->addChild(armature);
    // Goes well past the 40 frames of the movement, so anything still reported after the removal
    // would raise the count above "wave" and "end".
    frames(60);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(events, 2);
}

TEST_F(ArmatureTest, AnUnknownMovementIsLoggedOnceAndChangesNothing) {
    Armature* armature = Armature::create("waver");
    ASSERT_NE(armature, nullptr);
    std::vector<std::string> lines;
    logging::setCapture([&lines](const std::string& line) { lines.push_back(line); });
    armature->play("Dance");
    armature->play("Dance");
    logging::setCapture({});
    // Nothing was playing before, and a name that is not found must not start anything.
    EXPECT_FALSE(armature->isPlaying());
    // The second call with the same name stays silent, so a movement asked for again and again
    // does not fill the log.
    EXPECT_EQ(lines.size(), 1u);
}

// Two armatures: one 20 frames into "Animation1" (arm up, star popped), one at frame 35 (the
// star bone shows the hand picture at half opacity).
TEST_F(ArmatureTest, ArmatureAtAFixedFrame) {
    Armature* first = Armature::create("waver");
    ASSERT_NE(first, nullptr);
    first->setPosition(30, 40);
    first->play("Animation1");
    scene->addChild(first);
    // Only the first armature is in the scene yet, so these updates move it alone to frame 20.
    frames(20);
    EXPECT_FLOAT_EQ(first->getCurrentFrame(), 20);
    Armature* second = Armature::create("waver");
    ASSERT_NE(second, nullptr);
    second->setPosition(80, 40);
    second->play("Animation1");
    // Set by a jump and added after the last update, so the second armature is drawn at exactly
    // frame 35.
    second->gotoFrame(35);
    scene->addChild(second);
    Image image = gametest::renderToImage(*scene, 112, 80);
    EXPECT_TRUE(gametest::matchesGolden(image, "effects/golden/armature.png"));
    // The bones of both armatures have to go out in a single draw call, which a picture from a
    // second texture would break up.
    EXPECT_EQ(gametest::goldenRenderer().getLastFrameStats().drawCalls, 1u) << "bones share one atlas";
}

}  // namespace
