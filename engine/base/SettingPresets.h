#pragma once

#include <string>
#include <vector>

#include "engine/base/UserDefault.h"

namespace eng {

// A setting given as KEY=TYPE:VALUE (the runner's --set), written before the application starts.
struct SettingPreset {
    std::string key;
    UserDefault::Type type = UserDefault::Type::Int;
    UserDefault::Entry value;
};

// "KEY=TYPE:VALUE" with TYPE int, bool, float, double or string (the rest taken as it is).
// False with `error` naming what is wrong.
bool parseSettingPreset(const std::string& text, SettingPreset& preset, std::string& error);
void applySettingPresets(UserDefault& store, const std::vector<SettingPreset>& presets);

// Every setting as one JSON object, values with their JSON types (bool, integer, number, string):
// the settings dump of the runner and of the phone host.
std::string settingsToJson(const UserDefault& store);

}  // namespace eng
