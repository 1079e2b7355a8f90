/*
 * Turns KEY=TYPE:VALUE text into typed settings, writes them to a UserDefault store and dumps a
 * store as JSON. parseSettingPreset converts one text without touching a store, so a bad one can
 * be reported before anything is written; applySettingPresets then hands the parsed values to the
 * setter of their type. Both the writing and the dump pick an entry's field by its type: integer
 * for Int and Bool, real for Float and Double, text for String.
 */
#include "engine/base/SettingPresets.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/NumberText.h"

namespace eng {
namespace {

// The shortest decimal that reads back as the same float: 0.1f dumps as 0.1, not 0.100000001.
double shortestFloat(float value) {
    char text[32];
    // Nine significant digits bring any finite float back exactly, so the loop ends on a matching
    // text: 0.1f stops at 6 digits, 1.0f/3 at 8 with 0.33333334.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    // Read as a double, the short decimal prints short again; widening the float itself would
    // carry its rounding error into the dump.
    return std::strtod(text, nullptr);
}

}  // namespace

bool parseSettingPreset(const std::string& text, SettingPreset& preset, std::string& error) {
    // The first '=' ends the key and the first ':' after it ends the type, so the value may hold
    // both: "a=string:b:c=d" gives key a and value b:c=d.
    auto eq = text.find('=');
    auto colon = eq == std::string::npos ? std::string::npos : text.find(':', eq + 1);
    if (eq == std::string::npos || eq == 0 || colon == std::string::npos) {
        error = "--set wants KEY=TYPE:VALUE, got \"" + text + "\"";
        return false;
    }
    preset.key = text.substr(0, eq);
    std::string type = text.substr(eq + 1, colon - eq - 1);
    std::string value = text.substr(colon + 1);
    // Clears what an earlier parse left in a reused preset. A failure below still leaves the new
    // key and this blank value behind.
    preset.value = UserDefault::Entry();
    long long integer = 0;
    double real = 0;
    if (type == "int") {
        // These bounds let applySettingPresets narrow the value to int without loss.
        if (!parseInteger(value, INT32_MIN, INT32_MAX, integer)) {
            error = "--set " + preset.key + ": \"" + value + "\" is not a 32-bit integer";
            return false;
        }
        preset.type = UserDefault::Type::Int;
        preset.value.integer = integer;
    } else if (type == "bool") {
        if (value != "true" && value != "false") {
            error = "--set " + preset.key + ": a bool is true or false, got \"" + value + "\"";
            return false;
        }
        preset.type = UserDefault::Type::Bool;
        preset.value.integer = value == "true";
    } else if (type == "float" || type == "double") {
        if (!parseReal(value, real)) {
            error = "--set " + preset.key + ": \"" + value + "\" is not a number";
            return false;
        }
        preset.type = type == "float" ? UserDefault::Type::Float : UserDefault::Type::Double;
        preset.value.real = real;
    } else if (type == "string") {
        preset.type = UserDefault::Type::String;
        preset.value.text = value;
    } else {
        error = "--set " + preset.key + ": unknown type \"" + type + "\" (int, bool, float, double, string)";
        return false;
    }
    // The type is kept in both places: applySettingPresets switches on the preset's, while the
    // entry's goes with the value.
    preset.value.type = preset.type;
    return true;
}

// Presets are written in order, so the last of several with the same key wins.
void applySettingPresets(UserDefault& store, const std::vector<SettingPreset>& presets) {
    for (const SettingPreset& p : presets) {
        switch (p.type) {
            case UserDefault::Type::Int:
                store.setIntegerForKey(p.key, int(p.value.integer));
                break;
            case UserDefault::Type::Bool:
                store.setBoolForKey(p.key, p.value.integer != 0);
                break;
            case UserDefault::Type::Float:
                store.setFloatForKey(p.key, float(p.value.real));
                break;
            case UserDefault::Type::Double:
                store.setDoubleForKey(p.key, p.value.real);
                break;
            case UserDefault::Type::String:
                store.setStringForKey(p.key, p.value.text);
                break;
        }
    }
}

std::string settingsToJson(const UserDefault& store) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, entry] : store.entries()) {
        // The explicit length keeps a key with a zero byte whole.
        writer.Key(key.c_str(), rapidjson::SizeType(key.size()));
        switch (entry.type) {
            case UserDefault::Type::Int:
                writer.Int64(entry.integer);
                break;
            case UserDefault::Type::Bool:
                writer.Bool(entry.integer != 0);
                break;
            case UserDefault::Type::Float:
                writer.Double(shortestFloat(float(entry.real)));
                break;
            case UserDefault::Type::Double:
                writer.Double(entry.real);
                break;
            case UserDefault::Type::String:
                writer.String(entry.text.c_str(), rapidjson::SizeType(entry.text.size()));
                break;
        }
    }
    writer.EndObject();
    return buffer.GetString();
}

}  // namespace eng
