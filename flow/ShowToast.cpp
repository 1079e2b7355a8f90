/*
 * Shows a text bubble on the running scene and drives its whole life with one action sequence. The
 * text is measured first, the background is sized from it, and both hang on one node that scales
 * and fades as a unit. The node removes itself at the end, so callers need not keep the returned
 * pointer.
 */
#include "flow/ShowToast.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"

namespace {
constexpr int kToastZOrder = 1000;
constexpr float kWrapWidth = 480;

// Taller screens keep the bubble clear of the board's lower edge.
float distanceBelowCentre(float sceneHeight) {
    // Only these two exact heights have their own offset. The bubble's centre lands at 780 - 466 =
    // 314 for 1560, at 720 - 430 = 290 for 1440, and at 640 - 390 = 250 for a height of 1280.
    if (sceneHeight == 1560)
        return 466;
    if (sceneHeight == 1440)
        return 430;
    return 390;
}
}  // namespace

eng::Node* showToast(const std::string& text, std::function<void()> callback) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    // Without a scene nothing is shown and `callback` is not run.
    if (!scene)
        return nullptr;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const float height = scene->getContentSize().height > 0 ? scene->getContentSize().height : win.height;

    eng::Node* toast = eng::Node::create();
    // Lets the FadeOut on this empty node reach the background and the label.
    toast->setCascadeOpacityEnabled(true);
    toast->setPosition(win.width / 2, height / 2 - distanceBelowCentre(height));
    scene->addChild(toast, kToastZOrder);

    eng::Label* label =
        eng::Label::createWithSystemFont(text, "sans", 22, eng::Size::ZERO, eng::TextHAlignment::CENTER);
    // The label is created without a width so that its natural size can be measured. Only text
    // wider than 480 is wrapped, with the height left free; short text keeps a narrow bubble.
    if (label && label->getContentSize().width > kWrapWidth) {
        label->setDimensions(kWrapWidth, 0);
    }
    // Read after the wrapping, since that changes the size. The background adds 30 on each side:
    // text of 200 by 30 gets a bubble of 260 by 90.
    eng::Size textSize = label ? label->getContentSize() : eng::Size::ZERO;
    if (eng::Scale9Sprite* bg = eng::Scale9Sprite::createWithSpriteFrameName("game/tips_bg.png")) {
        // 20 on each side stays unstretched.
        const eng::Size frame = bg->getContentSize();
        bg->setCapInsets(eng::Rect(20, 20, frame.width - 40, frame.height - 40));
        bg->setPreferredSize(eng::Size(textSize.width + 60, textSize.height + 60));
        bg->setOpacity(230);
        toast->addChild(bg);
    } else {
        static bool logged = false;
        if (!logged) {
            logged = true;
            eng::log("showToast: frame game/tips_bg.png missing, the text shows alone");
        }
    }
    if (label) {
        label->setTextColor(eng::Color4B(0, 0, 0, 255));
        toast->addChild(label, 1);
    }

    toast->setScale(0.01f);
    // The callback fires 2.8 s after the start (0.2 + 0.1 + 2.0 + 0.5), just before the bubble is
    // removed.
    toast->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.1f), eng::ScaleTo::create(0.1f, 1.0f),
                                           eng::DelayTime::create(2.0f), eng::FadeOut::create(0.5f),
                                           eng::CallFunc::create([callback = std::move(callback)] {
                                               if (callback)
                                                   callback();
                                           }),
                                           eng::RemoveSelf::create()));
    return toast;
}
