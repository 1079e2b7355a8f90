/*
 * Loads armature files and keeps their parsed data by armature name, where Armature::init() looks
 * it up. Loading a file also loads its atlases, so that display names can be resolved. The data is
 * shared: removing or replacing an entry leaves existing armatures with what they hold.
 */
#include "engine/nodes/ArmatureDataCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace eng {

ArmatureDataCache& ArmatureDataCache::getInstance() {
    static ArmatureDataCache cache;
    return cache;
}

bool ArmatureDataCache::addArmatureFileInfo(const std::string& file) {
    if (_loadedFiles.count(file)) {
        return true;
    }
    std::string json = FileUtils::getInstance().getStringFromFile(file);
    if (json.empty()) {
        log("ArmatureDataCache::addArmatureFileInfo: no file \"%s\"", file.c_str());
        return false;
    }
    auto data = std::make_shared<ArmatureData>();
    std::string error;
    if (!ArmatureData::parse(json, *data, &error)) {
        log("ArmatureDataCache::addArmatureFileInfo: cannot use \"%s\": %s", file.c_str(), error.c_str());
        return false;
    }
    // For "anim/hero.json" the folder is "anim/"; a bare file name gives an empty one.
    size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    for (const std::string& atlas : data->atlases) {
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(folder + atlas);
    }
    // A later file with the same armature name replaces the earlier data.
    _byName[data->name] = data;
    _loadedFiles.insert(file);
    return true;
}

std::shared_ptr<const ArmatureData> ArmatureDataCache::getArmatureData(const std::string& name) const {
    auto found = _byName.find(name);
    return found == _byName.end() ? nullptr : found->second;
}

void ArmatureDataCache::removeArmatureData(const std::string& name) {
    _byName.erase(name);
    // The whole set is cleared because it does not record which file supplied which name.
    _loadedFiles.clear();  // a file may be loaded again to bring its data back
}

void ArmatureDataCache::removeAll() {
    _byName.clear();
    _loadedFiles.clear();
}

}  // namespace eng
