/*
 * Gives board tests a repeatable world: SetUp resets the shared singletons, installs a manual
 * clock and fixed seeds, hooks the recorders and starts a scene. A test then builds a board with
 * boardWith(), acts on it with drag() or a notification, and moves time on with step(), since
 * frames run only when asked for. What happened is read from the recorded vectors, or from
 * played() for what reached the audio backend. The callbacks hold a pointer to the fixture, so
 * TearDown unhooks them before it resets anything else.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardLinks.h"
#include "board/CellTypeMgr.h"
#include "board/GameBoard.h"
#include "board/GameLayerData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/base/UserDefault.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "flow/GameData.h"
#include "testsupport/RecordingAudioBackend.h"
#include "ui/Audio.h"

// A running scene, exact 1/60 s frames, an in-memory settings store, a clock that moves with
// the frames, fixed seeds, and a record of every sound, event, log line and notification.
class BoardFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr double kEpoch = 1766000000.0;

    void SetUp() override {
        // The path comes before destroyInstance(), so the next store is created with it already
        // set.
        eng::UserDefault::setStorePath("");
        eng::UserDefault::destroyInstance();
        GameData::destroyInstance();
        Audio::purgeInstance();
        eng::AudioEngine::useSilentBackend();
        // step() advances whatever clock is installed, so the manual one has to be in place before
        // the first frame at the end of SetUp.
        eng::Clock::set(std::make_unique<eng::ManualClock>(kEpoch));
        eng::random::seedAll(1234);
        director().reset();
        eng::EventDispatcher::getInstance().attachToDirector();
        GameLayerData::purgeInstance();
        CellTypeMgr::getInstance()->clear();
        // One group at one weight in one level: the choice of group has a single candidate.
        CellTypeMgr::getInstance()->initWithData(
            R"({"id_groups": [[1, 2, 3]], "levels": [{"min": 0, "max": -1, "group_weights": [1]}]})");
        board::player::setCurScoreNum(0);
        // Sorts the board's reports by kind; a report of another kind is dropped.
        board::links::setRecorder([this](const std::string& kind, const std::string& what) {
            if (kind == "sound")
                sounds.push_back(what);
            else if (kind == "event")
                events.push_back(what);
        });
        eng::logging::setStderrEnabled(false);
        eng::logging::setCapture([this](const std::string& line) { logs.push_back(line); });
        for (const char* name : {"cells_down", "score", "over", "tutorial_next_step", "start_loadAds",
                                 "toturial_finish", "tutorial_start"}) {
            // The fixture is the observer for every name, so one removeAllObservers(this) takes
            // them all off. The captured name points to a string literal, which lives as long as
            // the program.
            eng::NotificationCenter::getInstance().addObserver(this, name, [this, name](eng::Ref* object) {
                posts.push_back({name, frame()});
                if (std::string(name) == "score") {
                    // Relies on every "score" notification carrying an IntBox; the cast checks
                    // nothing.
                    int points = static_cast<IntBox*>(object)->getValue();
                    scores.push_back(points);
                    // What the top bar does with the points.
                    board::player::setCurScoreNum(board::player::getCurScoreNum() + points);
                }
            });
        }
        director().runWithScene(eng::Scene::create());
        // One frame runs here, so tests start with the scene already through a pass of the main
        // loop.
        step();
    }

    void TearDown() override {
        eng::NotificationCenter::getInstance().removeAllObservers(this);
        board::links::setRecorder(nullptr);
        eng::logging::setCapture(nullptr);
        director().reset();
        GameLayerData::purgeInstance();
        eng::Clock::set(std::make_unique<eng::SystemClock>());
        GameData::destroyInstance();
        Audio::purgeInstance();
        eng::UserDefault::destroyInstance();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }
    static uint64_t frame() { return director().getTotalFrames(); }
    // The clock moves before the main loop, so code that reads the time during a frame sees that
    // frame's time. 60 steps make one second.
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Clock::get().advance(kFrame);
            director().mainLoop(kFrame);
        }
    }
    static eng::UserDefault& store() { return eng::UserDefault::getInstance(); }
    static GameLayerData* data() { return GameLayerData::getInstance(); }
    static GameData* player() { return GameData::getInstance(); }
    // What reached the sound player.
    static std::vector<std::string> played() {
        // "playEffect " is 11 characters long, and the file name runs from there to the next
        // space: "playEffect audio/click.mp3 loop=0 ..." gives "audio/click.mp3". Without a
        // recorder the list is empty.
        std::vector<std::string> files;
        if (auto* recorder = eng::AudioEngine::getInstance().getRecorder())
            for (const std::string& call : recorder->describedCalls())
                if (call.rfind("playEffect ", 0) == 0)
                    files.push_back(call.substr(11, call.find(' ', 11) - 11));
        return files;
    }

    // Width fills the first and fourth fields, row the fifth and the last. The end column is
    // exclusive: width 3 with head 5 covers columns 5 to 7 and stores 8.
    static CellParam block(int width, int colour, int row, int head, int specific = SPECIFIC_NORMAL) {
        return CellParam{width, colour, specific, width, row, head, head + width, row};
    }

    // A board restored from a saved game (the tutorial done), in the running scene.
    GameBoard* boardWith(const std::vector<CellParam>& blocks, const std::vector<CellParam>& preview = {},
                         int score = 1) {
        // The order matters: fresh data, then the tutorial flag, then the saved text, which is
        // written to the store and read back by loadGameInfo(). The board is created only after
        // that, from the loaded data.
        GameLayerData::purgeInstance();
        data()->setIsToturialGuided(true);
        store().setStringForKey("gameInfo", GameLayerData::formatGameInfo(score, blocks, preview, false));
        data()->loadGameInfo();
        GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
        board->setPosition(48, 250);
        director().getRunningScene()->addChild(board);
        data()->setGameBoard(board);
        return board;
    }

    // Drags the block whose centre is at board place (row, col) by dx pixels and lets go.
    static void drag(GameBoard* board, int row, float col, float dx) {
        // A place is 78 pixels wide and 39 is half of it: row 1, column 2 gives (195, 117). The
        // column is a float because a block of even width is centred between two places: width 2
        // at head 4 is held at column 4.5.
        eng::Vec2 start = board->convertToWorldSpace(eng::Vec2(col * 78 + 39, row * 78 + 39));
        auto& input = eng::EventDispatcher::getInstance();
        // The touch begins, moves and ends without a frame in between; call step() afterwards to
        // let the board animate the result.
        input.touchBegan(0, start);
        input.touchMoved(0, start + eng::Vec2(dx, 0));
        input.touchEnded(0, start + eng::Vec2(dx, 0));
    }

    static std::vector<CellParam> params(GameBoard* board) {
        std::vector<CellParam> out;
        for (Cell* cell : board->cellList())
            out.push_back(cell->getCellParam());
        return out;
    }

    int countPosts(const std::string& name) const {
        int n = 0;
        for (const auto& p : posts)
            n += p.first == name;
        return n;
    }
    // Occurrences count from 0, so 1 asks for the second post. The count goes down only on a
    // matching name, because && skips the decrement otherwise. The result is 0 when there is no
    // such post.
    uint64_t postFrame(const std::string& name, int occurrence = 0) const {
        for (const auto& p : posts)
            if (p.first == name && occurrence-- == 0)
                return p.second;
        return 0;
    }

    // What the board reported through its links, as opposed to played(), which reads the audio
    // backend.
    std::vector<std::string> sounds;
    std::vector<std::string> events;
    std::vector<std::string> logs;
    std::vector<int> scores;
    std::vector<std::pair<std::string, uint64_t>> posts;
};
