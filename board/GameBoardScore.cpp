// Points of a clear and the feedback drawn above the board.
#include <cstdio>

#include "board/BoardLinks.h"
#include "board/BoardRules.h"
#include "board/GameBoard.h"
#include "board/GameLayerData.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/Scene.h"
#include "ui/ShakeAction.h"

namespace {
// Turns a clear into points and draws the feedback: score label, praise picture, combo picture,
// board-clear picture and a shake of the game layer. showAfterElimateAniEffect gets the points
// from the rows, the swept widths and the cleared-board flag, starts the effects and posts the
// points. The pictures share a pattern: built hidden, shown after 0.3 s, then faded and removed by
// their own action. They hang on the running scene rather than on the game layer, so the shake
// does not carry them along.
constexpr int kEffectZ = 102;
constexpr int kShakeTag = 0x5ac0;

eng::Vec2 screenCentre() {
    eng::Size size = eng::Director::getInstance().getWinSize();
    return eng::Vec2(size.width / 2, size.height / 2);
}

void addToScene(eng::Node* node) {
    if (eng::Scene* scene = eng::Director::getInstance().getRunningScene())
        scene->addChild(node, kEffectZ);
}

// A picture for an effect; an empty node keeps the effect's timing and sound without one.
eng::Node* effectNode(const std::string& frame) {
    if (eng::Node* picture = board::links::makeFrameSprite(frame))
        return picture;
    return eng::Node::create();
}

std::string number(int value) {
    // Room for the longest int, -2147483648, which takes 11 characters and a terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}
}  // namespace

void GameBoard::runShake(float duration, float strength) {
    eng::Node* layer = GameLayerData::getInstance()->getGameLayer();
    if (!layer)
        return;
    // A shake starts from where the layer is; one still running would make that a shaken
    // place, and the layer would stay off by a few points. Stopping it puts the layer back first.
    layer->stopAllActionsByTag(kShakeTag);
    if (ShakeAction* shake = ShakeAction::create(duration, strength)) {
        shake->setTag(kShakeTag);
        layer->runAction(shake);
    }
}

void GameBoard::showAfterElimateAniEffect(int rows) {
    // Kept aside because clearPoints takes the rows cleared earlier in the turn separately: a
    // clear of 2 rows followed by one of 1 passes old = 2 and rows = 1.
    const int old = rowsClearedThisTurn;
    rowsClearedThisTurn = old + rows;
    // boardCleared comes from settleCall, which runs 0.1 s earlier in the same removal sequence.
    const bool bonus = GameLayerData::getInstance()->getIsToturialGuided() && boardCleared;
    const int points = board::clearPoints(old, rows, sweptWidthTotal, bonus, board::player::getCurScoreNum());
    showScoreAddEffect(points);
    if (rows >= 2)
        showGoodEffect(rows);
    showCombEffect(comboCount);
    // Set before the post, so code that reacts to the score finds the new value here.
    lastScoreAdd = points;
    eng::NotificationCenter::getInstance().postNotification("score", IntBox::create(points));
}

void GameBoard::showScoreAddEffect(int points) {
    eng::Node* label = board::links::makeBitmapLabel("img/sz.fnt", number(points), -3);
    // Without a label just the number on screen is missing; the caller still posts the score.
    if (!label)
        return;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(screenCentre());
    label->setScale(0.1f);
    label->setVisible(false);
    label->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.3f), eng::Show::create(), eng::ScaleTo::create(0.1f, 1.1f),
        eng::ScaleTo::create(0.05f, 0.95f), eng::ScaleTo::create(0.05f, 1.22f),
        eng::ScaleTo::create(0.05f, 1.2f), eng::DelayTime::create(0.2f), eng::FadeOut::create(0.3f),
        eng::RemoveSelf::create()));
    addToScene(label);
}

void GameBoard::showGoodEffect(int rows) {
    if (rows <= 1)
        return;
    eng::Node* picture = board::links::makeFrameSprite(board::praisePicture(rows));
    if (!picture)
        return;
    // Captured by value below, since comboCount can change in the 0.3 s before the sound. With a
    // combo the picture sits higher, clear of the combo picture, and stays silent because
    // showCombEffect plays a sound of its own.
    const bool combo = comboCount > 1;
    picture->setPosition(screenCentre() + eng::Vec2(0, combo ? 100.0f : 30.0f));
    picture->setScale(0.1f);
    picture->setVisible(false);
    picture->setTag(rows);
    picture->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.3f), eng::Show::create(), eng::CallFunc::create([combo, rows] {
            if (!combo)
                board::links::playEffect(board::praiseSound(rows));
        }),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 1.1f), eng::MoveBy::create(0.2f, eng::Vec2(0, 60))),
        eng::ScaleTo::create(0.1f, 1.0f), eng::DelayTime::create(0.2f),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 2.0f), eng::FadeOut::create(0.2f)),
        eng::RemoveSelf::create()));
    addToScene(picture);
    // More rows shake longer and harder: 3 rows give 0.4 s at strength 8. If the picture could not
    // be made, the return above skips the shake too.
    runShake(static_cast<float>(rows) * 0.1f + 0.1f, static_cast<float>(rows + 5));
}

void GameBoard::showCombEffect(int combo) {
    if (combo <= 1)
        return;
    eng::Node* picture = effectNode("game/effect/combo.png");
    if (eng::Node* star = board::links::makeBitmapLabel("img/sz1.fnt", "*", 0)) {
        star->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        star->setPosition(270, 60);
        picture->addChild(star);
    }
    if (eng::Node* count = board::links::makeBitmapLabel("img/sz1.fnt", number(combo), -5)) {
        count->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        count->setPosition(327, 80);
        picture->addChild(count);
    }
    picture->setPosition(screenCentre() + eng::Vec2(-70, 20));
    picture->setScale(0.1f);
    picture->setVisible(false);
    // Lets the star and the count, which are children, fade out together with the picture.
    picture->setCascadeOpacityEnabled(true);
    picture->setTag(combo);
    picture->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.3f), eng::Show::create(),
        eng::CallFunc::create([combo] { board::links::playEffect(board::praiseSound(combo)); }),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 1.1f), eng::MoveBy::create(0.2f, eng::Vec2(0, 50))),
        eng::ScaleTo::create(0.1f, 1.0f), eng::DelayTime::create(0.2f),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 2.0f), eng::FadeOut::create(0.2f)),
        eng::RemoveSelf::create()));
    addToScene(picture);
}

void GameBoard::showClearEffect(bool higher) {
    eng::Node* picture = effectNode("game/effect/clear.png");
    // higher is passed for clears of more than one row, where the praise picture sits at 30 or
    // 100. This one goes 100 above it, so with a combo as well y is 200.
    float y = (comboCount > 1 ? 100.0f : 30.0f) + (higher ? 100.0f : 0.0f);
    picture->setPosition(screenCentre() + eng::Vec2(0, y));
    picture->setScale(0.1f);
    picture->setVisible(false);
    picture->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.3f), eng::Show::create(),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 1.1f), eng::MoveBy::create(0.2f, eng::Vec2(0, 60))),
        eng::ScaleTo::create(0.1f, 1.0f), eng::DelayTime::create(0.4f),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 2.0f), eng::FadeOut::create(0.2f)),
        eng::RemoveSelf::create()));
    addToScene(picture);
    // For higher, showGoodEffect has already handled the shake of this clear, and another runShake
    // would cut that one short.
    if (!higher)
        runShake(0.3f, 7);
}
