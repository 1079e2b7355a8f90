/*
 * Looks for a worded image in the current language first and in English second. Each name is
 * checked in the frame cache before a sprite is made, and a null prefix counts as empty, leaving
 * just the stem.
 */
#include "ui/LanguageSprite.h"

#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/MultiLanguageManager.h"

eng::Sprite* createLanguageSprite(const char* prefix) {
    const std::string base = prefix ? prefix : "";
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    for (const std::string& stem :
         {MultiLanguageManager::getInstance()->getCurLanguageString(), std::string("english")}) {
        const std::string name = base + stem + ".png";
        if (frames.hasSpriteFrame(name)) {
            if (eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name)) {
                return sprite;
            }
        }
    }
    return eng::Sprite::create();
}
