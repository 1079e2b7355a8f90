/*
 * Shows the running score, the best score and the pause button during a game, and reacts to the
 * notifications "score", "over", "revive" and "restart". A "score" message brings the points just
 * won: onScoreUpdated writes the new total to GameData at once, while countTick only lets the
 * displayed numbers catch up with targetScoreNum. The order inside onScoreUpdated matters, because
 * events and steps are worked out from the stored values before they are overwritten. isGameOver,
 * set by "over" and cleared by "revive", blocks both pause and restart.
 */
#include "flow/NewGameTopLayer.h"

#include <algorithm>
#include <cstdio>

#include "board/BoardRules.h"
#include "board/GameLayerData.h"
#include "board/IntBox.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "flow/GameData.h"
#include "flow/SceneManager.h"
#include "flow/ScreenDialogs.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Audio.h"
#include "ui/DialogKit.h"
#include "ui/MySprite.h"
#include "ui/ZekSprites.h"

namespace {
constexpr const char* kTickKey = "NewGameTopLayer::count";
constexpr float kTickInterval = 0.016f;

// The longest int, -2147483648, takes 11 characters and a terminator, so 16 is enough.
std::string number(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

void sendEvent(const char* name) {
    CPlatformDelegate::getInstance()->doEventByName(name);
}

// The format must take exactly one int. A name longer than 47 characters would be cut.
void sendNumbered(const char* format, int value) {
    char name[48];
    std::snprintf(name, sizeof name, format, value);
    sendEvent(name);
}

eng::Label* makeNumberLabel(int value) {
    eng::Label* label = eng::Label::createWithBMFont("img/sz.fnt", number(value));
    if (label) {
        label->setAdditionalKerning(-3);
        label->setAnchorPoint(eng::Vec2(0.5f, 0));
    }
    return label;
}

using NumberSpan = NewGameTopLayer::NumberSpan;
// Together they keep the digits 9 units away from a capsule's edge.
constexpr float kRim = 5;
constexpr float kClear = 4;

// Keeps a number inside its capsule: where the bar puts it while it fits there, else scaled down
// to the free width and centred in it, so a score of any length stays inside.
void fitNumber(eng::Label* label, const NumberSpan& span) {
    if (!label)
        return;
    // Measuring starts from full size, so a label shrunk earlier can grow back when a shorter
    // number fits.
    label->setScale(1);
    const eng::Rect text = label->getTextRect();
    const float anchorX = label->getAnchorPoint().x * label->getContentSize().width;
    // The glyphs' extent relative to the label's position, at scale 1.
    const float from = text.origin.x - anchorX, to = from + text.size.width;
    if (span.partX + from >= span.left && span.partX + to <= span.right) {
        label->setPositionX(span.partX);
        return;
    }
    // With free width 200 and text width 250 the scale is 0.8. The inner max prevents division by
    // zero for empty text; the outer min means a number that is merely off to one side is moved,
    // never enlarged.
    const float scale = std::min(1.0f, (span.right - span.left) / std::max(1.0f, text.size.width));
    label->setScale(scale);
    // Centres the glyphs, not the label's box. For a span from 9 to 209 with from = -120, to = 130
    // and scale 0.8, the glyph middle is off by 5 * 0.8 = 4, so the label goes to 109 - 4 = 105.
    label->setPositionX((span.left + span.right) / 2 - (from + to) / 2 * scale);
}

// ceil(a / b) for a > 0, in a width where a + b - 1 cannot overflow.
int ceilDiv(long long a, int b) {
    return static_cast<int>((a + b - 1) / b);
}

// `value` moved `step` towards `target`, never past it (nor past INT_MAX).
int stepTowards(int value, int step, int target) {
    return static_cast<long long>(target) - value > step ? value + step : target;
}
}  // namespace

NewGameTopLayer::NewGameTopLayer() {
    GameData* data = GameData::getInstance();
    curScoreNum = data->getCurScoreNum();
    curBestScoreNum = data->getBestScoreNum();
    // Already true when a continued game is past its best, so the new-best sound is not played
    // again. startBestScoreNum keeps the best from this moment, while the stored best rises during
    // play.
    isNewRecord = data->getBestScoreNum() < data->getCurScoreNum();
    targetScoreNum = data->getCurScoreNum();
    startBestScoreNum = data->getBestScoreNum();
    eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
    center.addObserver(this, "score", [this](eng::Ref* o) { onScoreUpdated(o); });
    center.addObserver(this, "over", [this](eng::Ref* o) { onGameOverNotified(o); });
    center.addObserver(this, "revive", [this](eng::Ref* o) { onGameReviveNotified(o); });
    center.addObserver(this, "restart", [this](eng::Ref* o) { onGameRestart(o); });
}

// The observers capture this, so they have to go before the layer does. It also covers create
// deleting a layer whose init failed, since the constructor has already subscribed.
NewGameTopLayer::~NewGameTopLayer() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

NewGameTopLayer* NewGameTopLayer::create(const eng::Size& size) {
    auto* layer = new NewGameTopLayer();
    if (!layer->initWithSize(size)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool NewGameTopLayer::initWithSize(const eng::Size& size) {
    if (!eng::Layer::init())
        return false;
    // Must come before initView, which places everything from the content size.
    setContentSize(size);
    initView();
    return true;
}

void NewGameTopLayer::initView() {
    const eng::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;

    eng::Sprite* bg = zek_CreateSprite("img/board/top_bg.png");
    bg->setPosition(w / 2, h / 2 - 8.5f);
    addChild(bg);

    MySprite* pause = MySprite::createWithSpriteFrameName(
        "game/pause.png", [this](MySprite* b) { onPauseCallback(b); }, kClickEffectScaleScreen);
    if (pause) {
        pause->setBtnSpr("game/pause.png");
        pause->setClickSpr("game/pause_on.png");
        pause->setPosition(w - 60, h / 2 - 4);
        eng::Sprite* light = zek_CreateSprite("game/red_bottom_light.png");
        light->setPosition(pause->getContentSize().width / 2, 10);
        pause->addChild(light);
        addChild(pause);
    }

    bestBox = zek_CreateSprite("game/best_bg.png");
    bestBox->setPosition(150, h / 2 - 6);
    addChild(bestBox);
    const float bestBoxH = bestBox->getContentSize().height;
    eng::Sprite* cup = zek_CreateSprite("game/cup.png");
    cup->setPosition(25, bestBoxH / 2 + 5);
    bestBox->addChild(cup);
    bestLabel = makeNumberLabel(GameData::getInstance()->getBestScoreNum());
    // The free space runs from just right of the cup to just inside the right rim; 142 is the
    // preferred centre.
    bestSpan = {142, cup->getPositionX() + cup->getContentSize().width / 2 + kClear,
                bestBox->getContentSize().width - kRim - kClear};
    if (bestLabel) {
        bestLabel->setPosition(142, bestBoxH / 2);
        fitNumber(bestLabel, bestSpan);
        bestBox->addChild(bestLabel);
    }

    scoreBox = zek_CreateSprite("game/score_bg.png");
    scoreBox->setPosition(425, h / 2 - 6);
    addChild(scoreBox);
    const eng::Size scoreBoxSize = scoreBox->getContentSize();
    eng::Sprite* star = zek_CreateSprite("game/star.png");
    star->setPosition(36, scoreBoxSize.height / 2);
    star->setVisible(false);
    scoreBox->addChild(star);
    scoreLabel = makeNumberLabel(GameData::getInstance()->getCurScoreNum());
    // The star is hidden: the whole capsule is the score's.
    scoreSpan = {scoreBoxSize.width / 2, kRim + kClear, scoreBoxSize.width - kRim - kClear};
    if (scoreLabel) {
        scoreLabel->setPosition(scoreBoxSize.width / 2, scoreBoxSize.height / 2);
        fitNumber(scoreLabel, scoreSpan);
        scoreBox->addChild(scoreLabel);
    }
}

// Calls send once for each milestone in the range above oldScore up to and including newScore. A
// value of 0 marks a name that has no number in it.
void NewGameTopLayer::forEachMilestone(int oldScore, int newScore, bool firstGame,
                                       void (*send)(const char*, int)) {
    // Above 2000 only thousands are looked at: 2500 to 5200 gives k = 2 to 4 and sends 3000, 4000
    // and 5000. At or below 2000 it goes by hundreds: 180 to 420 sends 200, 300 and 400.
    if (oldScore > 2000) {
        for (int k = oldScore / 1000; k <= newScore / 1000 - 1; ++k) {
            const int d = (k + 1) * 1000;
            // Milestones thin out as scores grow: each thousand to 20000, each 5000 to 100000,
            // then each 10000. So 25000 and 110000 count, 21000 and 105000 do not.
            if (d <= 20000 || (d <= 100000 && d % 5000 == 0) || (d > 100000 && d % 10000 == 0))
                send("point_%d", d);
        }
        return;
    }
    // Milestones under the thousands stop at 2000.
    for (int i = oldScore / 100; i <= std::min(newScore / 100 - 1, 19); ++i) {
        const int e = (i + 1) * 100;
        if (e > 2000)
            continue;
        send("point_%d", e);
        if (e == 1000 && firstGame)
            send("first_point_1000", 0);
    }
}

// The message carries points to add, not a total. Any other object, or none, is ignored.
void NewGameTopLayer::onScoreUpdated(eng::Ref* object) {
    auto* box = dynamic_cast<IntBox*>(object);
    if (!box)
        return;
    const int points = box->getValue();
    GameData* data = GameData::getInstance();
    GameLayerData* shared = GameLayerData::getInstance();
    eng::UserDefault& store = eng::UserDefault::getInstance();
    const int storedScore = data->getCurScoreNum();
    if (storedScore <= 0)
        sendEvent("game_start");
    targetScoreNum =
        board::clampedSum(targetScoreNum, points, "NewGameTopLayer::onScoreUpdated score + points");
    // Compared with the best at the start of the game, because the stored best follows the score
    // once it is passed. isNewRecord limits this to once per game, and a starting best of 0 never
    // triggers it.
    if (shared->getIsToturialGuided() && !isNewRecord && startBestScoreNum > 0 &&
        startBestScoreNum < targetScoreNum) {
        isNewRecord = true;
        Audio::getInstance()->playEffect("audio/newRecord.mp3");
        eng::NotificationCenter::getInstance().postNotification("new_best");
    }
    if (storedScore == 0) {
        // Tested before the first-play block on purpose: that block clears game_first_play, and in
        // the reverse order one call could send both events.
        if (!store.getBoolForKey("game_first_play", true) && store.getBoolForKey("game_second_play", true)) {
            sendEvent("game_second_play");
            store.setBoolForKey("game_second_play", false);
        }
        if (store.getBoolForKey("game_first_play", true) && data->getGamePlayedTimes() < 1) {
            sendEvent("game_first_play");
            store.setBoolForKey("game_first_play", false);
        }
    }
    forEachMilestone(storedScore, targetScoreNum, data->getGamePlayedTimes() < 1,
                     [](const char* name, int value) {
                         if (value == 0)
                             sendEvent(name);
                         else
                             sendNumbered(name, value);
                     });
    // Spreads the points over at most 60 ticks, about 1 s, if the display had caught up: 60 points
    // give step 1, 61 give step 2 and 31 ticks.
    scoreStep = points > 60 ? ceilDiv(points, 60) : 1;
    // In a wider type: the best comes from the store and may be anything.
    const long long aboveBest = static_cast<long long>(targetScoreNum) - data->getBestScoreNum();
    // Worked out before the stored best is raised below; afterwards the difference would be 0. A
    // step of 0 leaves the displayed best alone.
    bestStep = aboveBest > 0 ? ceilDiv(aboveBest, 60) : 0;
    // Stored at once, so leaving in the middle of the count loses no points.
    data->setCurScoreNum(targetScoreNum);
    if (data->getBestScoreNum() < targetScoreNum && shared->getIsToturialGuided())
        data->setBestScoreNum(targetScoreNum);
    // The stored flag makes this a one-time event, and it is considered only before any game has
    // been counted as played.
    if (data->getGamePlayedTimes() < 1 && data->getCurScoreNum() > 183 &&
        !store.getBoolForKey("first_184", false)) {
        sendEvent("first_point_184");
        store.setBoolForKey("first_184", true);
    }
    schedule([this](float dt) { countTick(dt); }, kTickInterval, kTickKey);
}

void NewGameTopLayer::countTick(float) {
    if (curScoreNum < targetScoreNum) {
        curScoreNum = stepTowards(curScoreNum, scoreStep, targetScoreNum);
        if (bestStep > 0)
            curBestScoreNum = stepTowards(curBestScoreNum, bestStep, targetScoreNum);
        // The best may have a different distance to cover than the score, so it is set to the
        // target when the score arrives and both stop together.
        if (curScoreNum >= targetScoreNum) {
            curScoreNum = targetScoreNum;
            if (bestStep > 0)
                curBestScoreNum = targetScoreNum;
        }
        if (scoreLabel) {
            scoreLabel->setString(number(curScoreNum));
            fitNumber(scoreLabel, scoreSpan);
        }
        if (bestStep > 0 && bestLabel) {
            bestLabel->setString(number(curBestScoreNum));
            fitNumber(bestLabel, bestSpan);
        }
    }
    // Outside the block above, so the timer also ends when there was nothing to count, as with 0
    // points.
    if (curScoreNum >= targetScoreNum)
        unschedule(kTickKey);
}

void NewGameTopLayer::onGameOverNotified(eng::Ref*) {
    isGameOver = true;
}

void NewGameTopLayer::onGameReviveNotified(eng::Ref*) {
    isGameOver = false;
}

// Does nothing after game over or while getIsToturialGuided() is false. The dialog goes on the
// game layer, not on this bar, and is centred on the window.
void NewGameTopLayer::onPauseCallback(MySprite*) {
    if (isGameOver || !GameLayerData::getInstance()->getIsToturialGuided())
        return;
    Audio::getInstance()->playEffect("audio/click.mp3");
    eng::Node* layer = GameLayerData::getInstance()->getGameLayer();
    eng::Node* dialog = screen_dialogs::makeSettingDialog();
    if (!layer || !dialog)
        return;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    dialog->setPosition(win.width / 2, win.height / 2);
    layer->addChild(dialog, kDialogZOrder);
}

void NewGameTopLayer::onGameRestart(eng::Ref*) {
    if (isGameOver)
        return;
    Audio::getInstance()->playEffect("audio/click.mp3");
    GameData* data = GameData::getInstance();
    // onScoreUpdated leaves the best alone while getIsToturialGuided() is false, so a higher score
    // is saved here before the game is dropped.
    if (data->getCurScoreNum() > data->getBestScoreNum())
        data->setBestScoreNum(data->getCurScoreNum());
    // The saved board and revive values are cleared before the new scene is requested, so it does
    // not start from the old game's state.
    GameLayerData::getInstance()->cleanGameInfo();
    data->setUseReviveTimes(0);
    data->setReviveBeforeScore(0);
    data->setReviveLaterAddScore(0);
    SceneManager::getInstance()->replaceScene("GameLayer");
    sendEvent("game_replay");
}

// Stops the count wherever it is; only the displayed numbers lag, as GameData already has the
// total.
void NewGameTopLayer::onExit() {
    unscheduleAllCallbacks();
    eng::Layer::onExit();
}
