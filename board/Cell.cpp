/*
 * Builds a block as a node with up to three child pictures (jewels, grey overlay, tip arrow) and
 * plays its blast effects. State such as disabled or the arrow direction is set even when a
 * picture is missing, so the rules don't depend on loaded frames. Bursts, stars and the rainbow
 * glow are added to the running scene, not to the block, so they can outlive it. Centring the
 * picture changes the block's origin, and the later overlay and effect positions follow the flag
 * it sets.
 */
#include "board/Cell.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/BoardLinks.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

using board::kPlace;

namespace {
// Passes three numbers whatever the format uses; printf ignores the surplus ones. Text beyond 95
// characters is cut off.
std::string format(const char* fmt, int a, int b = 0, int c = 0) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
    return buffer;
}

// Takes world coordinates and converts them to the scene's own space. With no running scene or a
// null node it does nothing.
void addToRunningScene(eng::Node* node, const eng::Vec2& scenePosition) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene || !node)
        return;
    node->setPosition(scene->convertToNodeSpace(scenePosition));
    scene->addChild(node);
}
}  // namespace

IntBox* IntBox::create(int value) {
    auto* box = new IntBox(value);
    box->autorelease();
    return box;
}

Cell* Cell::create(int width, int colour, SPECIFIC_TYPE specific) {
    return eng::makeAutoreleased<Cell>(width, colour, specific);
}

Cell::~Cell() = default;

// A rainbow has no colour in its name. With version 2, width 3 and colour 5 the result is
// "cells/v2/jewel_3_5.png", or "cells/v2/jewel_rainbow_3.png" for a rainbow.
std::string Cell::pictureFrameName(int width, int colour, SPECIFIC_TYPE specific) {
    int version = board::player::getCellVersion();
    if (specific == SPECIFIC_RAINBOW)
        return format("cells/v%d/jewel_rainbow_%d.png", version, width);
    return format("cells/v%d/jewel_%d_%d.png", version, width, colour);
}

// Row and columns are not set here; the caller does that through the setters. A missing picture is
// not a failure, and the size comes from the width alone, so a block of width 3 is 234 by 78
// either way.
bool Cell::init(int width, int colour, SPECIFIC_TYPE specific) {
    if (!eng::Node::init())
        return false;
    param.width = param.span = width;
    param.colour = colour;
    param.specific = specific;
    setContentSize(eng::Size(static_cast<float>(width) * kPlace, kPlace));
    cellSprite = board::links::makeFrameSprite(pictureFrameName(width, colour, specific));
    if (cellSprite) {
        cellSprite->setAnchorPoint(eng::Vec2(0, 0));
        cellSprite->setPosition(0, 0);
        addChild(cellSprite);
    }
    return true;
}

// Neither the picture nor the content size is rebuilt, so they keep showing what the block was
// created with.
void Cell::setCellParam(const CellParam& p) {
    param.width = p.width;
    param.colour = p.colour;
    param.specific = p.specific;
    param.span = p.span;
}

Cell* Cell::copySelf() const {
    Cell* copy = Cell::create(param.width, param.colour, static_cast<SPECIFIC_TYPE>(param.specific));
    if (!copy)
        return nullptr;
    // Takes the whole record, including the row and columns that setCellParam leaves alone. The
    // overlay, the arrow and the centred state are not carried over.
    copy->param = param;
    copy->setPosition(getPosition());
    copy->setTag(getTag());
    copy->setLocalZOrder(getLocalZOrder());
    return copy;
}

eng::Sprite* Cell::getStoneCellSprite() const {
    return dynamic_cast<eng::Sprite*>(stoneSprite);
}

void Cell::setDisableStatus() {
    disabled = true;
    if (!stoneSprite) {
        stoneSprite = board::links::makeFrameSprite(
            format("cells/v%d/jewel_disable_%d.png", board::player::getCellVersion(), param.width));
        if (!stoneSprite)
            return;
        // The overlay shares the picture's anchor so that the two cover the same area, whether or
        // not the block has been centred.
        stoneSprite->setAnchorPoint(pictureCentred ? eng::Vec2(0.5f, 0.5f) : eng::Vec2(0, 0));
        stoneSprite->setPosition(0, 0);
        addChild(stoneSprite);
    }
    // Also reached with an existing overlay, which then fades in again from nothing up to 200 of
    // 255.
    stoneSprite->setOpacity(0);
    stoneSprite->runAction(eng::FadeTo::create(0.5f, 200));
}

void Cell::setEnableStatus() {
    disabled = false;
    if (!stoneSprite)
        return;
    stoneSprite->runAction(eng::Sequence::create(eng::FadeOut::create(0.1f), eng::RemoveSelf::create()));
    // The overlay is still a child for the 0.1 s fade, but it is forgotten at once. Disabling the
    // block again in that time then makes a fresh overlay and doesn't reuse one about to remove
    // itself.
    stoneSprite = nullptr;
}

// A block that already has a direction ignores the call, so remove the old arrow before setting
// another.
void Cell::setTipArrow(TIP_ARROW_DIRECTION direction) {
    if (arrowDirection != ARROW_NONE)
        return;
    // ARROW_NONE is stored as right, since storing it unchanged would read as having no arrow. The
    // drawing below agrees, as anything but left takes the right-hand branch.
    arrowDirection = direction == ARROW_NONE ? ARROW_RIGHT : direction;
    int version = board::player::getCellVersion();
    std::string name = param.specific == SPECIFIC_RAINBOW
                           ? format("cells/v%d/tips_arrow_rainbow.png", version)
                           : format("cells/v%d/tips_arrow_%d.png", version, param.colour);
    tipArrow = board::links::makeFrameSprite(name);
    if (!tipArrow)
        return;
    if (direction == ARROW_LEFT) {
        tipArrow->setPosition(kPlace / 2, kPlace / 2);
    } else {
        // Centres the arrow in the last place: a span of 3 gives 234 - 39 = 195. One frame serves
        // both directions and is mirrored here.
        tipArrow->setPosition(static_cast<float>(param.span) * kPlace - kPlace / 2, kPlace / 2);
        board::links::setFlippedX(tipArrow, true);
    }
    addChild(tipArrow);
}

void Cell::removeTipArrow() {
    if (tipArrow) {
        tipArrow->setVisible(false);
        tipArrow->removeFromParent();
    }
    tipArrow = nullptr;
    arrowDirection = ARROW_NONE;
}

// Works once per block, since a second shift would move it again. A 156 by 78 picture moves the
// block by (78, 39), which makes up for the anchor change; from then on the block's origin is the
// picture's centre.
void Cell::centrePictureAnchor() {
    if (pictureCentred)
        return;
    pictureCentred = true;
    if (!cellSprite)
        return;
    const eng::Size& size = cellSprite->getContentSize();
    cellSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    if (stoneSprite)
        stoneSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setPosition(getPosition() + eng::Vec2(size.width / 2, size.height / 2));
}

// For a centred picture of 234 pixels at the origin, places 0, 1 and 2 lie at x = -78, 0 and 78.
// Uncentred they lie at 39, 117 and 195.
eng::Vec2 Cell::placeCentre(int i) const {
    if (cellSprite && pictureCentred) {
        const eng::Vec2& p = cellSprite->getPosition();
        float w = cellSprite->getContentSize().width;
        return eng::Vec2(p.x - w / 2 + static_cast<float>(i) * kPlace + kPlace / 2, p.y);
    }
    // Without a picture the block's own rectangle stands in for it.
    return eng::Vec2(static_cast<float>(i) * kPlace + kPlace / 2, kPlace / 2);
}

eng::Vec2 Cell::pictureCentre() const {
    if (cellSprite && pictureCentred)
        return cellSprite->getPosition();
    return eng::Vec2(static_cast<float>(param.span) * kPlace / 2, kPlace / 2);
}

// Gives each place a different burst, drawn without putting any back, then adds one star over the
// middle. The four bursts are enough for the widest block of 4.
void Cell::playJewelBlastEffect() {
    static const char* const kBursts[] = {"gemboom_%d", "gemboom2_%d", "gemboom3_%d", "gemboom4_%d"};
    auto removeAtEnd = [](eng::Node* animation) { animation->removeFromParent(); };
    // The draws happen with or without pictures, so a game plays the same either way.
    std::vector<eng::Node*> pool;
    std::vector<eng::Node*> made;
    for (const char* burst : kBursts) {
        eng::Node* animation = board::links::makeBlastAnimation(format(burst, param.colour), removeAtEnd);
        if (animation) {
            // Holds every burst until the draws are over, including those not picked; the loop
            // after the draws gives up this hold.
            animation->retain();
            made.push_back(animation);
            animation->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        }
        // Missing animations go in as null, so the pool has the same size and the draws the same
        // ranges without pictures.
        pool.push_back(animation);
    }
    // Reseeds the C library generator for the whole process; calls within the same second use the
    // same seed.
    std::srand(static_cast<unsigned>(eng::Clock::get().nowWholeSeconds()));
    for (int i = 0; i < param.span && !pool.empty(); ++i) {
        size_t index = static_cast<size_t>(eng::random::uniformInt(0, static_cast<int>(pool.size()) - 1));
        eng::Node* animation = pool[index];
        pool.erase(pool.begin() + static_cast<long>(index));
        if (animation)
            addToRunningScene(animation, convertToWorldSpace(placeCentre(i)));
    }
    for (eng::Node* animation : made)
        animation->release();

    // Kind 1 has no digit in its name: for colour 5 the names are "xingxing_5", "xingxing2_5" and
    // "xingxing3_5".
    int t = eng::random::uniformInt(1, 3);
    std::string star =
        t == 1 ? format("xingxing_%d", param.colour) : format("xingxing%d_%d", t, param.colour);
    if (eng::Node* animation = board::links::makeBlastAnimation(star, removeAtEnd)) {
        animation->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        addToRunningScene(animation, convertToWorldSpace(pictureCentre()));
    }
}

void Cell::playRainbowBlastEffect() {
    // Leaves a margin of 20 pixels on each side of the block, so a span of 2 gives 196 by 118.
    eng::Size size(static_cast<float>(param.span) * kPlace + 40, 118);
    eng::Node* glow = board::links::makeScale9Sprite("cells/rainbow_effect.png", size);
    // Without the frame picture an empty node keeps the sound and its timing.
    if (!glow) {
        glow = eng::Node::create();
        glow->setContentSize(size);
    }
    glow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    glow->setOpacity(150);
    auto* pulse = eng::Sequence::create(
        eng::CallFunc::create([] { board::links::playEffect("audio/rainbowBlast.mp3"); }),
        eng::FadeTo::create(0.1f, 255), eng::FadeTo::create(0.1f, 150));
    // Three pulses of 0.2 s and a 0.1 s pause, so the glow removes itself after 0.7 s. The sound
    // belongs to the pulse and starts three times, 0.2 s apart.
    glow->runAction(eng::Sequence::create(eng::Repeat::create(pulse, 3), eng::DelayTime::create(0.1f),
                                          eng::RemoveSelf::create()));
    // The glow stays where the block was at this moment and doesn't follow it. The light sweep
    // below is attached to the picture and does move with the block.
    addToRunningScene(glow, convertToWorldSpace(pictureCentre()));
    if (cellSprite)
        board::links::addLightSweep(cellSprite);
}
