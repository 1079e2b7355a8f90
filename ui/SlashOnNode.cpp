/*
 * Adds a clipping node to the given node and runs a sweep sprite across inside it. The stencil
 * decides where the sweep can be seen, and the sweep's movement is one action sequence, run once
 * or forever. The caller gets the clipping node back, already a child of the node.
 */
#include "ui/SlashOnNode.h"

#include "engine/actions/IntervalActions.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "ui/ZekSprites.h"

eng::ClippingNode* createSlashOnNode(eng::Node* node, const std::string& stencilFrame,
                                     const std::string& sweepFrame, float sweepTime, float fadeTime,
                                     bool repeat, float pauseTime, float startDelay, bool useSize,
                                     const eng::Size& size, float sweepScale, float offsetY) {
    if (!node) {
        return nullptr;
    }
    const eng::Size nodeSize = node->getContentSize();
    eng::Sprite* stencil = zek_CreateSprite(stencilFrame);
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    if (!clip) {
        return nullptr;
    }
    clip->setAlphaThreshold(0.05f);
    // The clipping node sits at the node's origin; the stencil and the sweep are placed in the
    // node's own coordinates.
    if (useSize) {
        stencil->setContentSize(size);
        stencil->setPosition(nodeSize.width / 2, nodeSize.height / 2 + offsetY);
    } else {
        stencil->setPosition(nodeSize.width / 2, nodeSize.height / 2);
    }
    node->addChild(clip);

    eng::Sprite* sweep = zek_CreateSprite(sweepFrame);
    sweep->setOpacity(0);
    const eng::Size sweepSize = sweep->getContentSize();
    if (useSize) {
        sweep->setPosition(0, nodeSize.height / 2 + offsetY);
        sweep->setScale(sweepScale);
    } else {
        sweep->setPosition(0, nodeSize.height / 2);
        // An empty frame has no height to divide by and keeps its scale. Otherwise a sweep 60 tall
        // on a node 120 tall is scaled by 2.
        if (sweepSize.height > 0) {
            sweep->setScale(nodeSize.height / sweepSize.height);
        }
    }
    clip->addChild(sweep);

    // Read after the scale is set, because the end point needs the width as shown: on a node 200
    // wide, a sweep 50 wide travels to x = 250, past the right edge.
    const float sweepWidth = sweepSize.width * sweep->getScaleX();
    // The first move takes the sweep back to the left while its opacity is 0, so a repeat never
    // shows the return. It lasts fadeTime too, so a pass takes startDelay + 3 x fadeTime +
    // sweepTime + pauseTime, and a repeat includes the start delay every time.
    eng::Sequence* pass = eng::Sequence::create(
        eng::DelayTime::create(startDelay), eng::MoveTo::create(fadeTime, eng::Vec2(0, nodeSize.height / 2)),
        eng::FadeIn::create(fadeTime),
        eng::MoveTo::create(sweepTime, eng::Vec2(nodeSize.width + sweepWidth, nodeSize.height / 2)),
        eng::FadeOut::create(fadeTime), eng::DelayTime::create(pauseTime));
    if (repeat) {
        sweep->runAction(eng::RepeatForever::create(pass));
    } else {
        sweep->runAction(pass);
    }
    return clip;
}
