/*
 * Shows the result of a finished game and leads on to the next one. createScene stores the record
 * flag before the layer enters, and the first onEnter uses it to choose the path: buildScoreView
 * at once, or runCelebration, whose last action calls buildScoreView. That method lays out the
 * numbers, starts the timer behind countTick and ends with buildButtons. countTick moves
 * shownScore to the score held in GameData and may then open the rating dialog. onExit ends the
 * timers, the counting sound and any pending leaderboard request.
 */
#include "flow/NewGameOverLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/GameLayerData.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "flow/BuildSettings.h"
#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/SceneManager.h"
#include "flow/ScreenDialogs.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GameCenterPlatform.h"
#include "ui/Audio.h"
#include "ui/CStrinCfg.h"
#include "ui/DialogKit.h"
#include "ui/LanguageSprite.h"
#include "ui/MySprite.h"
#include "ui/ZekSprites.h"

namespace {

// Kept free between the over screen's cup and the best score beside it.
constexpr float kCupClear = 6;
constexpr const char* kCountKey = "NewGameOverLayer::count";
// Scores above this go to the high leaderboard.
constexpr int kHighLeaderboardScore = 100000;

std::string number(int value) {
    return std::to_string(value);
}

// Takes 0.3 s: grows past full size to 1.2, then settles at 1. It starts with Show because callers
// leave the node hidden at scale 0.01 during the delay they put in front.
eng::FiniteTimeAction* popIn() {
    return eng::Sequence::create(eng::Show::create(), eng::ScaleTo::create(0.2f, 1.2f),
                                 eng::ScaleTo::create(0.1f, 1.0f));
}

// Used for a tap while connected and as the connectedCallback for a tap that had to connect first.
// The best goes to the board chosen by its own size, while the board shown also depends on the
// rank text.
void submitBestAndShow() {
    GameCenterPlatform* games = GameCenterPlatform::getInstance();
    const int best = GameData::getInstance()->getBestScoreNum();
    games->submitScore(NewGameOverLayer::leaderboardFor(best), best);
    if (!games->isConnected())
        return;
    games->showLeaderboard(
        NewGameOverLayer::leaderboardToShow(games->getRank(build_settings::kHighLeaderboardId), best));
}
}  // namespace

// The limit itself still belongs to the normal board: 100000 gives the normal one, 100001 the high
// one.
const char* NewGameOverLayer::leaderboardFor(int score) {
    return score > kHighLeaderboardScore ? build_settings::kHighLeaderboardId
                                         : build_settings::kNormalLeaderboardId;
}

// A high-board text above the limit, such as "250000", wins whatever the best is. Text such as ""
// or "-1" fails the digit test, and the best decides instead. Allowing at most nine digits keeps
// atoi within the range of int.
const char* NewGameOverLayer::leaderboardToShow(const std::string& highRank, int best) {
    // Only a whole decimal number counts as a rank.
    bool decimal = !highRank.empty() && highRank.size() < 10 &&
                   std::all_of(highRank.begin(), highRank.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (decimal && std::atoi(highRank.c_str()) > kHighLeaderboardScore)
        return build_settings::kHighLeaderboardId;
    return leaderboardFor(best);
}

// True for game 3 when the best is at least 5000, then for games 8, 13, 18 and so on whatever the
// best. The n >= 4 test is needed because n = 3 also gives (n - 3) % 5 == 0 and would bypass the
// score condition.
bool NewGameOverLayer::isRatingGame(int n, int best) {
    return (n == 3 && best > 4999) || (n >= 4 && (n - 3) % 5 == 0);
}

// Keeps the count-up to at most 40 ticks: 40 gives step 1 and 40 ticks, 41 gives step 2 and 21
// ticks, 1000 gives step 25 and 40 ticks.
int NewGameOverLayer::countStep(int s) {
    // ceil(s / 40) without forming s + 39, which overflows for the largest scores.
    return s < 41 ? 1 : s / 40 + (s % 40 != 0 ? 1 : 0);
}

// Small scores tick more slowly so that their few steps can be seen. With countStep the whole
// count stays near or below 0.64 s: 4 takes 4 * 0.1 = 0.4 s, 39 takes 39 * 0.015 = 0.585 s, 1000
// takes 40 * 0.016 = 0.64 s. Zero or less needs a single tick.
float NewGameOverLayer::countInterval(int s) {
    if (s <= 0)
        return 0.3f;
    if (s <= 4)
        return 0.1f;
    if (s <= 9)
        return 0.04f;
    if (s <= 19)
        return 0.02f;
    if (s <= 39)
        return 0.015f;
    return 0.016f;
}

// If init fails the caller still gets a scene, only an empty one. The flag must be set before the
// scene is shown, because onEnter reads it once to choose between celebration and plain view.
eng::Scene* NewGameOverLayer::createScene(bool isNewRecord) {
    eng::Scene* scene = eng::Scene::create();
    auto* layer = new NewGameOverLayer();
    if (!layer->init()) {
        delete layer;
        return scene;
    }
    layer->autorelease();
    layer->setIsNewRecord(isNewRecord);
    layer->setName("NewGameOverLayer");
    scene->addChild(layer);
    return scene;
}

bool NewGameOverLayer::init() {
    if (!BasicLayer::init())
        return false;
    // A process killed on this screen starts a new game.
    GameLayerData::getInstance()->cleanGameInfo();
    return true;
}

NewGameOverLayer::~NewGameOverLayer() = default;

void NewGameOverLayer::onEnter() {
    BasicLayer::onEnter();
    // A layer can enter more than once. Without this check a second entry would add every node
    // again, restart the count and submit the score again.
    if (viewBuilt)
        return;
    viewBuilt = true;
    eng::Sprite* bg = zek_CreateSprite("img/bg_game.jpg");
    bg->setScale(GameConfig::getInstance()->getBgScale());
    bg->setPosition(_winCenter);
    addChild(bg);
    // The two branches reach the same score view; after a new best it comes about 2.1 s later, at
    // the end of the cup's action.
    if (isNewRecord)
        runCelebration();
    else
        buildScoreView();
    submitScore(GameData::getInstance()->getCurScoreNum());
}

void NewGameOverLayer::onExit() {
    unscheduleAllCallbacks();
    // Leaving within the count-up's first second would cancel the timer that stops its sound.
    if (soundId != -1) {
        Audio::getInstance()->stopEffect(soundId);
        soundId = -1;
    }
    // A connection that completes after the player has left must not open the leaderboard over
    // another screen.
    GameCenterPlatform::getInstance()->connectedCallback = nullptr;
    BasicLayer::onExit();
}

// Sends this game's score, not the best, and does nothing while disconnected. A later tap on the
// rank button sends the best through submitBestAndShow.
void NewGameOverLayer::submitScore(int score) {
    GameCenterPlatform* games = GameCenterPlatform::getInstance();
    if (!games->isConnected())
        return;
    games->submitScore(leaderboardFor(score), score);
}

// Plays the new-best animation on one timeline. The cup runs for 2.1 s, and its decorations remove
// themselves by 1.8 s, when the cup starts its final move. Only the cup stays, as the cup of the
// score view.
void NewGameOverLayer::runCelebration() {
    const float W = _winSize.width;
    const float H = _winSize.height;
    // Drawn at order 5, between the background and the cup's holder at 6, and gone after 0.75 s.
    if (eng::Scale9Sprite* mask = zek_CreateDialogMask(90)) {
        mask->setPosition(_winCenter);
        addChild(mask, 5);
        mask->runAction(eng::Sequence::create(eng::DelayTime::create(0.75f), eng::RemoveSelf::create()));
    }
    eng::Sprite* cup = zek_CreateSprite("over/new_best_cup.png");
    const eng::Size cs = cup->getContentSize();
    // The holder has the cup's size and a centre anchor, so scaling works from the cup's middle
    // and the decorations added to it move and scale along. Their orders stack them as splash -2,
    // wings -1, cup 0, sparkles 1.
    eng::Node* holder = eng::Node::create();
    holder->setContentSize(cs);
    holder->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    cup->setPosition(cs.width / 2, cs.height / 2);
    holder->addChild(cup);
    holder->setPosition(W / 2, H / 2 - 20);
    holder->setScale(0.01f);
    addChild(holder, 6, "best_cup");
    // Lasts 0.2 + 0.1 + 1.5 + 0.1 + 0.2 = 2.1 s. The end point, 145 left of centre at 0.88 * H -
    // 400, is the height of the best score in buildScoreView: 120 + 88 + 104 + 88 = 400. A change
    // to that layout has to be repeated here.
    holder->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 1.4f),
                           eng::MoveTo::create(0.2f, eng::Vec2(0.5f * W, 0.58f * H))),
        eng::ScaleTo::create(0.1f, 1.2f), eng::DelayTime::create(1.5f), eng::ScaleTo::create(0.1f, 1.4f),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 0.25f),
                           eng::MoveTo::create(0.2f, eng::Vec2(0.5f * W - 145, 0.88f * H - 400))),
        eng::CallFunc::create([this] { buildScoreView(); })));

    eng::Sprite* splash = zek_CreateSprite("over/best_splash.png");
    splash->setPosition(cs.width / 2, cs.height / 2);
    splash->setOpacity(125);
    splash->setScale(0.1f);
    holder->addChild(splash, -2);
    // Ends after 0.2 + 0.2 + 1.2 + 0.2 = 1.8 s. The endless rotation is started as an action of
    // its own, since a sequence cannot move past a step that never finishes; removing the splash
    // ends it too.
    splash->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.2f),
        eng::Spawn::create(eng::MoveBy::create(0.2f, eng::Vec2(0, 20)), eng::ScaleTo::create(0.2f, 1.3f)),
        eng::CallFunc::create(
            [splash] { splash->runAction(eng::RepeatForever::create(eng::RotateBy::create(6.0f, 180))); }),
        eng::DelayTime::create(1.2f), eng::ScaleTo::create(0.2f, 0.1f), eng::RemoveSelf::create()));

    // One left-wing picture serves both sides. The right side flips it and mirrors the anchor
    // (0.925 becomes 0.075), the offset (0.45 becomes 0.55) and the sign of the angles. Each wing
    // opens from 30 degrees off to upright, then folds back after 1 s.
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        eng::Sprite* wing = zek_CreateSprite("over/new_best_wing_left.png");
        wing->setFlippedX(side == 1);
        wing->setAnchorPoint(side == 0 ? eng::Vec2(0.925f, 0.2f) : eng::Vec2(0.075f, 0.2f));
        wing->setPosition(side == 0 ? 0.45f * cs.width : 0.55f * cs.width, 0.52f * cs.height);
        wing->setRotation(-30 * sign);
        wing->setScale(0.02f);
        holder->addChild(wing, -1);
        wing->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.2f),
            eng::Spawn::create(eng::ScaleTo::create(0.2f, 1.0f), eng::RotateBy::create(0.2f, 30 * sign)),
            eng::DelayTime::create(1.0f),
            eng::Spawn::create(eng::ScaleTo::create(0.2f, 0.01f), eng::RotateBy::create(0.2f, -30 * sign)),
            eng::RemoveSelf::create()));
    }

    // Given as fractions of the cup's size, so they follow the picture. The different waits make
    // the second sparkle start 0.2 s after the first, and it ends at 0.7 + 0.3 + 0.4 + 0.2 = 1.6
    // s.
    const eng::Vec2 sparkles[2] = {eng::Vec2(0.42f * cs.width, cs.height),
                                   eng::Vec2(0.965f * cs.width, 0.825f * cs.height)};
    const float waits[2] = {0.5f, 0.7f};
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* sparkle = zek_CreateSprite("over/best_light.png");
        sparkle->setPosition(sparkles[i]);
        sparkle->setOpacity(0);
        sparkle->setScale(0.1f);
        holder->addChild(sparkle, 1);
        sparkle->runAction(eng::Sequence::create(
            eng::DelayTime::create(waits[i]),
            eng::Spawn::create(eng::FadeIn::create(0.3f), eng::ScaleTo::create(0.3f, 1.0f)),
            eng::DelayTime::create(0.4f),
            eng::Spawn::create(eng::FadeOut::create(0.2f), eng::ScaleTo::create(0.2f, 0.2f)),
            eng::RemoveSelf::create()));
    }
    Audio::getInstance()->playEffect("audio/overNewRecord.mp3");
}

// Lays the view out from the top down, each row placed relative to the one above. It must run once
// per layer: it adds nodes without removing earlier ones and overwrites scoreLabel and soundId.
void NewGameOverLayer::buildScoreView() {
    const float W = _winSize.width;
    const float H = _winSize.height;
    GameData* data = GameData::getInstance();

    eng::Sprite* top = zek_CreateSprite("img/board/top_bg.png");
    top->setPosition(0.5f * W, 0.88f * H);
    addChild(top);
    eng::Sprite* title = createLanguageSprite("over/title_");
    title->setPosition(top->getContentSize().width / 2, top->getContentSize().height / 2 - 4);
    top->addChild(title);

    const float scoreTitleY = 0.88f * H - 120;
    eng::Sprite* scoreTitle = createLanguageSprite("over/score_");
    scoreTitle->setPosition(0.5f * W, scoreTitleY);
    addChild(scoreTitle);
    const float labelY = scoreTitleY - 88;
    // The picture is cut into cells of 43 by 60 starting at the character '0'. The label is
    // checked for null wherever it is used, so the count and the buttons work without it.
    scoreLabel = eng::Label::createWithCharMap("img/num_score.png", 43, 60, '0');
    if (scoreLabel) {
        scoreLabel->setString("0");
        scoreLabel->setPosition(0.5f * W, labelY);
        addChild(scoreLabel);
    }
    const float bestTitleY = labelY - 104;
    eng::Sprite* bestTitle = createLanguageSprite("over/best_");
    bestTitle->setPosition(0.5f * W, bestTitleY);
    addChild(bestTitle);
    const float bestY = bestTitleY - 88;
    eng::Label* bestLabel = eng::Label::createWithCharMap("img/num_score.png", 43, 60, '0');
    if (bestLabel) {
        bestLabel->setString(number(data->getBestScoreNum()));
        bestLabel->setPosition(0.5f * W, bestY);
        bestLabel->setVisible(false);
        addChild(bestLabel);
    }
    // Half the width of the wider number. The score label still reads "0" here, so in practice the
    // best score decides.
    float half = 0;
    for (eng::Label* label : {scoreLabel, bestLabel}) {
        if (label)
            half = std::max(half, label->getContentSize().width / 2);
    }
    // After a new best the celebration's cup already stands in this place, so no second one is
    // made.
    eng::Sprite* cup = isNewRecord ? nullptr : zek_CreateSprite("game/cup.png");
    // 145 from the centre, or half the number plus 70 when the number is wider; the cup also
    // moves out that far when at 145 it would touch the number (a 6-digit best did).
    const float cupHalf = cup ? cup->getContentSize().width / 2 : 0;
    // At 43 per digit a six-digit best has half = 129. With a cup half-width of 20 that makes 129
    // + 20 + 6 = 155 > 145, so the margin becomes 129 + 70 = 199.
    const float margin = half > 145 || half + cupHalf + kCupClear > 145 ? half + 70 : 145;
    if (cup) {
        cup->setPosition(0.5f * W - margin, bestY);
        cup->setVisible(false);
        addChild(cup);
    }

    eng::Sprite* plantTop = zek_CreateSprite("img/plant_top.png");
    plantTop->setAnchorPoint(eng::Vec2(0.5f, 1));
    plantTop->setPosition(0.5f * W, H);
    addChild(plantTop, 10);
    eng::Sprite* plantBottom = zek_CreateSprite("img/plant_bottom.png");
    plantBottom->setAnchorPoint(eng::Vec2(0.5f, 0));
    plantBottom->setPosition(0.5f * W, 0);
    addChild(plantBottom, 10);

    const int s = data->getCurScoreNum();
    // Set before the timer starts, since each tick adds this value. Step and interval are fixed
    // here for the whole count.
    countStepValue = countStep(s);
    schedule([this](float dt) { countTick(dt); }, countInterval(s), kCountKey);
    soundId = static_cast<int>(Audio::getInstance()->playEffect("audio/scoreUpdate.mp3"));
    // The sound runs for 1 s, longer than the nominal count of at most 0.64 s. Setting the id back
    // to -1 tells onExit that there is nothing left to stop.
    scheduleOnce(
        [this](float) {
            Audio::getInstance()->stopEffect(soundId);
            soundId = -1;
        },
        1.0f, "NewGameOverLayer::stopCountSound");

    if (scoreLabel) {
        scoreLabel->setScale(0.01f);
        scoreLabel->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.2f), eng::ScaleTo::create(0.1f, 1.0f)));
    }
    // The best is shown at once after a new record, because the celebration came first. Otherwise
    // it and its cup pop in after 0.8 s, when the score has nominally finished counting.
    if (isNewRecord) {
        if (bestLabel)
            bestLabel->setVisible(true);
    } else {
        // The casts give both pointers one type, which the braced list needs for a range-based
        // loop. Either of them may be null.
        for (eng::Node* node : {static_cast<eng::Node*>(bestLabel), static_cast<eng::Node*>(cup)}) {
            if (!node)
                continue;
            node->setScale(0.01f);
            node->runAction(eng::Sequence::create(eng::DelayTime::create(0.8f), popIn()));
        }
    }
    buildButtons();
}

// With target 1000 and step 25, shownScore reaches 975 after 39 ticks; the remaining 25 is not
// greater than the step, so the 40th tick sets 1000 exactly. A score of 0 finishes on the first
// tick.
void NewGameOverLayer::countTick(float) {
    const int target = GameData::getInstance()->getCurScoreNum();
    // Compared as a distance, so the last step never runs past INT_MAX.
    if (static_cast<long long>(target) - shownScore > countStepValue)
        shownScore += countStepValue;
    else
        shownScore = target;
    if (shownScore >= target) {
        shownScore = target;
        unschedule(kCountKey);
        if (scoreLabel)
            scoreLabel->setString(number(shownScore));
        const int n = GameData::getInstance()->getGamePlayedTimes();
        // Reached once per count, because the timer has just been cancelled. rateShouldShow is
        // asked only when the game number qualifies, and the number is recorded before the dialog
        // is made, so it is kept even if none is returned.
        if (isRatingGame(n, GameData::getInstance()->getBestScoreNum()) && screen_dialogs::rateShouldShow()) {
            GameData::getInstance()->setShowRatePlayedTimes(n);
            if (eng::Node* rate = screen_dialogs::makeRateIntercept())
                addChild(rate, kDialogZOrder);
        }
        return;
    }
    if (scoreLabel)
        scoreLabel->setString(number(shownScore));
}

// The buttons are added hidden and appear by delay: play at 1.2 s, then rank, rate and share at
// 1.5, 1.65 and 1.8 s.
void NewGameOverLayer::buildButtons() {
    const float W = _winSize.width;
    const float H = _winSize.height;

    eng::Sprite* playImage = zek_CreateSprite("over/play_btn.png");
    const eng::Size playSize = playImage->getContentSize();
    // The button is an empty node of the picture's size. The picture is a child, so the shadow can
    // lie behind it and the light sweep can be attached to the picture alone.
    MySprite* play = MySprite::createEmpty(
        playSize, [this](MySprite*) { onClickReplay(); }, kClickEffectScaleScreen);
    if (play) {
        play->setIsOnlyOnceClick(true);
        play->setPosition(0.5f * W, 0.398f * H);
        playImage->setPosition(playSize.width / 2, playSize.height / 2);
        play->addChild(playImage);
        eng::Sprite* shadow = zek_CreateSprite("over/play_shadow.png");
        shadow->setPosition(playSize.width / 2, 0);
        play->addChild(shadow, -1);
        play->setVisible(false);
        play->setScale(0.01f);
        addChild(play, 3);
        // The button is fully shown after 1.2 + 0.3 = 1.5 s and starts pulsing 1 s later. The
        // pulse repeats for ever, so it is started as a separate action instead of being a step of
        // this sequence.
        play->runAction(
            eng::Sequence::create(eng::DelayTime::create(1.2f), popIn(), eng::DelayTime::create(1.0f),
                                  eng::CallFunc::create([play] {
                                      play->runAction(eng::RepeatForever::create(eng::Sequence::create(
                                          eng::DelayTime::create(0.01f), eng::ScaleTo::create(0.5f, 0.95f),
                                          eng::ScaleTo::create(0.5f, 1.0f))));
                                  })));
        playImage->runAction(
            eng::Sequence::create(eng::DelayTime::create(2.1f), eng::CallFunc::create([playImage] {
                                      screen_dialogs::SweepOptions sweep;
                                      sweep.stencilFrame = "over/play_btn.png";
                                      sweep.sweepFrame = "flash.png";
                                      screen_dialogs::addLightSweep(playImage, sweep);
                                  })));
    }

    // One row of the button table: picture, offset from the centre, delay in seconds, and the
    // method a tap calls.
    struct Small {
        const char* frame;
        float dx;
        float at;
        void (NewGameOverLayer::*tap)();
    };
    const Small buttons[] = {
        {"over/rank.png", -205, 1.5f, &NewGameOverLayer::onClickRank},
        {"over/rate.png", 0, 1.65f, &NewGameOverLayer::onClickRate},
        {"over/share.png", 205, 1.8f, &NewGameOverLayer::onClickShare},
    };
    for (const Small& b : buttons) {
        // Copied out because b refers to the local table, which is gone by the time a tap runs the
        // lambda.
        auto tap = b.tap;
        MySprite* button = MySprite::createWithSpriteFrameName(
            b.frame, [this, tap](MySprite*) { (this->*tap)(); }, kClickEffectScaleScreen);
        if (!button)
            continue;
        button->setPosition(0.5f * W + b.dx, 0.26f * H);
        eng::Sprite* light = zek_CreateSprite("game/blue_bottom_light.png");
        light->setPosition(button->getContentSize().width / 2, 10);
        button->addChild(light, -1);
        button->setVisible(false);
        button->setScale(0.01f);
        addChild(button, 3);
        button->runAction(eng::Sequence::create(eng::DelayTime::create(b.at), popIn()));
    }
}

void NewGameOverLayer::onClickReplay() {
    Audio::getInstance()->playEffect("audio/click.mp3");
    GameData* data = GameData::getInstance();
    // Cleared before the new game scene is requested, so no revive score is carried over. The
    // saved board was already cleared in init.
    data->setReviveBeforeScore(0);
    data->setReviveLaterAddScore(0);
    SceneManager::getInstance()->replaceScene("GameLayer");
}

void NewGameOverLayer::onClickRank() {
    GameCenterPlatform* games = GameCenterPlatform::getInstance();
    if (games->isConnected()) {
        submitBestAndShow();
        return;
    }
    // Set before connecting, so the callback is in place however soon the connection completes. It
    // captures nothing and so does not depend on this layer being alive.
    games->connectedCallback = [] { submitBestAndShow(); };
    games->connectForcely();
}

void NewGameOverLayer::onClickRate() {
    Audio::getInstance()->playEffect("audio/click.mp3");
    // Added to the running scene, whereas the prompt opened by countTick is a child of this layer.
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    eng::Node* rate = screen_dialogs::makeRateIntercept();
    if (scene && rate)
        scene->addChild(rate, kDialogZOrder);
}

void NewGameOverLayer::onClickShare() {
    Audio::getInstance()->playEffect("audio/click.mp3");
    // A translation is data: only "%d" is replaced, never read as a printf format.
    const std::string text =
        substituteNumber(getLocalText("share_2"), GameData::getInstance()->getCurScoreNum());
    CPlatformDelegate::getInstance()->doShareText(text);
}
