/*
 * Gives bridge tests a clean process state and a clock they control. SetUp builds the store,
 * director, fake host and log capture in that order, and TearDown takes them apart so that nothing
 * still points into a finished test. Tests register answers on host, move time with step() and
 * read log lines through countLogs(). A derived fixture that overrides SetUp or TearDown must call
 * these versions too.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "engine/jni/JavaCalls.h"
#include "engine/nodes/Scene.h"
#include "platform/AdManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "platform/DeviceCountry.h"
#include "platform/GDPRSdk.h"
#include "platform/GameCenterPlatform.h"
#include "platform/HostCallbacks.h"
#include "testsupport/FakeHost.h"

// A fresh settings store, a fake host with no methods, captured log lines and exact 1/60 s frames.
// The bridges are process-wide singletons: their slots are emptied around every test.
class BridgeFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bridge-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The process id keeps parallel runs apart and the test name keeps tests apart. A
        // parameterised test's name contains a slash, so the path can be two levels deep, which
        // create_directories handles.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The old store goes before the path changes, so the next getInstance() opens the new
        // file.
        eng::UserDefault::destroyInstance();
        eng::UserDefault::setStorePath((dir / "settings.db").string());
        eng::Director::getInstance().reset();
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        step();  // the scene takes over and the frames run
        host = std::make_shared<eng::jni::FakeHost>();
        eng::jni::setBackend(host);
        eng::logging::setCapture([this](const std::string& line) { logs.push_back(line); });
        emptySlots();
    }

    void TearDown() override {
        // The capture function writes into this fixture's logs, so it must be gone before the
        // fixture is.
        eng::logging::setCapture(nullptr);
        // Slots may still hold functions that refer to local variables of the finished test body.
        // They are dropped here without being run.
        emptySlots();
        eng::jni::setBackend(nullptr);
        eng::Director::getInstance().reset();
        // The store is closed before its directory is deleted.
        eng::UserDefault::destroyInstance();
        std::filesystem::remove_all(dir);
    }

    static void emptySlots() {
        AdManager* ads = AdManager::getInstance();
        ads->init();
        ads->isShowBannerAd = false;
        ads->initCompletedCallback = nullptr;
        ads->bannerClickedCallback = nullptr;
        ads->fullAdVideoClosedCallback = nullptr;
        ads->bannerLoadedCallback = nullptr;
        CAdsDelegate* delegate = CAdsDelegate::getInstance();
        delegate->cleanRewardedCallbacks();
        delegate->rewardAdsStateCallback = nullptr;
        delegate->adsClickedCallback = nullptr;
        CPlatformDelegate::getInstance()->setFullAdClosedCallback(nullptr);
        GDPRSdk::gdprShowedCallback = nullptr;
        GDPRManager::managerGdprShowedCallback = nullptr;
        GameCenterPlatform::getInstance()->connectedCallback = nullptr;
        setCurrentCountryOverride("");
    }

    // Time passes only through this call: 60 frames make one second.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng::Director::getInstance().mainLoop(kFrame);
    }

    // Counts the lines that contain the text, so a line holding it twice counts once and a short
    // text also matches inside longer messages.
    size_t countLogs(const std::string& text) const {
        return static_cast<size_t>(std::count_if(logs.begin(), logs.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    std::filesystem::path dir;
    std::shared_ptr<eng::jni::FakeHost> host;
    std::vector<std::string> logs;
};
