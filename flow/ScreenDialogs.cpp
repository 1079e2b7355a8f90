#include "flow/ScreenDialogs.h"

#include <set>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "ui/ZekSprites.h"

namespace screen_dialogs {
namespace {
void missingOnce(const std::string& what) {
    static std::set<std::string> logged;
    if (logged.insert(what).second)
        eng::log("screen_dialogs: %s is not in this build; the screen carries on without it", what.c_str());
}
}  // namespace

eng::Node* makeQuitGameDialog() {
    missingOnce("QuitGameDialog");
    return nullptr;
}

eng::Node* makeSettingDialog() {
    missingOnce("SettingDialog");
    return nullptr;
}

eng::Node* makeRateIntercept() {
    missingOnce("RateLayer_Intercept");
    return nullptr;
}

bool rateShouldShow() {
    missingOnce("RateDataMgr");
    return false;
}

bool termsNeedShow() {
    missingOnce("TermsAcceptDialog");
    return false;
}

eng::Node* makeTermsAcceptDialog(std::function<void()> /*accepted*/) {
    missingOnce("TermsAcceptDialog");
    return nullptr;
}

void addLightSweep(eng::Node* node, const SweepOptions& o) {
    if (!node)
        return;
    const eng::Size size = node->getContentSize();
    eng::Sprite* stencil = zek_CreateSprite(o.stencilFrame);
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    if (!clip)
        return;
    clip->setAlphaThreshold(0.05f);
    if (o.useSize) {
        stencil->setContentSize(eng::Size(o.width, o.height));
        stencil->setPosition(size.width / 2, size.height / 2 + o.offsetY);
    } else {
        stencil->setPosition(size.width / 2, size.height / 2);
    }
    node->addChild(clip);

    eng::Sprite* sweep = zek_CreateSprite(o.sweepFrame);
    sweep->setOpacity(0);
    const float sweepHeight = sweep->getContentSize().height;
    if (o.useSize) {
        sweep->setPosition(0, size.height / 2 + o.offsetY);
        sweep->setScale(o.sweepScale);
    } else {
        sweep->setPosition(0, size.height / 2);
        if (sweepHeight > 0)
            sweep->setScale(size.height / sweepHeight);
    }
    clip->addChild(sweep);
    const float sweepWidth = sweep->getContentSize().width * sweep->getScaleX();
    eng::FiniteTimeAction* once = eng::Sequence::create(
        eng::DelayTime::create(o.startDelay), eng::MoveTo::create(o.fadeTime, eng::Vec2(0, size.height / 2)),
        eng::FadeIn::create(o.fadeTime),
        eng::MoveTo::create(o.sweepTime, eng::Vec2(size.width + sweepWidth, size.height / 2)),
        eng::FadeOut::create(o.fadeTime), eng::DelayTime::create(o.pauseTime));
    if (o.repeat)
        sweep->runAction(eng::RepeatForever::create(once));
    else
        sweep->runAction(once);
}
}  // namespace screen_dialogs
