/*
 * Turns files on disk into plain structures that tests can assert on. readFile loads a whole file
 * as bytes; loadManifest, loadPlist and pngSize each parse that text, and plistNumbers splits the
 * geometry strings found inside a property list. A file that cannot be opened reads as an empty
 * string, which then fails to parse, so the result has ok false or is a null pointer. Check that
 * before using the contents.
 */
#pragma once

// Small readers for the generated asset tree, for tests: the manifest, property lists
// (atlases, particles), PNG sizes and whole files. Other areas' tests may include this to check
// that the names their code uses are in the manifest.

#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef GAME_ASSET_MANIFEST
#define GAME_ASSET_MANIFEST GAME_TEST_DATA_DIR "/../../assets/manifest.json"
#endif

namespace asset_test {

inline std::string assetRoot() {
    return GAME_ASSET_DIR;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool fileExists(const std::string& path) {
    return std::ifstream(path).good();
}

struct Manifest {
    bool ok = false;
    std::vector<std::string> languages;
    std::set<std::string> files;
    std::map<std::string, std::set<std::string>> atlases;  // plist -> frame names
    bool hasFrame(const std::string& name) const {
        for (const auto& [atlas, frames] : atlases)
            if (frames.count(name))
                return true;
        return false;
    }
};

// ok becomes true only after the whole document has been walked. An early return can leave files,
// languages and some atlases already filled, so test ok and not emptiness. Array elements that are
// not strings are skipped and do not clear ok.
inline Manifest loadManifest(const std::string& path = GAME_ASSET_MANIFEST) {
    Manifest m;
    rapidjson::Document doc;
    std::string text = readFile(path);
    if (doc.Parse(text.c_str()).HasParseError() || !doc.IsObject())
        return m;
    // HasMember comes before each lookup because RapidJSON's operator[] asserts on a missing
    // member.
    if (!doc.HasMember("files") || !doc["files"].IsArray() || !doc.HasMember("atlases") ||
        !doc["atlases"].IsObject() || !doc.HasMember("languages") || !doc["languages"].IsArray())
        return m;
    for (const auto& f : doc["files"].GetArray())
        if (f.IsString())
            m.files.insert(f.GetString());
    for (const auto& l : doc["languages"].GetArray())
        if (l.IsString())
            m.languages.push_back(l.GetString());
    for (const auto& a : doc["atlases"].GetObject()) {
        // operator[] creates the entry even for an empty frame list, so such an atlas still counts
        // in atlases.size().
        auto& frames = m.atlases[a.name.GetString()];
        if (!a.value.IsArray())
            return m;
        for (const auto& f : a.value.GetArray())
            if (f.IsString())
                frames.insert(f.GetString());
    }
    m.ok = true;
    return m;
}

// A property-list value: a dict, a string, a number or a boolean.
struct PlistValue {
    enum Kind { Dict, String, Integer, Real, Bool, Other } kind = Other;
    std::string text;
    double number = 0;
    bool boolean = false;
    std::vector<std::pair<std::string, std::shared_ptr<PlistValue>>> entries;  // dict entries in file order
    // Returns the first entry with the key, or null. The pointer belongs to this value and lives
    // only as long as the tree does. Duplicate keys stay in entries, which lets a test find them.
    const PlistValue* get(const std::string& key) const {
        for (const auto& [k, v] : entries)
            if (k == key)
                return v.get();
        return nullptr;
    }
};

inline std::shared_ptr<PlistValue> parsePlistValue(const tinyxml2::XMLElement* e) {
    auto v = std::make_shared<PlistValue>();
    std::string tag = e->Name();
    if (tag == "dict") {
        v->kind = PlistValue::Dict;
        // Children must alternate key, value. The body moves k onto the value and the loop header
        // then steps to the next key. A wrong tag, a key without a value or a bad nested dict
        // makes the whole tree null.
        for (const auto* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::string(k->Name()) != "key")
                return nullptr;
            const auto* value = k->NextSiblingElement();
            if (!value)
                return nullptr;
            auto parsed = parsePlistValue(value);
            if (!parsed)
                return nullptr;
            v->entries.push_back({k->GetText() ? k->GetText() : "", parsed});
            k = value;
        }
    } else if (tag == "string") {
        v->kind = PlistValue::String;
        v->text = e->GetText() ? e->GetText() : "";
    } else if (tag == "integer" || tag == "real") {
        v->kind = tag == "integer" ? PlistValue::Integer : PlistValue::Real;
        v->text = e->GetText() ? e->GetText() : "";
        // An empty number becomes NaN, which equals nothing and is greater than nothing, so such
        // checks on it fail.
        v->number = std::stod(v->text.empty() ? "nan" : v->text);
    } else if (tag == "true" || tag == "false") {
        v->kind = PlistValue::Bool;
        v->boolean = tag == "true";
    }
    // A tag not handled above, such as array, comes back with kind Other and not as null, so the
    // rest of the file still loads.
    return v;
}

// The root dict of a property-list file, or null when it does not parse.
inline std::shared_ptr<PlistValue> loadPlist(const std::string& path) {
    tinyxml2::XMLDocument doc;
    std::string text = readFile(path);
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return nullptr;
    const auto* root = doc.FirstChildElement("plist");
    if (!root || !root->FirstChildElement("dict"))
        return nullptr;
    return parsePlistValue(root->FirstChildElement("dict"));
}

// "{{x,y},{w,h}}" or "{w,h}" -> the integers in order.
inline std::vector<int> plistNumbers(const std::string& s) {
    std::vector<int> out;
    std::string cur;
    // Any character other than a digit or a minus ends the current number: "{{2,3},{78,60}}" gives
    // 2, 3, 78, 60. A decimal point is a separator too, so "1.5" would give 1 and 5.
    for (char c : s) {
        if ((c >= '0' && c <= '9') || c == '-') {
            cur += c;
        } else if (!cur.empty()) {
            out.push_back(std::stoi(cur));
            cur.clear();
        }
    }
    if (!cur.empty())
        out.push_back(std::stoi(cur));
    return out;
}

struct PngSize {
    int width = 0, height = 0;
    bool ok = false;
};

inline PngSize pngSize(const std::string& path) {
    std::string b = readFile(path);
    PngSize s;
    static const char sig[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes reach to the end of the height: signature at 0, chunk length at 8, chunk type at
    // 12, width at 16, height at 20.
    if (b.size() < 24 || b.compare(0, 8, std::string(sig, 8)) != 0 || b.compare(12, 4, "IHDR") != 0)
        return s;
    // Reads four bytes, highest first: 00 00 02 00 is 512. The uint8_t cast keeps a signed char
    // from spreading its sign bit over the higher bytes.
    auto be = [&](size_t at) {
        return int(uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
                   uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3])));
    };
    s.width = be(16);
    s.height = be(20);
    s.ok = true;
    return s;
}

}  // namespace asset_test
