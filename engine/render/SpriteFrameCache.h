#pragma once

#include <set>
#include <string>

#include "engine/base/RefMap.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

// Sprite frames by name, loaded from property-list atlases ("frames" with frame, offset,
// rotated, sourceSize; "metadata" with textureFileName relative to the plist's folder).
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads every frame of the atlas (once per file); false with a log line when the file or its
    // texture is missing or malformed. Frames already in the cache under the same name are replaced.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (logged once per name) when unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;

    Map<std::string, SpriteFrame*> _frames;
    std::set<std::string> _loadedFiles;
    mutable std::set<std::string> _missingLogged;
};

}  // namespace eng
