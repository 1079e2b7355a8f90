#include "ui/DialogPieces.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/CStrinCfg.h"
#include "ui/DialogKit.h"
#include "ui/LanguageSprite.h"
#include "ui/MultiLanguageManager.h"
#include "ui/ZekSprites.h"

eng::Label* zek_CreateLanguageText(const std::string& text, float fontSize, const eng::Size& box,
                                   eng::TextHAlignment hAlign, eng::TextVAlignment vAlign) {
    return eng::Label::createWithFont(text, MultiLanguageManager::getInstance()->getLanguageFont(), fontSize,
                                      box, hAlign, vAlign);
}

MySprite* zek_CreateTextLink(const eng::Size& size, const std::string& text, float fontSize,
                             const eng::Color3B& color, const char* lineFrame, const char* iconFrame,
                             MySprite::ClickCallback callback) {
    MySprite* link = MySprite::createEmpty(size, std::move(callback), kClickEffectScale);
    if (!link) {
        return nullptr;
    }
    const eng::Vec2 middle(size.width / 2, size.height / 2);
    eng::Label* label = zek_CreateLanguageText(text, fontSize);
    if (label) {
        label->setTextColor(eng::Color4B(color.r, color.g, color.b, 255));
        label->setPosition(middle);
        link->addChild(label);
    }
    const float textWidth = label ? label->getContentSize().width : size.width;
    eng::Sprite* line = zek_CreateSprite(lineFrame);
    if (line->getContentSize().width > 0) {
        line->setScaleX(textWidth / line->getContentSize().width);
    }
    const float textHeight = label ? label->getContentSize().height : 0;
    line->setPosition(middle.x, middle.y - textHeight / 2 - 2);
    link->addChild(line);
    eng::Sprite* icon = zek_CreateSprite(iconFrame);
    icon->setPosition(middle.x - textWidth / 2 - icon->getContentSize().width / 2 - 8, middle.y);
    link->addChild(icon);
    return link;
}

eng::Sprite* zek_BuildQuestionPanel(eng::Node* dialog, const char* titlePrefix, const char* textKey,
                                    MySprite::ClickCallback left, MySprite::ClickCallback right) {
    eng::Sprite* panel = zek_AddDialogMaskAndPanel(dialog, "img/bg_dialog_small.png");
    if (!panel) {
        return nullptr;
    }
    const eng::Size size = panel->getContentSize();

    eng::Sprite* title = createLanguageSprite(titlePrefix);
    title->setPosition(size.width / 2, size.height - 88);
    panel->addChild(title);

    eng::Sprite* box = zek_CreateSprite("dialog/textbox.png");
    box->setPosition(size.width / 2, size.height - 222);
    panel->addChild(box);
    const eng::Size boxSize = box->getContentSize();
    if (eng::Label* text = zek_CreateLanguageText(
            getLocalString(textKey), 32,
            eng::Size(std::max(boxSize.width - 40, 1.0f), std::max(boxSize.height - 40, 1.0f)))) {
        text->setPosition(boxSize.width / 2, boxSize.height / 2);
        box->addChild(text);
    }

    // The left button answers yes (quit, restart), the right one plays on.
    struct Button {
        const char* image;
        const char* caption;
        float x;
        MySprite::ClickCallback callback;
    };
    for (const Button& b :
         {Button{"quit/btn_quit.png", "quit/btn_playon2.png", size.width / 2 - 145, std::move(left)},
          Button{"quit/btn_playon.png", "quit/btn_quit2.png", size.width / 2 + 145, std::move(right)}}) {
        MySprite* button = zek_CreateMySprite(b.image, b.callback, kClickEffectScale);
        if (!button) {
            continue;
        }
        button->setPosition(b.x, 100);
        eng::Sprite* caption = zek_CreateSprite(b.caption);
        caption->setPosition(button->getContentSize().width / 2, 70);
        button->addChild(caption);
        panel->addChild(button);
    }
    zek_SwallowAllTouches(dialog);
    return panel;
}

void zek_ShowFrameIfCached(eng::Sprite* sprite, const std::string& frameName) {
    if (!sprite) {
        return;
    }
    if (eng::SpriteFrameCache::getInstance().hasSpriteFrame(frameName)) {
        sprite->setSpriteFrame(frameName);
        return;
    }
    static std::set<std::string> reported;
    if (reported.insert(frameName).second) {
        eng::log("zek_ShowFrameIfCached: no sprite frame \"%s\", the picture stays", frameName.c_str());
    }
}
