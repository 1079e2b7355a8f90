/*
 * Builds the play screen and takes a game from its start to the over screen, driven mostly by
 * notifications and timers. An "over" notification saves the result and, after a pause, leads
 * either to the revive offer or straight to gameOver(), which plays the exit animation and
 * schedules the step that shows an ad or opens the over screen. A granted revive clears the
 * game-over state so the same path can run again. Ad loading runs beside this: onEnter() settles
 * consent and posts "start_loadAds", and loadAds() then makes the requests one by one. GameData
 * carries scores, revive count and ad progress between scenes.
 */
#include "flow/GameLayer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "board/BoardRules.h"
#include "board/GameBoard.h"
#include "board/GameLayerData.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/NewGameOverLayer.h"
#include "flow/NewGameTopLayer.h"
#include "flow/ReviveDialog.h"
#include "flow/ScreenDialogs.h"
#include "platform/AdManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GDPRSdk.h"
#include "ui/Audio.h"
#include "ui/DialogKit.h"
#include "ui/ZekSprites.h"

namespace {
constexpr int kLoadAdsTag = 10001;
constexpr int kAllAdSteps = 1 | 2 | 4;  // banner, full-screen, rewarded
// Revives allowed in one game: the offer is made with 0, 1 or 2 used and skipped at 3.
constexpr int kMaxRevives = 3;
// The last click count at which a kind of ad is still requested. countClick() tests the count
// before the click with >= and loadAds() tests the current count with <=, so both stop after the
// tenth click.
constexpr int kDailyClickLimit = 9;
constexpr const char* kFullAdTimeoutKey = "GameLayer::fullAdTimeout";

void sendEvent(const std::string& name) {
    CPlatformDelegate::getInstance()->doEventByName(name);
}

void sendNumbered(const char* format, int value) {
    // The longest name built here is "first_game_over_" plus at most 11 characters of number, well
    // within the buffer; snprintf would cut a longer one rather than overrun.
    char name[48];
    std::snprintf(name, sizeof name, format, value);
    sendEvent(name);
}

// The day and the day's ad clicks, read from the store at the first ad loading of the process.
struct ClickCounts {
    bool read = false;
    int day = 0;
    int banner = 0;
    int full = 0;
    int reward = 0;
};

// Function-local static, so the counts outlive any one GameLayer and a new scene goes on counting
// from them.
ClickCounts& clickCounts() {
    static ClickCounts counts;
    return counts;
}

// A click of one kind: counts it and, from the tenth of the day, stops that kind.
void countClick(int& count, const char* clickEvent, const char* completeEvent, const char* logLine,
                void (CAdsDelegate::*forbid)()) {
    sendEvent(clickEvent);
    const int before = count;
    count += 1;
    // With 8 clicks before this one nothing more happens; with 9 this is the tenth, so the kind is
    // reported complete and forbidden. Later clicks do the same again.
    if (before >= kDailyClickLimit) {
        sendEvent(completeEvent);
        eng::log("%s", logLine);
        if (forbid)
            (CAdsDelegate::getInstance()->*forbid)();
    }
}

// Counts a click by kind and saves all counts at once in packed form, so the daily limit survives
// a restart. An unknown kind changes no count.
void onKindClicked(const std::string& kind) {
    ClickCounts& c = clickCounts();
    if (kind == "banner") {
        countClick(c.banner, "ad_banner_click", "ad_banner_complete",
                   "GameLayer::loadAds:onAdsClicked: forbidBannerAds", &CAdsDelegate::forbidBannerAds);
    } else if (kind == "full") {
        countClick(c.full, "ad_fullscreen_click", "ad_fullscreen_complete",
                   "GameLayer::loadAds:onAdsClicked: forbidFullAds", &CAdsDelegate::forbidFullAds);
    } else if (kind == "reward") {
        countClick(c.reward, "ad_reward_click", "ad_reward_complete",
                   "GameLayer::loadAds:onAdsClicked: forbidRewardAds", &CAdsDelegate::forbidRewardAds);
    }
    const int code = GameLayer::packClickCode(c.day, c.banner, c.full, c.reward);
    eng::log("GameLayer::loadAds:onAdsClicked:  name = %s, code = %d", kind.c_str(), code);
    GameData::getInstance()->setAdsClickNum(code);
}

void onBannerClicked() {
    // Shares the banner count with onKindClicked(), but passes no forbid function, so reaching the
    // limit is only reported and logged here.
    countClick(clickCounts().banner, "ad_banner_click", "ad_banner_complete",
               "GameLayer::loadAds:onAdsClicked: forbidBannerAds", nullptr);
}

void startAdsIfNeeded() {
    AdManager* ads = AdManager::getInstance();
    if (!ads->hasInitAds())
        ads->initAds();
}
}  // namespace

int GameLayer::packClickCode(int day, int banner, int full, int reward) {
    // Without the clamp a count of 100 would carry into the field to its left and be read back as
    // a click of another kind.
    auto field = [](int count) { return std::clamp(count, 0, 99); };
    // Day 200 with 3 banner, 0 full-screen and 12 rewarded clicks gives 200030012. Day 366 with
    // full counts gives 366999999, which still fits a 32-bit int.
    return day * 1000000 + field(banner) * 10000 + field(full) * 100 + field(reward);
}

// Rounds down so that fewer distinct event names arise: 999 stays 999, 12345 becomes 12000 and
// 123456 becomes 120000.
int GameLayer::firstGameOverScore(int s) {
    if (s < 1000)
        return s;
    if (s < 100000)
        return s / 1000 * 1000;
    return s / 10000 * 10000;
}

// Rounds down to thousands, then thins out high scores: 100999 gives 100000, 101500 gives -1 and
// 110500 gives 110000. The caller sends no event for -1.
int GameLayer::firstOverScore(int s) {
    if (s >= 1000)
        s = s / 1000 * 1000;
    // From 101000 up only every 10000 is reported.
    if (s <= 999 || s < 101000 || (s / 1000) % 10 == 0)
        return s;
    return -1;
}

void GameLayer::resetClickCounts() {
    clickCounts() = ClickCounts();
}

void GameLayer::prefetchPictures() {
    // The board, the top bar's box and score font, the board's warning glow.
    for (const char* picture :
         {"img/board/board.png", "img/board/top_bg.png", "img/sz.png", "img/warning_bg.png"})
        eng::TextureCache::getInstance().prefetchImage(picture);
}

// Returns an autoreleased layer, which the caller must add to a parent or retain to keep; returns
// null if init() fails.
GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameLayer::init() {
    if (!BasicLayer::init())
        return false;
    // initData() must come first: it sets the current score to 0, and initView() then replaces
    // that with the score of a saved game if there is one.
    initData();
    initView();
    return true;
}

GameLayer::~GameLayer() {
    // The observers registered in initData() capture this layer, so they must be gone before it is
    // destroyed; a later notification would otherwise call into freed memory.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

// Resets the state of one game and subscribes to the notifications that drive the layer. The
// overlay is set from a static initializer, so that call happens once per process, however many
// layers are created.
void GameLayer::initData() {
    // The settings dialog's restart waits for its interstitial behind the game's own overlay.
    static const bool overlaySet = (screen_dialogs::useGameLoadingLayer(), true);
    (void)overlaySet;
    isGameOver = false;
    setKeyboardEnabled(true);
    GameData* data = GameData::getInstance();
    reviveTimes = 0;  // read once the board has dealt with the saved game (initView)
    data->setCurScoreNum(0);
    eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
    center.addObserver(this, "over", [this](eng::Ref* o) { onGameOverNotified(o); });
    center.addObserver(this, "new_best", [this](eng::Ref* o) { onGameNewBestNotified(o); });
    center.addObserver(this, "start_loadAds", [this](eng::Ref* o) { onStartLoadAds(o); });
}

void GameLayer::initView() {
    GameData* data = GameData::getInstance();
    GameLayerData* shared = GameLayerData::getInstance();
    const float W = _winSize.width;
    const float H = _winSize.height;
    if (shared->getIsToturialGuided())
        data->setFixedStep(100);

    eng::Sprite* bg = zek_CreateSprite("img/bg_game.jpg");
    bg->setScale(GameConfig::getInstance()->getBgScale());
    bg->setPosition(W / 2, H / 2);
    addChild(bg);

    eng::Sprite* plantTop = zek_CreateSprite("img/plant_top.png");
    plantTop->setAnchorPoint(eng::Vec2(0.5f, 1));
    plantTop->setPosition(W / 2, H);
    addChild(plantTop, 10);
    eng::Sprite* plantBottom = zek_CreateSprite("img/plant_bottom.png");
    plantBottom->setAnchorPoint(eng::Vec2(0.5f, 0));
    plantBottom->setPosition(W / 2, 0);
    addChild(plantBottom, 1);

    const float frameHeight = eng::Director::getInstance().getView().getFrameSize().height;
    if (frameHeight > 0) {
        // Converts the banner height from frame units to design units: a banner of 100 on a frame
        // 2000 high, with a design height of 1280, takes 64.
        const float banner = CPlatformDelegate::getInstance()->getBannerHeight() *
                             GameConfig::getDesignDeviceSize().height / frameHeight;
        // The margin only grows here, so a small or absent banner leaves the default of a tenth of
        // the window height.
        if (banner > data->getTouchBoardMarginBottom())
            data->setTouchBoardMarginBottom(banner);
    }

    // Done before the top bar and the board are created, so the restored score is already in place
    // when they are built.
    if (shared->hasGameSaveStatus())
        data->setCurScoreNum(shared->getSavedGameScore());

    newGameTopLayer = NewGameTopLayer::create(eng::Size(664, 130));
    if (newGameTopLayer) {
        const float x = W / 2 - 332;
        const float restY = H - 0.148f * H;
        // Starts the bar above the top edge; after 0.2 s it drops to 20 below its resting place
        // and then settles back up.
        newGameTopLayer->setPosition(x, H + 0.148f * H);
        addChild(newGameTopLayer, 2);
        newGameTopLayer->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                                         eng::MoveTo::create(0.3f, eng::Vec2(x, restY - 20)),
                                                         eng::MoveTo::create(0.3f, eng::Vec2(x, restY))));
    }

    gameBoard = GameBoard::create(eng::Size(data->getGameBoardWidth(), data->getGameBoardHeight()),
                                  "img/board/board.png");
    if (gameBoard) {
        gameBoard->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        gameBoard->setPosition(W / 2, H / 2);
        addChild(gameBoard, 2);
    }
    // Publishes the board and this layer to shared game state. The board can be null if its
    // creation failed.
    shared->setGameBoard(gameBoard);
    shared->setGameLayer(this);
    // The board clears a finished saved game, and its revive count with it: read after, so a
    // new game never starts with the revives of the game before.
    reviveTimes = data->getUseReviveTimes();
}

// Starts ads only after the tutorial. When the consent level is 2 or the form was already shown,
// loading starts at once; otherwise it waits for the consent callback.
void GameLayer::onEnter() {
    BasicLayer::onEnter();
    if (!GameLayerData::getInstance()->getIsToturialGuided())
        return;
    GDPRSdk* consent = GDPRSdk::getInstance();
    if (consent->getAdLevels() == 2 || GameData::getInstance()->getIsGDPRShowed()) {
        startAdsIfNeeded();
        // Comes back to this layer through its "start_loadAds" observer, after the ad manager has
        // been initialised.
        eng::NotificationCenter::getInstance().postNotification("start_loadAds");
        return;
    }
    // The callback captures nothing, so it may arrive after this layer is gone; the notification
    // then reaches whichever layer is observing. Without permission to load, the manager is still
    // initialised but no request is made.
    consent->startGDPR([](bool load) {
        startAdsIfNeeded();
        if (load)
            eng::NotificationCenter::getInstance().postNotification("start_loadAds");
    });
}

void GameLayer::onExit() {
    // Drops the pending game-over steps and the ad time-out, so none of them fires for a scene
    // that has been left.
    unscheduleAllCallbacks();
    BasicLayer::onExit();
}

void GameLayer::onStartLoadAds(eng::Ref*) {
    loadAds();
}

void GameLayer::loadAds() {
    ClickCounts& c = clickCounts();
    // Unpacks the stored code once per process; after that the counts in memory are the current
    // ones. For 200030012 this gives day 200 and counts 3, 0 and 12.
    if (!c.read) {
        c.read = true;
        const int code = GameData::getInstance()->getAdsClickNum();
        c.day = code / 1000000;
        c.banner = code / 10000 % 100;
        c.full = code / 100 % 100;
        c.reward = code % 100;
    }
    const int today = eng::Clock::get().dayOfYear();
    // A new day lifts the limits: the counts start again from zero, and the store follows with the
    // next click that is saved.
    if (today != c.day) {
        c.day = today;
        c.banner = c.full = c.reward = 0;
    }
    // Set before the early return below, so clicks are counted even when every request has already
    // been made.
    AdManager::getInstance()->bannerClickedCallback = onBannerClicked;
    CAdsDelegate::getInstance()->adsClickedCallback = onKindClicked;

    // Done only when all three steps ran: a scene left before a step leaves its bit clear for
    // the next call (stopping at banner + full-screen never asked for a rewarded video again).
    const int m = GameData::getInstance()->getPreAdsState();
    if ((m & kAllAdSteps) == kAllAdSteps || !GameLayerData::getInstance()->getIsToturialGuided())
        return;

    eng::Vector<eng::FiniteTimeAction*> steps;
    auto addStep = [&steps](std::function<void()> step) {
        // Each step brings its own delay, so three steps run 5, 10 and 15 seconds after the start,
        // and a step left out moves the later ones forward.
        steps.pushBack(eng::DelayTime::create(5.0f));
        steps.pushBack(eng::CallFunc::create(std::move(step)));
    };
    // A kind past its daily limit gets no step, and its bit stays clear so that a later call can
    // try again.
    if (!(m & 1) && c.banner <= kDailyClickLimit) {
        addStep([] {
            GameData* data = GameData::getInstance();
            eng::log("GameLayer::loadAds => startLoadBannerAd %d", data->getPreAdsState());
            CPlatformDelegate::getInstance()->startLoadBannerAd();
            // The bit is set when the step runs, not when it is queued, and is merged into the
            // current value so that bits set by other steps are kept.
            data->setPreAdsState(data->getPreAdsState() | 1);
        });
    }
    if (!(m & 2) && c.full <= kDailyClickLimit) {
        addStep([] {
            GameData* data = GameData::getInstance();
            eng::log("GameLayer::loadAds => doRequestFullAd %d", data->getPreAdsState());
            CPlatformDelegate::getInstance()->doRequestFullAd();
            data->setPreAdsState(data->getPreAdsState() | 2);
        });
    }
    if (!(m & 4) && c.reward <= kDailyClickLimit) {
        addStep([this] {
            GameData* data = GameData::getInstance();
            eng::log("GameLayer::loadAds => requestAds %d", data->getPreAdsState());
            CAdsDelegate::getInstance()->requestAds();
            data->setPreAdsState(data->getPreAdsState() | 4);
            stopActionByTag(kLoadAdsTag);
        });
    }
    if (steps.empty())
        return;
    eng::Action* sequence = eng::Sequence::createWithList(steps);
    sequence->setTag(kLoadAdsTag);
    runAction(sequence);
}

void GameLayer::onGameOverNotified(eng::Ref*) {
    // Further "over" notifications are ignored until a revive clears the flag, so one ending is
    // not saved or scheduled twice.
    if (isGameOver)
        return;
    isGameOver = true;
    Audio::getInstance()->playEffect("audio/over.mp3");
    GameData* data = GameData::getInstance();
    if (data->getCurScoreNum() > data->getBestScoreNum())
        data->setBestScoreNum(data->getCurScoreNum());
    GameLayerData* shared = GameLayerData::getInstance();
    // The flag is set before saveGameInfo() is called, the same order onReviveGranted() keeps when
    // it clears it.
    shared->setIsGameOver(true);
    shared->saveGameInfo();
    data->setReviveBeforeScore(data->getCurScoreNum());
    data->setReviveLaterAddScore(0);
    scheduleOnce([this](float dt) { onDelayGameOver(dt); }, 3.5f, "GameLayer::onDelayGameOver");
    // Clears only the stored count, for the next game. The member stays at 3, which makes
    // doShowVideoReviveDialog() skip the offer.
    if (reviveTimes >= kMaxRevives)
        data->setUseReviveTimes(0);
}

void GameLayer::onDelayGameOver(float) {
    doShowVideoReviveDialog();
}

// Offers a revive if fewer than three were used and a rewarded video is ready; otherwise the game
// ends at once. Dismissing the dialog ends the game with a full-screen ad allowed, cancelling ends
// it without one.
void GameLayer::doShowVideoReviveDialog() {
    GameData* data = GameData::getInstance();
    if (reviveTimes < kMaxRevives) {
        if (CAdsDelegate::getInstance()->isRewardedAdLoaded()) {
            data->setHasLoadVedioAds(true);
            ReviveDialog* dialog = ReviveDialog::create();
            dialog->setDismissCallback([this](ReviveDialog*) { gameOver(true); });
            dialog->setReviveCallback([this](ReviveDialog*) { onReviveGranted(); });
            dialog->setRevivewCancelCallback([this](ReviveDialog*) { gameOver(false); });
            dialog->setReviveTimes(reviveTimes);
            dialog->setName("dialog_revive");
            dialog->setPosition(_winCenter);
            addChild(dialog, kDialogZOrder);
            return;
        }
        // Reported only while no revive offer in this process has yet found a video ready.
        if (!data->getHasLoadVedioAds()) {
            sendEvent("relive_no_ads");
            eng::log("doEventByName %s", "relive_no_ads");
        }
    }
    gameOver(true);
}

void GameLayer::onReviveGranted() {
    eng::NotificationCenter::getInstance().postNotification("revive");
    reviveTimes += 1;
    // Saved at once, so leaving and resuming the game does not give the used revives back.
    GameData::getInstance()->setUseReviveTimes(reviveTimes);
    // Lets the next "over" notification through; otherwise the revived game could not end.
    isGameOver = false;
    GameLayerData* shared = GameLayerData::getInstance();
    shared->setIsGameOver(false);
    shared->saveGameInfo();
}

void GameLayer::gameOver(bool showFullAd) {
    GameData* data = GameData::getInstance();
    const int t = data->getCurGameUsedTime();
    // Read first and then cleared, so the next game starts timing from zero. 59 seconds reports
    // duration_m_0, 125 reports duration_m_2, and an hour or more reports duration_m_60.
    data->setCurGameUsedTime(0);
    if (t < 60)
        sendEvent("duration_m_0");
    else if (t < 3600)
        sendNumbered("duration_m_%d", t / 60);
    else
        sendEvent("duration_m_60");
    sendEvent("game_over");
    // Works because the played count is raised further down: during the first game's ending it is
    // still 0.
    if (data->getGamePlayedTimes() <= 0) {
        sendEvent("first_game_over");
        sendNumbered("first_game_over_%d", firstGameOverScore(data->getCurScoreNum()));
    }
    showFullAdOnOver = showFullAd;
    const float W = _winSize.width;
    const float H = _winSize.height;
    if (newGameTopLayer) {
        newGameTopLayer->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.2f), eng::MoveBy::create(0.1f, eng::Vec2(0, -20)),
                                  eng::MoveTo::create(0.2f, eng::Vec2(W / 2, H + 300))));
    }
    if (gameBoard) {
        GameBoard* board = gameBoard;
        // The pointer is cleared now because the animation ends by removing the board, after which
        // it could be dangling. The top bar pointer is kept, since openOverScreen() still asks it
        // about a new record.
        gameBoard = nullptr;
        board->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::ScaleTo::create(0.1f, 1.1f),
                                               eng::ScaleTo::create(0.2f, 0.01f), eng::RemoveSelf::create()));
    }
    data->setGamePlayedTimes(
        board::clampedSum(data->getGamePlayedTimes(), 1, "GameLayer::gameOver playTimes + 1"));
    // The bar needs 0.5 s to leave and the board 0.4 s to shrink, so both animations are over by
    // then.
    scheduleOnce([this](float dt) { onGameOverShow(dt); }, 0.6f, "GameLayer::onGameOverShow");
}

void GameLayer::onGameOverShow(float) {
    GameData* data = GameData::getInstance();
    // Reports the score only for a game that ended without a revive, under a name that tells
    // whether a rewarded video was ready.
    if (reviveTimes == 0) {
        const int s = firstOverScore(data->getCurScoreNum());
        const char* format =
            CAdsDelegate::getInstance()->isRewardedAdLoaded() ? "first_over_adv_%d" : "first_over_%d";
        if (s >= 0)
            sendNumbered(format, s);
    }
    CPlatformDelegate* facade = CPlatformDelegate::getInstance();
    if (showFullAdOnOver && facade->isFullAdFinished()) {
        // Whichever comes first, the host's closed report or the time-out, opens the screen once.
        auto done = std::make_shared<bool>(false);
        auto proceed = [this, done] {
            if (*done)
                return;
            *done = true;
            unschedule(kFullAdTimeoutKey);
            openOverScreen();
        };
        // The callback and the time-out are both in place before the ad is shown, so even an
        // immediate closed report is handled and cancels the timer.
        facade->setFullAdClosedCallback(proceed);
        scheduleOnce(
            [proceed](float) {
                eng::log("GameLayer: no closed report of the full-screen ad, the over screen opens");
                // Takes the callback back, so a late report finds nothing to call once the over
                // screen has opened.
                CPlatformDelegate::getInstance()->setFullAdClosedCallback(nullptr);
                proceed();
            },
            kFullAdCloseTimeout, kFullAdTimeoutKey);
        facade->doShowInterstitialAd();
        return;
    }
    // No ad is shown on this path, either because none is ready or because the player cancelled
    // the revive offer.
    openOverScreen();
    sendEvent("ad_fullscreen_blank");
    sendEvent("ad_fullscreen_blank_not_ready");
}

void GameLayer::openOverScreen() {
    sendEvent("over_classic_entry");
    const bool record = newGameTopLayer && newGameTopLayer->getIsNewRecord();
    // If no scene could be created, the current one stays on screen.
    if (eng::Scene* scene = NewGameOverLayer::createScene(record))
        eng::Director::getInstance().replaceScene(scene);
}

// Plays the new-best celebration on the running scene. Its sprites sit in one container, which
// grows briefly from 2.01 s, shrinks and removes itself at 2.51 s, taking them along.
void GameLayer::onGameNewBestNotified(eng::Ref*) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene)
        return;
    const float W = _winSize.width;
    const float H = _winSize.height;
    const eng::Vec2 place(0.5f * W, 0.765f * H);

    eng::Sprite* container = eng::Sprite::create();
    container->setContentSize(eng::Size(500, 500));
    container->setPosition(place);
    scene->addChild(container, kDialogZOrder);
    container->runAction(eng::Sequence::create(eng::DelayTime::create(2.01f),
                                               eng::ScaleTo::create(0.2f, 1.1f),
                                               eng::ScaleTo::create(0.3f, 0.01f), eng::RemoveSelf::create()));
    // The middle of the 500 by 500 container, so the parts are laid out around the point given by
    // its position.
    const eng::Vec2 centre(250, 250);

    eng::Sprite* light = zek_CreateSprite("game/new_best/light.png");
    light->setPosition(centre);
    light->setScale(0.01f);
    light->setOpacity(0);
    container->addChild(light);
    light->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.01f), eng::FadeIn::create(0.01f), eng::ScaleTo::create(0.2f, 1.1f),
        eng::ScaleTo::create(0.1f, 1.0f), eng::CallFunc::create([place] {
            // Looked up again because the scene may have changed since the animation began. The
            // burst belongs to the scene, not the container, so it can outlast the sprites and
            // removes itself when finished.
            eng::Scene* running = eng::Director::getInstance().getRunningScene();
            eng::ParticleSystemQuad* burst = eng::ParticleSystemQuad::create("particle/levelup.plist");
            if (running && burst) {
                burst->setAutoRemoveOnFinish(true);
                burst->setPosition(place);
                running->addChild(burst, 100);
            }
        }),
        eng::RotateBy::create(2.0f, 30)));

    eng::Sprite* crown = zek_CreateSprite("game/new_best/crown.png");
    crown->setPosition(centre.x, centre.y - 38);
    crown->setOpacity(0);
    crown->setScaleX(0.8f);
    crown->setScaleY(1.2f);
    container->addChild(crown);
    // Rises 135 while fading in, then drops 10 as it springs from its stretched shape to normal,
    // ending 125 above its start. Its last swell begins at 2.01 s, together with the container's.
    crown->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.11f),
        eng::Spawn::create(eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, eng::Vec2(0, 135))),
        eng::Spawn::create(eng::ScaleTo::create(0.1f, 1.0f), eng::MoveBy::create(0.1f, eng::Vec2(0, -10))),
        eng::DelayTime::create(1.6f), eng::ScaleTo::create(0.2f, 1.1f)));

    eng::Sprite* label = zek_CreateSprite("game/new_best/label.png");
    label->setPosition(centre.x, centre.y - 38);
    label->setScale(0.01f);
    label->setOpacity(0);
    container->addChild(label, 2);
    label->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.01f), eng::FadeIn::create(0.01f), eng::ScaleTo::create(0.1f, 1.1f),
        eng::ScaleTo::create(0.05f, 1.0f), eng::DelayTime::create(1.75f), eng::ScaleTo::create(0.2f, 1.1f)));
}

// Works as a toggle: a second press finds the open quit dialog by its name and closes it instead
// of stacking another. The name set below must therefore match the one looked up here.
void GameLayer::onkeyBack() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene)
        return;
    if (eng::Node* quit = scene->getChildByName("dialog_quit")) {
        quit->removeFromParent();
        sendEvent("quit_ignore");
        return;
    }
    if (eng::Node* dialog = screen_dialogs::makeQuitGameDialog()) {
        dialog->setName("dialog_quit");
        scene->addChild(dialog, kDialogZOrder);
    }
}
