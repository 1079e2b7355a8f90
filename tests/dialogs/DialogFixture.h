/*
 * Gives dialog tests a complete running game without a device, and puts the shared state back
 * afterwards. Setup passes through start, which first undoes an earlier start, so a test may call
 * it again with other host answers. Tests then open a dialog, tap its nodes and step frames; a tap
 * goes into the input queue and is dispatched by the frame that follows. Results are read from the
 * fake host's calls, its events, the recorded sounds, the captured log lines and the restart
 * count. Most of the state lives in singletons, so the order of setup and teardown matters.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
#include "engine/base/UserDefault.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/jni/HostConfig.h"
#include "engine/jni/JavaCalls.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "flow/GameData.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GDPRSdk.h"
#include "platform/JavaClassPaths.h"
#include "testsupport/FakeHost.h"
#include "testsupport/FakeHostServices.h"
#include "testsupport/RecordingAudioBackend.h"
#include "ui/Audio.h"
#include "ui/CStrinCfg.h"
#include "ui/MultiLanguageManager.h"
#include "ui/RateDataMgr.h"
#include "ui/RestartFlow.h"

// The game's real assets and strings, a 720 x 1280 window, a fresh settings store, the fake
// host's simulated services (events recorded), the silent sound player, a manual clock and exact
// 1/60 s frames with touches delivered through the input queue as on the desktop.
class DialogFixture : public ::testing::Test {
protected:
    // The same length moves the clock and the main loop, so 60 steps are one second for both.
    static constexpr float kFrame = 1.0f / 60;
    // Thursday 2026-03-05 12:00 UTC: day of the year 63.
    static constexpr double kStartTime = 1772712000.0;

    void SetUp() override { start(""); }

    // Starts over with the fake host answering from `hostConfig`.
    void start(const std::string& hostConfig) {
        // Does nothing on the first start of a test; on a second one it removes the earlier host,
        // scene and store.
        tearDownState();
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("dialogs-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string assets = GAME_BINARY_DIR "/assets";
        ASSERT_TRUE(std::filesystem::exists(assets + "/img/common_ui.plist"))
            << "the asset tree is built by the 'assets' target into " << assets;
        // Kept so that teardown can put the asset root back.
        savedRoot = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(assets);
        view().setFrameSize(eng::Size(720, 1280));
        view().setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::EXACT_FIT);
        eng::Clock::set(std::make_unique<eng::ManualClock>(kStartTime));
        // The old instance goes before the path changes, so the next one opens the new file in
        // this test's folder.
        eng::UserDefault::destroyInstance();
        eng::UserDefault::setStorePath((dir / "settings.db").string());
        eng::AudioEngine::useSilentBackend();
        Audio::purgeInstance();
        for (const char* atlas : {"img/common_ui.plist", "img/new_ui.plist", "plist/setting_ui.plist",
                                  "plist/setting_lan.plist"}) {
            ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas)) << atlas;
        }
        MultiLanguageManager::getInstance()->init("db/language_support.json");

        eng::EventDispatcher::getInstance().removeAllEventListeners();
        eng::EventDispatcher::getInstance().dropActiveTouch();
        eng::InputQueue::getInstance().clear();
        director().reset();
        eng::EventDispatcher::getInstance().attachToDirector();
        // Without this pump the events pushed by send would stay in the queue and no tap would
        // reach a dialog.
        director().setInputPump([] { eng::InputQueue::getInstance().dispatchAll(); });
        director().runWithScene(eng::Scene::create());
        step();

        host = std::make_shared<eng::jni::FakeHost>();
        eng::jni::setBackend(host);
        // Works on the host by reference, so the host has to exist first and outlive it.
        services = std::make_unique<FakeHostServices>(*host, eng::jni::HostConfig::fromText(hostConfig));
        CPlatformDelegate::getInstance()->setFullAdClosedCallback(nullptr);
        GDPRChecker::getInstance()->init();  // the acceptance as this store has it
        // Installed near the end, so the lines logged by the setup above are not counted.
        eng::logging::setCapture([this](const std::string& line) { logs.push_back(line); });
        eng::NotificationCenter::getInstance().addObserver(this, "restart",
                                                           [this](eng::Ref*) { ++restarts; });
        started = true;
    }

    void TearDown() override { tearDownState(); }

    // Both start and TearDown call this; the started flag makes a repeated call return at once.
    void tearDownState() {
        if (!started) {
            return;
        }
        started = false;
        // The capture and the observer below both point to this fixture, so they are removed
        // before it goes away.
        eng::logging::setCapture(nullptr);
        eng::NotificationCenter::getInstance().removeAllObservers(this);
        restart_flow::drop();
        restart_flow::setLoadingFactory(nullptr);
        CPlatformDelegate::getInstance()->setFullAdClosedCallback(nullptr);
        // The scene is released while the fake host and the singletons still exist, so nodes that
        // use them on their way out still find them.
        director().reset();
        director().setInputPump({});
        eng::EventDispatcher::getInstance().removeAllEventListeners();
        eng::EventDispatcher::getInstance().dropActiveTouch();
        // Goes before the host it refers to.
        services.reset();
        eng::jni::setBackend(nullptr);
        host.reset();
        GameLayerData::purgeInstance();
        GameData::destroyInstance();
        RateDataMgr::destroyInstance();
        MultiLanguageManager::destroyInstance();
        CSingleton<CStrinCfg>::destroyInstance();
        // A test may have pointed the strings at another file; the next one starts from the usual
        // one.
        CStrinCfg::setStringFile("config/strMap.xml");
        Audio::purgeInstance();
        // The settings object is closed before its folder is deleted below.
        eng::UserDefault::destroyInstance();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        // Textures stay cached between tests: decoding the big atlases is most of a test's time.
        eng::Clock::set(std::make_unique<eng::SystemClock>());
        eng::FileUtils::getInstance().setAssetRoot(savedRoot);
        restarts = 0;
        logs.clear();
        std::filesystem::remove_all(dir);
    }

    static eng::Director& director() { return eng::Director::getInstance(); }
    static eng::View& view() { return director().getView(); }
    static eng::Scene* scene() { return director().getRunningScene(); }

    // Frames also move the manual clock, as the headless runner does.
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves first, so code that runs in this frame already sees the frame's
            // time.
            eng::Clock::get().advance(kFrame);
            director().mainLoop(kFrame);
        }
    }
    // Rounds to the nearest frame: 1.18 s is 70.8 frames and gives 71, where plain truncation
    // would give 70.
    static void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }

    // Press and release on the node's centre, in consecutive frames, then let the button's
    // release animation run out.
    static void tapNode(const eng::Node* node) {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(node, nullptr);
        const eng::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    }
    static void tapAt(const eng::Vec2& at) {
        send(eng::InputEvent::Type::TouchDown, at);
        send(eng::InputEvent::Type::TouchUp, at);
        // With the two frames used by send, a tap takes 22 frames, about 0.37 s, which counts for
        // a test that measures time.
        step(20);
    }

    std::vector<std::string> events() const { return services->eventNames(); }
    size_t callCount(const char* classPath, const char* method) const {
        return host->callCount(classPath, method);
    }
    // Returns the first argument of the latest call. The result is empty when there was no call,
    // no argument or an argument that is not a string, so check callCount where an empty text
    // would be a valid answer.
    std::string lastStringArg(const char* classPath, const char* method) const {
        const auto calls = host->callsOf(classPath, method);
        if (calls.empty() || calls.back().args.empty()) {
            return {};
        }
        const auto* text = std::get_if<std::string>(&calls.back().args.front());
        return text ? *text : std::string();
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> played;
        if (auto* recorder = eng::AudioEngine::getInstance().getRecorder()) {
            for (const auto& call : recorder->calls()) {
                if (call.op == "playEffect") {
                    played.push_back(call.file);
                }
            }
        }
        return played;
    }
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    size_t countLogs(const std::string& text) const {
        return static_cast<size_t>(std::count_if(logs.begin(), logs.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    // Shows `node` at the window centre of the running scene, the way openers place dialogs.
    template <class T>
    T* openCentred(T* node, int z = 101) {
        // The position is half the window size, 360 x 640 here, and the step lets the dialog run
        // its first frame. The scene holds the node afterwards, so the returned pointer is good
        // only while the node stays there.
        const eng::Size win = director().getWinSize();
        node->setPosition(win.width / 2, win.height / 2);
        scene()->addChild(node, z);
        step();
        return node;
    }

    std::filesystem::path dir;
    // Declared before services, so that it is also destroyed after it.
    std::shared_ptr<eng::jni::FakeHost> host;
    std::unique_ptr<FakeHostServices> services;
    std::vector<std::string> logs;
    // Number of "restart" notifications since the last start.
    int restarts = 0;

private:
    // Runs a frame after every event, so a press and its release are handled in different frames,
    // as with a real finger.
    static void send(eng::InputEvent::Type type, const eng::Vec2& at) {
        eng::InputEvent event;
        event.type = type;
        event.touchId = 0;
        event.location = at;
        eng::InputQueue::getInstance().push(event);
        step();
    }
    std::string savedRoot;
    // True from the end of start until teardown begins.
    bool started = false;
};
