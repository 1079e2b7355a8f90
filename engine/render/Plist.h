#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng::plist {

// One value of an XML property list.
struct Value {
    enum class Type { None, Dict, Array, String, Integer, Real, Bool };
    Type type = Type::None;
    std::string text;   // String
    double number = 0;  // Integer, Real, Bool (0/1)
    std::map<std::string, Value> dict;
    std::vector<Value> array;

    const Value* find(const std::string& key) const;
    // Number of a numeric key (strings holding a number count too), or `fallback`.
    double numberOr(const std::string& key, double fallback) const;
    std::string stringOr(const std::string& key, const std::string& fallback) const;
    bool boolOr(const std::string& key, bool fallback) const;
};

// Parses property-list XML; false with `error` set when it is not one.
bool parse(const std::string& xml, Value& root, std::string* error = nullptr);

// "{x,y}" and "{{x,y},{w,h}}" as written by sprite-sheet tools; false when malformed.
bool parsePoint(const std::string& text, Vec2& point);
bool parseSize(const std::string& text, Size& size);
bool parseRect(const std::string& text, Rect& rect);

}  // namespace eng::plist
