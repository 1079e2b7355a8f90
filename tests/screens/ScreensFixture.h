/*
 * Resets the engine's process-wide singletons around each test, so that one test's score, store or
 * clock doesn't reach the next. SetUp points file lookup at the built assets, drops the old
 * instances, fixes clock and random seed, and only then starts an empty scene. Tests move time on
 * with step or wait and read the outcome from events, logs and newBestPosts, which a log capture
 * and a notification observer fill.
 */
#pragma once

// A running scene over the generated assets, exact 1/60 s frames, an in-memory store, no host,
// and every analytics event read back from the facade's log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/GameLayerData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/base/UserDefault.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "flow/GameData.h"
#include "flow/ResInfo.h"
#include "ui/Audio.h"

class ScreensFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        const std::string assets = GAME_BINARY_DIR "/assets";
        // One generated file stands for the whole asset build; a fatal failure here keeps the test
        // body from running.
        ASSERT_TRUE(std::filesystem::exists(assets + "/img/sz.fnt")) << "build the 'assets' target";
        savedRoot = eng::FileUtils::getInstance().getAssetRoot();
        // Has to come before the sheets are loaded, as the load list names them relative to the
        // asset root.
        eng::FileUtils::getInstance().setAssetRoot(assets);
        // The sprite sheets the splash would have loaded.
        for (const ResInfo& entry : startupLoadList())
            if (entry.type == ResInfo::kSpriteSheet)
                loadResource(entry);
        eng::UserDefault::setStorePath("");
        eng::UserDefault::destroyInstance();
        GameData::destroyInstance();
        Audio::purgeInstance();
        eng::AudioEngine::useSilentBackend();
        eng::Clock::set(std::make_unique<eng::ManualClock>(1767000000.0));
        eng::random::seedAll(7);
        eng::Director::getInstance().reset();
        eng::EventDispatcher::getInstance().attachToDirector();
        GameLayerData::purgeInstance();
        eng::logging::setStderrEnabled(false);
        // rfind with position 0 is a starts-with test. A line made of the prefix and "game_start"
        // adds "game_start" to events, and the full line still goes to logs.
        eng::logging::setCapture([this](const std::string& line) {
            static const std::string prefix = "CPlatformDelegate::doEventByName: ";
            if (line.rfind(prefix, 0) == 0)
                events.push_back(line.substr(prefix.size()));
            logs.push_back(line);
        });
        eng::NotificationCenter::getInstance().addObserver(this, "new_best",
                                                           [this](eng::Ref*) { newBestPosts += 1; });
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        step();
    }

    void TearDown() override {
        // The observer and the log capture both hold this fixture, so they go first; otherwise the
        // teardown below or a later test could call into it.
        eng::NotificationCenter::getInstance().removeAllObservers(this);
        eng::logging::setCapture(nullptr);
        eng::Director::getInstance().reset();
        GameLayerData::purgeInstance();
        eng::Clock::set(std::make_unique<eng::SystemClock>());
        GameData::destroyInstance();
        Audio::purgeInstance();
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance().setAssetRoot(savedRoot);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng::Director::getInstance().mainLoop(kFrame);
    }
    // Rounds to the nearest whole frame: 0.5 s is 30 frames and 2 s is 120.
    void wait(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }

    eng::Scene* scene() { return eng::Director::getInstance().getRunningScene(); }
    eng::UserDefault& store() { return eng::UserDefault::getInstance(); }

    std::vector<std::string> events;
    std::vector<std::string> logs;
    int newBestPosts = 0;
    std::string savedRoot;
};
