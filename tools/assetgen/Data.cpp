// The hand-written data (db/, config/) is copied as it is; the words drawn on pictures are
// read from the same string tables the game uses, so pictures and texts never disagree.
#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/Stages.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// Reads the file byte for byte, without newline translation, and throws if it can't be opened.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// There is no fallback to another language: a missing word stops the run instead of leaving a
// wrong text in a picture. An empty word counts as found.
std::string WordTable::text(const std::string& key, const std::string& stem) const {
    for (const auto& [k, byStem] : entries) {
        if (k != key)
            continue;
        for (const auto& [s, t] : byStem)
            if (s == stem)
                return t;
    }
    throw std::runtime_error("no picture words for " + key + " in " + stem);
}

// Maps the name of a string table to a language tag; a name not listed here counts as English.
std::string WordTable::language(const std::string& stem) const {
    static const std::map<std::string, std::string> tags = {
        {"english", "en"},  {"chinese", "zh-cn"}, {"chinese_tradition", "zh-tw"},
        {"french", "fr"},   {"italian", "it"},    {"german", "de"},
        {"spanish", "es"},  {"russian", "ru"},    {"korean", "ko"},
        {"japanese", "ja"}, {"portuguese", "pt"}, {"arabic", "ar"},
        {"turkish", "tr"},  {"vietnamese", "vi"}, {"indonesian", "id"},
        {"farsi", "fa"}};
    auto it = tags.find(stem);
    return it == tags.end() ? "en" : it->second;
}

// The language list decides which string tables are read and in what order. Rows without a string
// "type" are passed over, but a listed language whose file is missing or doesn't parse ends the
// run.
WordTable readWordTable(const std::string& sourceAssets) {
    WordTable table;
    rapidjson::Document doc;
    std::string list = readAll(fs::path(sourceAssets) / "db/language_support.json");
    if (doc.Parse(list.c_str()).HasParseError() || !doc.IsArray())
        throw std::runtime_error("db/language_support.json is not a JSON array");
    for (const auto& row : doc.GetArray())
        if (row.IsObject() && row.HasMember("type") && row["type"].IsString())
            table.stems.push_back(row["type"].GetString());
    // Collects by key across the languages. The map sorts the keys, so the order of entries
    // doesn't depend on the files, while the words of one key follow the order of stems.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> byKey;
    for (const std::string& stem : table.stems) {
        std::string xml = readAll(fs::path(sourceAssets) / "db/language" / (stem + ".xml"));
        // The first argument has entities decoded, so an escaped ampersand arrives as a plain one.
        tinyxml2::XMLDocument x(true, tinyxml2::PRESERVE_WHITESPACE);
        if (x.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS || !x.RootElement())
            throw std::runtime_error("db/language/" + stem + ".xml does not parse");
        for (auto* e = x.RootElement()->FirstChildElement("item"); e; e = e->NextSiblingElement()) {
            const char* key = e->Attribute("key");
            const char* value = e->Attribute("value");
            // Takes keys that begin with "pic_"; the same letters further inside a key don't
            // count. Items without a key or a value are skipped.
            if (key && value && std::string(key).rfind("pic_", 0) == 0)
                byKey[key].push_back({stem, value});
        }
    }
    for (auto& [k, v] : byKey)
        table.entries.push_back({k, v});
    return table;
}

void copyData(AssetTree& tree, const std::string& sourceAssets) {
    for (const char* folder : {"db", "config"}) {
        fs::path base = fs::path(sourceAssets) / folder;
        for (const auto& entry : fs::recursive_directory_iterator(base)) {
            if (!entry.is_regular_file())
                continue;
            // The path relative to the source folder keeps the "db" or "config" part, such as
            // "db/language/english.xml", with forward slashes on each platform.
            std::string rel = fs::relative(entry.path(), sourceAssets).generic_string();
            tree.copyFile(rel, entry.path().string());
        }
    }
}

}  // namespace assetgen
