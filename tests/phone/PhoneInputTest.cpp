// Touches, the back key and low memory as the app's UI thread sends them: queued, handed to the
// engine at the next frame in order, one touch at a time; floods and wrong orders leave one line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/phone/Pbuffer.h"
#include "tests/phone/PhoneFixture.h"
#include "tests/phone/PhoneLibrary.h"

namespace {

using phonetest::PhoneLibrary;
using phonetest::StderrCapture;
using Touch = PhoneLibrary::Touch;

class PhoneInputTest : public phonetest::PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        setenv("GAME_PHONE_TRACE_INPUT", "1", 1);
    }
    void TearDown() override {
        PhoneTest::TearDown();
        unsetenv("GAME_PHONE_TRACE_INPUT");
    }
    void launch() {
        library.init(PHONE_TEST_ASSETS, writable.string(), "en", "US", 1.0f);
        live = true;
        library.surfaceCreated();
        library.surfaceChanged(360, 640);
        frames(3);
    }
};

// The lines of the input trace ("PhoneHost: frame N: ...") and of the library's complaints.
struct Traced {
    int frame = 0;
    std::string what;  // "touch began 0", "back"
    float x = 0, y = 0;
};
std::vector<Traced> traceIn(const std::vector<std::string>& lines) {
    std::vector<Traced> out;
    for (const std::string& line : lines) {
        Traced t;
        char phase[16] = {};
        int id = 0;
        if (std::sscanf(line.c_str(), "PhoneHost: frame %d: touch %15s %d at (%f, %f)", &t.frame, phase, &id,
                        &t.x, &t.y) == 5) {
            t.what = std::string("touch ") + phase + " " + std::to_string(id);
            out.push_back(t);
        } else if (std::sscanf(line.c_str(), "PhoneHost: frame %d: back", &t.frame) == 1) {
            t.what = "back";
            out.push_back(t);
        }
    }
    return out;
}
std::vector<std::string> whats(const std::vector<Traced>& trace) {
    std::vector<std::string> out;
    out.reserve(trace.size());
    for (const Traced& t : trace)
        out.push_back(t.what);
    return out;
}

// A gesture from another thread while the frame thread keeps drawing: it arrives whole and in
// order, a second finger meanwhile is ignored, and what one post-then-frame sends arrives at
// exactly that frame, in engine coordinates (y up).
TEST_F(PhoneInputTest, TouchesFromAnotherThreadArriveInOrder) {
    launch();
    StderrCapture log;
    std::thread ui([this] {
        library.touch(Touch::Began, 7, 180, 600);
        for (int step = 1; step <= 200; ++step) {
            library.touch(Touch::Moved, 7, 180, 600 - float(step) * 2);
            if (step == 50)
                library.touch(Touch::Began, 8, 10, 10);  // a second finger: ignored
            if (step == 60)
                library.touch(Touch::Ended, 8, 10, 10);
            std::this_thread::yield();
        }
        library.touch(Touch::Ended, 7, 180, 100);
        library.backPressed();
    });
    for (int i = 0; i < 200; ++i)
        frames(1);
    ui.join();
    frames(1);
    std::vector<Traced> trace = traceIn(log.lines());
    ASSERT_GE(trace.size(), 3u) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(trace.front().what, "touch began 7");
    EXPECT_EQ(trace[trace.size() - 2].what, "touch ended 7");
    EXPECT_EQ(trace.back().what, "back");
    for (size_t i = 1; i + 2 < trace.size(); ++i) {
        EXPECT_EQ(trace[i].what, "touch moved 7");
        EXPECT_GT(trace[i].y, trace[i - 1].y) << "moves out of order at " << i;  // up the screen
        EXPECT_GE(trace[i].frame, trace[i - 1].frame);
    }
    EXPECT_FLOAT_EQ(trace.front().x, trace[trace.size() - 2].x);

    // Posted from a thread that is gone before the frame: all of it at that one frame.
    std::thread([this] {
        library.touch(Touch::Began, 3, 100, 100);
        library.touch(Touch::Cancelled, 3, 100, 100);
        library.touch(Touch::Began, 4, 200, 200);
        library.touch(Touch::Ended, 4, 200, 200);
    }).join();
    StderrCapture next;
    frames(1);
    trace = traceIn(next.lines());
    EXPECT_EQ(whats(trace), (std::vector<std::string>{"touch began 3", "touch cancelled 3", "touch began 4",
                                                      "touch ended 4"}));
    for (const Traced& t : trace)
        EXPECT_EQ(t.frame, trace.front().frame);
}

// Thousands of events before one frame: the queue keeps its cap, says so once, and the frame
// after the flood takes the next gesture as usual.
TEST_F(PhoneInputTest, AStormIsCapped) {
    launch();
    StderrCapture log;
    std::thread([this] {
        for (int i = 0; i < 5000; ++i) {
            library.touch(Touch::Began, 1, 50, 50);
            library.touch(Touch::Ended, 1, 50, 50);
        }
    }).join();
    frames(1);
    std::vector<std::string> lines = log.lines();
    EXPECT_EQ(traceIn(lines).size(), 256u);
    size_t complaints = 0;
    for (const std::string& line : lines)
        complaints += line == "PhoneHost: more than 256 input events wait for a frame; dropping the rest";
    EXPECT_EQ(complaints, 1u) << ::testing::PrintToString(lines);

    StderrCapture after;
    library.touch(Touch::Began, 2, 60, 60);
    library.touch(Touch::Ended, 2, 60, 60);
    frames(1);
    EXPECT_EQ(whats(traceIn(after.lines())), (std::vector<std::string>{"touch began 2", "touch ended 2"}));
}

// Input before init and before launch, and ends and moves that never began: one line each kind.
// Low memory drops what can be rebuilt and says so.
TEST_F(PhoneInputTest, WrongOrdersLeaveOneLineEach) {
    StderrCapture log;
    for (int i = 0; i < 3; ++i) {
        library.touch(Touch::Began, 0, 1, 1);
        library.backPressed();
    }
    library.init(PHONE_TEST_ASSETS, writable.string(), "en", "US", 1.0f);
    live = true;
    library.surfaceCreated();
    library.touch(Touch::Ended, 0, 1, 1);
    library.surfaceChanged(360, 640);
    frames(2);
    for (int i = 0; i < 3; ++i) {
        library.touch(Touch::Ended, 5, 1, 1);
        library.touch(Touch::Moved, 6, 1, 1);
        library.touch(Touch::Cancelled, 7, 1, 1);
    }
    library.lowMemory();
    frames(2);
    std::vector<std::string> complaints;
    for (const std::string& line : log.lines())
        if (line.rfind("PhoneHost: ", 0) == 0 && line.rfind("PhoneHost: frame", 0) != 0)
            complaints.push_back(line);
    ASSERT_EQ(complaints.size(), 3u) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(complaints[0], "PhoneHost: input before the application runs; ignored");
    EXPECT_EQ(complaints[1], "PhoneHost: a touch moved or ended that never began; ignored");
    EXPECT_EQ(complaints[2].rfind("PhoneHost: low memory; dropped ", 0), 0u) << complaints[2];
    EXPECT_EQ(traceIn(log.lines()).size(), 0u);
}

// With the hand-written data only (no pictures, as in the cross build), the back key still opens
// the quit question and closes it again, twice over: a missing picture never ends the game.
TEST_F(PhoneInputTest, BackOpensAndClosesTheQuitQuestionWithoutPictures) {
    library.init(PHONE_TEST_DATA_ONLY_ASSETS, writable.string(), "en", "US", 1.0f);
    live = true;
    library.surfaceCreated();
    library.surfaceChanged(360, 640);
    {
        // Until the splash has loaded everything and hands over to the game scene.
        StderrCapture splash;
        bool loaded = false;
        for (int frame = 0; frame < 600 && !loaded; ++frame) {
            frames(1);
            for (const std::string& line : splash.lines())
                loaded = loaded || line.rfind("SplashLayer::PlayedTimes", 0) == 0;
        }
        ASSERT_TRUE(loaded) << ::testing::PrintToString(splash.lines());
        frames(5);
    }
    StderrCapture log;
    for (int press = 0; press < 4; ++press) {
        library.backPressed();
        frames(2);
    }
    const std::vector<std::string> lines = log.lines();
    size_t closed = 0, plainDims = 0;
    for (const std::string& line : lines) {
        closed += line == "CPlatformDelegate::doEventByName: quit_ignore";
        plainDims +=
            line.find("no sprite frame \"mask.9.png\"; a plain dim layer stands in") != std::string::npos;
        EXPECT_EQ(line.find("asked to end"), std::string::npos) << line;
    }
    EXPECT_EQ(closed, 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(plainDims, 2u) << "one line each time the question opens";
}

// The app's two threads at once: the UI thread posts gestures, back presses and low-memory
// warnings while the frame thread draws, goes to the background and back and gets a new GL
// context (its textures decode on threads of their own). Whatever the interleaving, each
// gesture arrives in order and none after its end, nothing is refused or dropped, and the build
// under ThreadSanitizer (the tsan preset) or AddressSanitizer finds nothing to report.
TEST_F(PhoneInputTest, TheUiThreadPostsThroughPausesAndLostContexts) {
    phonetest::Pbuffer gl(360, 640);
    launch();
    StderrCapture log;
    std::atomic<int> framesDone{0};
    std::atomic<bool> stop{false};
    int backs = 0, lowMemories = 0, gestures = 0;
    std::thread ui([&] {
        // At most a few gestures between two frames, so the queue stays below its cap.
        constexpr int kGesturesPerFrame = 8;
        int seen = -1, sinceFrame = 0;
        for (int id = 100; !stop; ++id) {
            if (framesDone != seen) {
                seen = framesDone;
                sinceFrame = 0;
            }
            if (sinceFrame++ == kGesturesPerFrame) {
                while (framesDone == seen && !stop)
                    std::this_thread::yield();
                --id;
                continue;
            }
            // Down the left edge, where no button of the game lies.
            library.touch(Touch::Began, id, 4, 600);
            for (int step = 1; step <= 8; ++step)
                library.touch(Touch::Moved, id, 4, 600 - float(step) * 20);
            library.touch(id % 5 ? Touch::Ended : Touch::Cancelled, id, 4, 420);
            ++gestures;
            if (id % 7 == 0) {  // a pair, so that a quit dialog that opens closes again
                library.backPressed();
                library.backPressed();
                backs += 2;
            }
            if (id % 11 == 0) {
                library.lowMemory();
                ++lowMemories;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    auto drawFrames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            frames(1);
            ++framesDone;
        }
    };
    for (int cycle = 0; cycle < 4; ++cycle) {
        drawFrames(15);
        library.pause();
        drawFrames(5);
        library.resume();
        library.surfaceCreated();  // the context was lost in the background
        library.surfaceChanged(360, 640);
        drawFrames(15);
    }
    stop = true;
    ui.join();
    frames(1);

    const std::vector<std::string> lines = log.lines();
    const std::vector<Traced> trace = traceIn(lines);
    // Gestures in the order posted; in each, began, moves up the screen, then its end. A gesture
    // may lose its start or end to the background, where touches are only followed.
    int complete = 0, tracedBacks = 0, gesture = -1, lastFrame = 0;
    bool began = false, ended = false;
    float lastY = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        const Traced& t = trace[i];
        EXPECT_GE(t.frame, lastFrame) << "at " << i;
        lastFrame = t.frame;
        if (t.what == "back") {
            ++tracedBacks;
            continue;
        }
        char phase[16] = {};
        int id = 0;
        ASSERT_EQ(std::sscanf(t.what.c_str(), "touch %15s %d", phase, &id), 2) << t.what;
        const std::string what = phase;
        if (id != gesture) {
            EXPECT_GT(id, gesture) << "gestures out of order at " << i;
            gesture = id;
            began = what == "began";
            ended = false;
        } else {
            EXPECT_FALSE(ended) << t.what << " after its end, at " << i;
            EXPECT_NE(what, "began") << "at " << i;
            EXPECT_GT(t.y, lastY) << "moves out of order at " << i;
        }
        if (what == "ended" || what == "cancelled") {
            ended = true;
            complete += began;
        }
        lastY = t.y;
    }
    // Most arrive whole: only those around a pause lose a part.
    EXPECT_GT(complete * 2, gestures) << complete << " whole gestures of " << gestures;
    EXPECT_GT(tracedBacks, 0);
    EXPECT_LE(tracedBacks, backs);
    int lowMemoryLines = 0;
    for (const std::string& line : lines) {
        lowMemoryLines += line.rfind("PhoneHost: low memory; dropped ", 0) == 0;
        EXPECT_EQ(line.find("ignored"), std::string::npos) << line;
        EXPECT_EQ(line.find("dropping"), std::string::npos) << line;
        EXPECT_EQ(line.find("asked to end"), std::string::npos) << line;
    }
    EXPECT_GT(lowMemoryLines, 0);
    EXPECT_LE(lowMemoryLines, lowMemories);
}

}  // namespace
