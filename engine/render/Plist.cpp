/*
 * Reads an XML property list into a tree of Value objects and answers typed lookups on it. parse
 * lets tinyxml2 build the document, then parseElement copies it recursively, so the tree holds its
 * own text and outlives the document. Lookups fall back to the caller's default when a key is
 * absent or its type does not fit. The geometry parsers work apart from the tree, on strings such
 * as those it holds.
 */
#include "engine/render/Plist.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace eng::plist {
namespace {

// Fills `out` from one element and, for containers, from everything below it. A false result from
// any depth stops the whole parse and may leave `out` partly filled.
bool parseElement(const tinyxml2::XMLElement* element, Value& out, int depth) {
    // Bounds the recursion so that deeply nested input cannot exhaust the stack; the top element
    // is at depth 0, so 65 levels are accepted.
    if (depth > 64)
        return false;
    const char* name = element->Name();
    if (std::strcmp(name, "dict") == 0) {
        out.type = Value::Type::Dict;
        // Keys and values are siblings in the XML: each key takes the element right after it, and
        // the loop then jumps to the next key. A key with nothing after it fails the parse.
        for (const auto* key = element->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
            const auto* valueElement = key->NextSiblingElement();
            if (!valueElement)
                return false;
            Value value;
            if (!parseElement(valueElement, value, depth + 1))
                return false;
            // GetText is null for an empty key element, which is stored under "". A repeated key
            // replaces the earlier value.
            out.dict[key->GetText() ? key->GetText() : ""] = std::move(value);
        }
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        out.type = Value::Type::Array;
        for (const auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            Value value;
            if (!parseElement(child, value, depth + 1))
                return false;
            out.array.push_back(std::move(value));
        }
        return true;
    }
    const char* text = element->GetText() ? element->GetText() : "";
    if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        out.type = name[0] == 'i' ? Value::Type::Integer : Value::Type::Real;
        // Text that does not start with a number gives 0 here, without failing the parse.
        out.number = std::strtod(text, nullptr);
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.type = Value::Type::Bool;
        out.number = name[0] == 't' ? 1 : 0;
    } else {
        // string; date and data are kept as text too (our files have none).
        out.type = Value::Type::String;
        out.text = text;
    }
    return true;
}

// Reads numbers out of "{a,b}" or "{{a,b},{c,d}}", nothing but digits, signs, dots, braces,
// commas and spaces allowed, each one a float can hold.
bool parseNumbers(const std::string& text, float* out, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        // Braces and commas are skipped alike, so "{{1,2},{3,4}}" reads as 1, 2, 3, 4; the nesting
        // itself is not checked. The loop condition keeps the terminating zero away from strchr,
        // which would match it.
        if (std::strchr("{}, \t", *p)) {
            ++p;
            continue;
        }
        char* end = nullptr;
        double v = std::strtod(p, &end);
        // The count is checked before the store, so a third number in a point fails instead of
        // writing past `out`. The negated comparison also refuses NaN, which strtod accepts and
        // which compares false with everything.
        if (end == p || found == count || !(std::fabs(v) <= std::numeric_limits<float>::max()))
            return false;
        out[found++] = float(v);
        p = end;
    }
    return found == count;
}

}  // namespace

const Value* Value::find(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

double Value::numberOr(const std::string& key, double fallback) const {
    const Value* v = find(key);
    if (!v)
        return fallback;
    // A string counts when it starts with a number: "12px" gives 12, while "px" leaves end at the
    // start and gives the fallback.
    if (v->type == Type::String) {
        char* end = nullptr;
        double d = std::strtod(v->text.c_str(), &end);
        return end != v->text.c_str() ? d : fallback;
    }
    // What remains is Integer, Real or Bool, which share the number field, so true reads as 1.
    return v->type == Type::Dict || v->type == Type::Array || v->type == Type::None ? fallback : v->number;
}

std::string Value::stringOr(const std::string& key, const std::string& fallback) const {
    const Value* v = find(key);
    return v && v->type == Type::String ? v->text : fallback;
}

bool Value::boolOr(const std::string& key, bool fallback) const {
    const Value* v = find(key);
    if (!v)
        return fallback;
    if (v->type == Type::Bool || v->type == Type::Integer || v->type == Type::Real)
        return v->number != 0;
    return fallback;
}

bool parse(const std::string& xml, Value& root, std::string* error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        if (error)
            *error = doc.ErrorStr() ? doc.ErrorStr() : "XML error";
        return false;
    }
    const auto* plistElement = doc.FirstChildElement("plist");
    const auto* top = plistElement ? plistElement->FirstChildElement() : nullptr;
    if (!top) {
        if (error)
            *error = "no <plist> root";
        return false;
    }
    // Drops what the caller's value held, since parseElement adds to the containers it is given.
    // An XML error or a missing root returns earlier and leaves the value untouched.
    root = Value();
    if (!parseElement(top, root, 0)) {
        if (error)
            *error = "malformed property list";
        return false;
    }
    return true;
}

// Like the size and rect parsers below, writes its result only after every number was read, so on
// false the caller's value is unchanged.
bool parsePoint(const std::string& text, Vec2& point) {
    float v[2];
    if (!parseNumbers(text, v, 2))
        return false;
    point = Vec2(v[0], v[1]);
    return true;
}

bool parseSize(const std::string& text, Size& size) {
    float v[2];
    if (!parseNumbers(text, v, 2))
        return false;
    size = Size(v[0], v[1]);
    return true;
}

bool parseRect(const std::string& text, Rect& rect) {
    float v[4];
    if (!parseNumbers(text, v, 4))
        return false;
    rect = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace eng::plist
