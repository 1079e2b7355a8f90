/*
 * Fills the caches behind a progress bar and then opens the game scene. init starts the background
 * decoding, the first onEnter builds the view and schedules loadingStep, and each step loads one
 * entry and moves the bar. When the list is used up, a last step reads the language and game data
 * and sets progress to 100, which makes updateProgress call finish. From there the flow goes to
 * the game scene, directly or after the terms dialog is accepted.
 */
#include "flow/SplashLayer.h"

#include <cstdio>

#include "board/CellTypeMgr.h"
#include "board/GameLayerData.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/GameLayer.h"
#include "flow/SceneManager.h"
#include "flow/ScreenDialogs.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GDPRSdk.h"
#include "ui/DialogKit.h"
#include "ui/MultiLanguageManager.h"
#include "ui/ZekSprites.h"
#include "ui/zekUIProgressBar.h"

namespace {
// schedule and unschedule must use the same key, or the step would go on running after the list is
// done.
constexpr const char* kStepKey = "SplashLayer::loadingStep";

// What initView shows, decoded on workers ahead of the first frame.
constexpr const char* kViewPictures[] = {
    "img/bg_game.jpg",         "img/load/title.png", "img/load/loading.png", "img/load/progress_f.png",
    "img/load/progress_b.png", "img/plant_top.png",  "img/plant_bottom.png"};

void sendEvent(const char* name) {
    CPlatformDelegate::getInstance()->doEventByName(name);
}
}  // namespace

SplashLayer* SplashLayer::create() {
    auto* layer = new SplashLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SplashLayer::init() {
    if (!eng::Layer::init())
        return false;
    loadList = startupLoadList();
    // Requested ahead of the long list because initView needs these pictures first.
    prefetchViewPictures();
    // Decoding the big sheets takes several frames' time; the workers have it done long
    // before their entries come, so every frame of the list stays within its 1/60 s. The
    // game scene's own pictures too: the frame that builds it would wait for them otherwise.
    prefetchResources(loadList);
    GameLayer::prefetchPictures();
    return true;
}

void SplashLayer::prefetchViewPictures() {
    for (const char* picture : kViewPictures)
        eng::TextureCache::getInstance().prefetchImage(picture);
}

void SplashLayer::onEnter() {
    eng::Layer::onEnter();
    // A second entry must not add the sprites again, send the opening events twice or schedule
    // another loader.
    if (viewBuilt)
        return;
    viewBuilt = true;
    initView();
}

void SplashLayer::onExit() {
    // The scheduled step captures this layer, so it must not fire once the layer has left the
    // scene.
    unscheduleAllCallbacks();
    // The game scene has taken its pictures by now; whatever nobody took is dropped.
    eng::TextureCache::getInstance().discardPrefetched();
    eng::Layer::onExit();
}

void SplashLayer::initView() {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const float W = win.width;
    const float H = win.height;
    eng::Sprite* bg = zek_CreateSprite("img/bg_game.jpg");
    bg->setScale(GameConfig::getInstance()->getBgScale());
    bg->setPosition(W / 2, H / 2);
    addChild(bg);

    eng::Sprite* title = zek_CreateSprite("img/load/title.png");
    title->setPosition(W / 2, 0.695f * H);
    addChild(title);
    eng::Sprite* loading = zek_CreateSprite("img/load/loading.png");
    loading->setPosition(W / 2, 0.258f * H);
    addChild(loading);

    progressBar = zekUIProgressBar::create("img/load/progress_f.png", "img/load/progress_b.png");
    if (progressBar) {
        progressBar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Heights are fractions of the window, so the layout follows the screen: at H = 1280 the
        // loading picture sits at about 330 and the bar 100 above it.
        progressBar->setPosition(W / 2, 0.258f * H + 100);
        progressBar->setPercentage(0);
        addChild(progressBar);
    }

    eng::Sprite* plantTop = zek_CreateSprite("img/plant_top.png");
    // Anchored at its top edge, and the lower plant at its bottom edge, so both stay flush with
    // the screen border at any height. Their z-order of 10 keeps them over the other pictures.
    plantTop->setAnchorPoint(eng::Vec2(0.5f, 1));
    plantTop->setPosition(W / 2, H);
    addChild(plantTop, 10);
    eng::Sprite* plantBottom = zek_CreateSprite("img/plant_bottom.png");
    plantBottom->setAnchorPoint(eng::Vec2(0.5f, 0));
    plantBottom->setPosition(W / 2, 0);
    addChild(plantBottom, 10);

    eng::UserDefault& store = eng::UserDefault::getInstance();
    // Sent once per installation: the flag is cleared right after the event. A player whose
    // "toturialGuided" is already set is not counted as new, even if the flag was never stored.
    if (!store.getBoolForKey("toturialGuided", false) && store.getBoolForKey("game_first_open", true)) {
        sendEvent("game_first_open");
        store.setBoolForKey("game_first_open", false);
    }
    sendEvent(CPlatformDelegate::getInstance()->isNetworkConnected() ? "game_open_online"
                                                                     : "game_open_offline");
    sendEvent("game_loading");
    // One entry per step at 60 steps a second means the 84 entries need about 1.4 s or more, after
    // the initial 0.1 s.
    schedule([this](float dt) { loadingStep(dt); }, 1.0f / 60, eng::kRepeatForever, 0.1f, kStepKey);
}

void SplashLayer::loadingStep(float) {
    if (loadIndex < loadList.size()) {
        loadResource(loadList[loadIndex]);
        loadIndex += 1;
        // Multiplying before the integer division keeps the steps fine: with 84 entries, the first
        // gives 1, the 42nd gives 49 and the last gives 99. The factor is 99 and not 100 because
        // updateProgress takes 100 as the sign to finish.
        progress = static_cast<float>(static_cast<int>(loadIndex * 99 / loadList.size()));
        updateProgress();
        return;
    }
    // Stopped before the final work, so finish is reached only once from here.
    unschedule(kStepKey);
    MultiLanguageManager::getInstance()->init("db/language_support.json");
    GameLayerData::getInstance()->loadGameInfo();
    progress = 100;
    updateProgress();
}

void SplashLayer::updateProgress() {
    // Below 100 the bar is moved; at 100 it is left at its last value and the splash moves on.
    if (progress < 100) {
        eng::log("SplashLayer::updateProgress >> %.02f", progress);
        if (progressBar)
            progressBar->setPercentage(progress);
        return;
    }
    eng::log("SplashLayer::PlayedTimes::%d", GameData::getInstance()->getGamePlayedTimes());
    eng::log("SplashLayer::ReviewTimes::%d", GameData::getInstance()->getInAppReviewTimes());
    finish();
}

void SplashLayer::finish() {
    char name[24];
    // Reports the local hour with two digits, so a start at nine in the morning sends
    // "open_at_09".
    std::snprintf(name, sizeof name, "open_at_%02ld",
                  static_cast<long>(eng::Clock::get().localTime().tm_hour));
    sendEvent(name);
    if (!GDPRSdk::getInstance()->isGDPRCountry() && screen_dialogs::termsNeedShow()) {
        // The callback captures nothing and so does not depend on this layer; joinGameScene has to
        // stay static for that.
        eng::Node* terms = screen_dialogs::makeTermsAcceptDialog([] {
            GDPRChecker::getInstance()->accept();
            joinGameScene();
        });
        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        if (terms && scene) {
            scene->addChild(terms, kDialogZOrder);
            // The flow pauses here until the player accepts, and the callback above then continues
            // it. The initUmeng call below belongs to the path without the dialog.
            return;
        }
    }
    CPlatformDelegate::getInstance()->initUmeng();
    joinGameScene();
}

void SplashLayer::joinGameScene() {
    // Both tables are requested before isLoaded is asked. If they are ready the scene changes at
    // once, otherwise the change waits for the load callback, so the game scene does not start
    // without its tables. "GameLayer" must match a name in SceneManager's table, or an empty scene
    // would appear.
    CellTypeMgr* tables = CellTypeMgr::getInstance();
    tables->init("db/tervox.json");
    tables->readFixedSort("db/tervoxfixedsort.json");
    if (tables->isLoaded()) {
        SceneManager::getInstance()->replaceScene("GameLayer");
        return;
    }
    tables->setLoadFinishCallback([] { SceneManager::getInstance()->replaceScene("GameLayer"); });
}
