/*
 * Builds the shared parts of dialogs: language-font labels, underlined text links with an icon,
 * and the yes/no panel of the quit and restart questions. Text is created first, then fitted, then
 * measured, because the link's tap area, underline and icon are all placed from the fitted size.
 * The reading direction of the current language decides the icon's side, and the row-sharing
 * arithmetic follows the same rule so that its results match what a link draws. The question panel
 * is put together from these pieces and the dialog kit.
 */
#include "ui/DialogPieces.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/nodes/LabelFit.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/CStrinCfg.h"
#include "ui/DialogKit.h"
#include "ui/LanguageId.h"
#include "ui/LanguageSprite.h"
#include "ui/MultiLanguageManager.h"
#include "ui/ZekSprites.h"

// The font is looked up once, at creation. Nothing here subscribes to language changes, so unlike
// MultiLangLabelTTF the label does not restyle itself after a switch.
eng::Label* zek_CreateLanguageText(const std::string& text, float fontSize, const eng::Size& box,
                                   eng::TextHAlignment hAlign, eng::TextVAlignment vAlign) {
    return eng::Label::createWithFont(text, MultiLanguageManager::getInstance()->getLanguageFont(), fontSize,
                                      box, hAlign, vAlign);
}

// The label's own dimensions serve as both the wrapping box and the limit. `fontSize` should be
// the size the label was made with, since fitting starts from it. A null label is ignored.
void zek_FitToOwnBox(eng::Label* label, float fontSize) {
    if (label) {
        const eng::Size box = label->getDimensions();
        eng::fitLabel(label, eng::LabelPlace{fontSize, box, box});
    }
}

bool zek_IsRightToLeft() {
    return language::isRightToLeft(MultiLanguageManager::getInstance()->getCurLanguageType());
}

namespace {
// Between a link's icon and its text.
constexpr float kLinkIconGap = 8;
}  // namespace

// Fitting must come before measuring: the tap size, the underline's length and the icon's place
// all derive from the text as finally shown. Returns null when the button itself cannot be made.
MySprite* zek_CreateTextLink(const eng::Size& size, const std::string& text, float fontSize,
                             const eng::Color3B& color, const char* lineFrame, const char* iconFrame,
                             MySprite::ClickCallback callback, const eng::Size& room) {
    eng::Label* label = zek_CreateLanguageText(text, fontSize);
    // Only the width switches fitting on; the default room of zero leaves the text at the given
    // size.
    if (label && room.width > 0) {
        eng::fitLabel(label, eng::LabelPlace{fontSize, eng::Size::ZERO, room});
    }
    const eng::Rect textRect = label ? label->getTextRect() : eng::Rect::ZERO;
    // Without a label the button's own width stands in, so underline and icon still get a sensible
    // place.
    const float textWidth = label ? textRect.size.width : size.width;
    const float textHeight = label ? label->getContentSize().height : 0;
    // Grown by whole units on each side, so the text stays on the very pixels it has in a
    // button of the given size.
    auto grown = [](float given, float needed) {
        // For a given 200 and a needed 205 this yields 200 + 2 * ceil(2.5) = 206. The middle moves
        // by exactly 3, a whole unit, where growing to 205 would shift it by 2.5.
        return needed > given ? given + 2 * std::ceil((needed - given) / 2) : given;
    };
    const eng::Size tapSize(grown(size.width, textWidth), grown(size.height, textHeight));
    MySprite* link = MySprite::createEmpty(tapSize, std::move(callback), kClickEffectScale);
    if (!link) {
        return nullptr;
    }
    const eng::Vec2 middle(tapSize.width / 2, tapSize.height / 2);
    if (label) {
        label->setTextColor(eng::Color4B(color.r, color.g, color.b, 255));
        label->setPosition(middle);
        link->addChild(label);
    }
    eng::Sprite* line = zek_CreateSprite(lineFrame);
    // An empty sprite has width 0, and dividing by it would give an infinite scale.
    if (line->getContentSize().width > 0) {
        line->setScaleX(textWidth / line->getContentSize().width);
    }
    line->setPosition(middle.x, middle.y - textHeight / 2 - 2);
    link->addChild(line);
    eng::Sprite* icon = zek_CreateSprite(iconFrame);
    // Measured from the text's centre to the icon's centre: a text 100 wide and an icon 30 wide
    // give 50 + 15 + 8 = 73.
    const float iconOffset = textWidth / 2 + icon->getContentSize().width / 2 + kLinkIconGap;
    icon->setPosition(zek_IsRightToLeft() ? middle.x + iconOffset : middle.x - iconOffset, middle.y);
    link->addChild(icon);
    return link;
}

// Caps both widths in two steps: each link against the panel's edge, then the pair against each
// other. Example, left to right: panel 600, margin 20, offset 140, icon 40, gap 10 give maxLeft
// 184, maxRight 280 and maxSum 444. Two texts of 300 become 184 and 280, together 464, so the
// right one is cut to 444 - 184 = 260.
void zek_ShareLinkRow(float panelWidth, float margin, float offset, float iconWidth, float gap,
                      float& leftWidth, float& rightWidth) {
    // Each text is centred on its link; the icon sits on the reading-start side of it.
    const float inner = panelWidth / 2 - margin;
    // Uses the same gap as zek_CreateTextLink; the two must agree or the computed rooms would not
    // match the drawn icon.
    const float iconRoom = iconWidth + kLinkIconGap;
    const bool rtl = zek_IsRightToLeft();
    // The outer side of each link reaches the panel's inner edge at most.
    const float maxLeft = 2 * (inner - offset - (rtl ? 0 : iconRoom));
    // A centred text extends half its width to either side, hence the factor 2. Only the link
    // whose icon faces the panel's edge loses icon room here: the left one normally, the right one
    // in a right-to-left language.
    const float maxRight = 2 * (inner - offset - (rtl ? iconRoom : 0));
    // The two inner sides meet at most `gap` apart, with one icon between them.
    const float maxSum = 2 * (2 * offset - iconRoom - gap);
    float left = std::min(leftWidth, std::max(0.0f, maxLeft));
    float right = std::min(rightWidth, std::max(0.0f, maxRight));
    // A text already under half keeps its width and the other takes the rest; only when both
    // exceed half are they made equal.
    if (left + right > maxSum) {
        const float half = maxSum / 2;
        if (left <= half) {
            right = maxSum - left;
        } else if (right <= half) {
            left = maxSum - right;
        } else {
            left = right = half;
        }
    }
    leftWidth = left;
    rightWidth = right;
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
    // Leaves 20 units free on each side of the picture, and keeps both dimensions at 1 or more
    // when the picture is smaller than that or empty.
    if (eng::Label* text = zek_CreateLanguageText(
            getLocalString(textKey), 32,
            eng::Size(std::max(boxSize.width - 40, 1.0f), std::max(boxSize.height - 40, 1.0f)))) {
        zek_FitToOwnBox(text, 32);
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
    // Elements of a braced list are const, so the callbacks are moved into the list but not out of
    // it again.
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
    // Reached even when a button could not be made, so touches are kept from the screen below in
    // that case too.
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
    // Lives as long as the program and is shared by all sprites: a frame name is reported once,
    // however many sprites ask for it.
    static std::set<std::string> reported;
    if (reported.insert(frameName).second) {
        eng::log("zek_ShowFrameIfCached: no sprite frame \"%s\", the picture stays", frameName.c_str());
    }
}
