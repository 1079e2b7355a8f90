/*
 * Turns property-list atlases into named frames and hands them out by name. Loading a file finds
 * its texture beside the plist, checks each entry against the texture's pixel size and puts the
 * good ones into one map, which frames added by hand share. A separate set remembers the files
 * that were loaded. Removing a single frame leaves that set alone, so its file does not load again
 * until everything is cleared.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Plist.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {
namespace {

// Keeps the trailing slash so that a file name can be appended directly: "ui/a.plist" gives "ui/",
// and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile) {
    if (_loadedFiles.count(plistFile))
        return true;
    std::string xml = FileUtils::getInstance().getStringFromFile(plistFile);
    if (xml.empty()) {
        log("SpriteFrameCache::addSpriteFramesWithFile: missing \"%s\"", plistFile.c_str());
        return false;
    }
    plist::Value root;
    std::string error;
    if (!plist::parse(xml, root, &error) || root.type != plist::Value::Type::Dict) {
        log("SpriteFrameCache::addSpriteFramesWithFile: \"%s\" is not a property list: %s", plistFile.c_str(),
            error.c_str());
        return false;
    }
    const plist::Value* frames = root.find("frames");
    const plist::Value* metadata = root.find("metadata");
    std::string textureName = metadata ? metadata->stringOr("textureFileName", "") : "";
    if (!frames || frames->type != plist::Value::Type::Dict || textureName.empty()) {
        log("SpriteFrameCache::addSpriteFramesWithFile: \"%s\" has no frames or texture", plistFile.c_str());
        return false;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(folderOf(plistFile) + textureName);
    if (!texture)
        return false;
    const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    int bad = 0;
    for (const auto& [name, entry] : frames->dict) {
        Rect rect;
        Vec2 offset;
        Size source;
        bool rotated = entry.boolOr("rotated", false);
        if (!plist::parseRect(entry.stringOr("frame", ""), rect) || rect.size.width <= 0 ||
            rect.size.height <= 0) {
            ++bad;
            continue;
        }
        if (!plist::parsePoint(entry.stringOr("offset", "{0,0}"), offset))
            offset = Vec2::ZERO;
        // Without a usable source size the frame counts as untrimmed.
        if (!plist::parseSize(entry.stringOr("sourceSize", ""), source))
            source = rect.size;
        // The rect has the displayed size, so a rotated entry swaps its sides before the bounds
        // check: a 30x50 frame at x 100 reaches to x 150 on the texture, not 130.
        float storedW = rotated ? rect.size.height : rect.size.width;
        float storedH = rotated ? rect.size.width : rect.size.height;
        if (rect.origin.x < 0 || rect.origin.y < 0 || rect.origin.x + storedW > texW ||
            rect.origin.y + storedH > texH) {
            ++bad;
            continue;
        }
        if (auto* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, source))
            _frames.insert(name, frame);
    }
    if (bad)
        log("SpriteFrameCache::addSpriteFramesWithFile: \"%s\": skipped %d malformed frame(s)",
            plistFile.c_str(), bad);
    // Reached even when entries were skipped, so a repeated call neither parses nor logs again.
    // The failures above return before this, so those files can be tried again.
    _loadedFiles.insert(plistFile);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistFile) const {
    return _loadedFiles.count(plistFile) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    _frames.insert(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = _frames.at(name);
    // insert() reports whether the name is new, which limits the log to the first miss. The names
    // stay noted even after removeSpriteFrames().
    if (!frame && _missingLogged.insert(name).second)
        log("SpriteFrameCache::getSpriteFrameByName: no frame \"%s\"", name.c_str());
    return frame;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return _frames.at(name) != nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    _frames.erase(name);
}

// Both go together: with the file names left behind, a later load would return true at once and
// bring no frames back.
void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _loadedFiles.clear();
}

}  // namespace eng
