#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/nodes/ArmatureData.h"

namespace eng {

// Skeletal animation data by armature name, loaded from their JSON files (with the files'
// atlases added to the sprite-frame cache), so armatures are made by name.
class ArmatureDataCache {
public:
    static ArmatureDataCache& getInstance();

    // Loads the file once; false with a log line when it is missing or malformed. An atlas that
    // cannot be loaded is logged by the frame cache; its bones then show nothing.
    bool addArmatureFileInfo(const std::string& file);
    // Null when no loaded file had that name.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    void removeArmatureData(const std::string& name);
    void removeAll();

private:
    ArmatureDataCache() = default;

    std::map<std::string, std::shared_ptr<const ArmatureData>> _byName;
    std::set<std::string> _loadedFiles;
};

}  // namespace eng
