/*
 * Fills a layer with a column of language names and a close button in the top right corner. The
 * names come from the language manager's list, and each item carries its language id as its tag. A
 * tap hands that id to the manager, which loads, stores and announces the language; the layer
 * stays open until the close button removes it.
 */
#include "ui/LanguageSettingLayer.h"

#include <algorithm>
#include <vector>

#include "engine/base/Director.h"
#include "engine/nodes/Menu.h"
#include "ui/MultiLanguageManager.h"
#include "ui/MySprite.h"

bool LanguageSettingLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    const eng::Size win = eng::Director::getInstance().getWinSize();
    // Named after its frame, as every kit button is.
    MySprite* close = zek_CreateMySprite(
        "dialog/close.png", [this](MySprite* b) { cancelCallback(b); }, kClickEffectScaleScreen);
    if (close) {
        const eng::Size size = close->getContentSize();
        close->setPosition(win.width - size.width / 2 - 10, win.height - size.height / 2 - 10);
        // Takes touches over an area larger than the picture, which makes the corner button easier
        // to hit.
        close->setTouchAreaSizeScale(2.0f);
        addChild(close);
    }

    MultiLanguageManager* languages = MultiLanguageManager::getInstance();
    const auto& list = languages->getDisplayNameList();
    // Bounded by both numbers, so the index stays inside the list even if the count is larger.
    const int count = std::min<int>(languages->getSupportLanguageCount(), static_cast<int>(list.size()));
    std::vector<eng::MenuItem*> items;
    for (int i = 0; i < count; ++i) {
        const LanguageEntry& entry = list[static_cast<size_t>(i)];
        eng::MenuItemLabel* item =
            eng::MenuItemLabel::createWithText(entry.name, "sans", 50, [](eng::Ref* sender) {
                // The handler captures nothing and reads the id from the tapped item, so the tag
                // set below must be the language id and not the row index.
                const int id = static_cast<eng::Node*>(sender)->getTag();
                MultiLanguageManager::getInstance()->changeLanguage(static_cast<LanguageId>(id));
            });
        if (!item) {
            continue;
        }
        item->setTag(static_cast<int>(entry.id));
        items.push_back(item);
    }
    eng::Menu* menu = eng::Menu::createWithArray(items);
    if (menu) {
        menu->alignItemsVerticallyWithPadding(20);
        addChild(menu);
    }
    return true;
}

void LanguageSettingLayer::cancelCallback(MySprite*) {
    removeFromParent();
}
