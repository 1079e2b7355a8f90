/*
 * Holds the languages on offer, the current one and a font for each language id, and loads the
 * matching string table. Starting up reads the support list, takes the stored language or else the
 * device's, and loads its strings without storing the choice. A later change takes the same
 * loading path, but also stores the id and then notifies listeners. A language that is not in the
 * list gets the English strings.
 */
#include "ui/MultiLanguageManager.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/UserDefault.h"
#include "engine/text/TextRasterizer.h"
#include "ui/CStrinCfg.h"
#include "ui/DeviceLocale.h"

namespace {
MultiLanguageManager* s_instance = nullptr;
}

MultiLanguageManager* MultiLanguageManager::getInstance() {
    if (!s_instance) {
        s_instance = new MultiLanguageManager();
    }
    return s_instance;
}

void MultiLanguageManager::destroyInstance() {
    eng::safeRelease(s_instance);
}

MultiLanguageManager::MultiLanguageManager() {
    // Every id has a usable font from the start; bindLanguageFont replaces single slots.
    _fonts.fill("fonts/arialbd.ttf");
}

void MultiLanguageManager::setSupportLanguageCount(int count) {
    _supportLanguageCount = std::clamp(count, 0, kMaxLanguages);
}

LanguageId MultiLanguageManager::deviceLanguage() {
    const DeviceLocale locale = getDeviceLocale();
    return language::fromDeviceCodes(locale.language, locale.country);
}

// The list has to be read before the language is loaded, because loadLanguage checks it to choose
// the string file. If the list is missing or unreadable it stays empty, and the English strings
// are loaded.
void MultiLanguageManager::init(const char* path) {
    // A second start (the splash built again) reads the list afresh instead of appending to it.
    _supportLanguageCount = 0;
    readSupportList(path);
    // The device's language is only the default for a player without a stored choice. Passing
    // false below keeps that guess out of the settings, so a later start can still follow a
    // changed device language.
    const LanguageId id = eng::UserDefault::getInstance().getIntegerForKey(kLanguageKey, deviceLanguage());
    loadLanguage(id, false);
}

void MultiLanguageManager::readSupportList(const char* path) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    if (!path || !files.isFileExist(path)) {
        eng::log("MultiLanguageManager::init no language list %s", path ? path : "(null)");
        return;
    }
    const std::string json = files.getStringFromFile(path);
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        eng::log("MultiLanguageManager::init %s is not a JSON array", path);
        return;
    }
    // One bad row does not cost the rest of the list: it is skipped and reading goes on.
    for (const rapidjson::Value& row : doc.GetArray()) {
        if (!row.IsObject()) {
            eng::log("MultiLanguageManager::init skipping a row that is not an object in %s", path);
            continue;
        }
        auto text = [&row](const char* member) -> std::string {
            auto it = row.FindMember(member);
            // A missing member and one that is not a string both read as an empty text.
            return it != row.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
        };
        const std::string type = text("type");
        auto support = row.FindMember("support");
        // A row without "support" is accepted. When the member is present, only the boolean true
        // lets the row in; false, 1 or "true" leave it out.
        if (support != row.MemberEnd() && !(support->value.IsBool() && support->value.GetBool())) {
            continue;
        }
        addLanguage(parse(type.c_str()), text("name"));
    }
}

void MultiLanguageManager::addLanguage(LanguageId id, const std::string& name) {
    if (_supportLanguageCount >= kMaxLanguages) {
        // The picker has room for kMaxLanguages rows; later ones are left out.
        eng::log("MultiLanguageManager::init language list full (%d rows), leaving out \"%s\"", kMaxLanguages,
                 name.c_str());
        return;
    }
    // The count doubles as the next free slot, so the entries below it are the valid ones and it
    // may rise only after the slot is filled.
    _languages[static_cast<size_t>(_supportLanguageCount)] = {id, name, true};
    ++_supportLanguageCount;
}

namespace {

// The language code of a string file, for line breaking.
const char* textLanguageOf(const std::string& stem) {
    static const std::pair<const char*, const char*> kCodes[] = {
        {"chinese", "zh-cn"}, {"chinese_tradition", "zh-tw"},
        {"french", "fr"},     {"italian", "it"},
        {"german", "de"},     {"spanish", "es"},
        {"russian", "ru"},    {"korean", "ko"},
        {"japanese", "ja"},   {"portuguese", "pt"},
        {"arabic", "ar"},     {"turkish", "tr"},
        {"vietnamese", "vi"}, {"indonesian", "id"},
        {"farsi", "fa"},      {"dutch", "nl"},
        {"hungarian", "hu"},  {"norwegian", "nb"},
        {"polish", "pl"},
    };
    // Whole names are compared, so "chinese" does not catch "chinese_tradition". A stem without a
    // pair, such as "english", gets "en".
    for (const auto& [name, code] : kCodes) {
        if (stem == name) {
            return code;
        }
    }
    return "en";
}

}  // namespace

// The current type is set to `id` even when the list lacks it; only the strings and line-breaking
// rules fall back. With Dutch (7) unlisted, the type is 7 while db/language/english.xml is loaded.
void MultiLanguageManager::loadLanguage(LanguageId id, bool save) {
    setCurLanguageType(id);
    if (save) {
        eng::UserDefault::getInstance().setIntegerForKey(kLanguageKey, id);
    }
    const std::string stem = isLanguageSupport(id) ? toString(id) : "english";
    CStrinCfg* table = CSingleton<CStrinCfg>::getInstance();
    // The file name must be set before loadString, which would otherwise work with the previous
    // language's file.
    CStrinCfg::setStringFile("db/language/" + stem + ".xml");
    table->loadString();
    // Labels break lines by the rules of the words they now show.
    eng::text::setTextLanguage(textLanguageOf(stem));
}

// Notifies only after the new strings are loaded: listeners such as MultiLangLabelTTF fetch their
// text during the notification and would otherwise show the old language again.
void MultiLanguageManager::changeLanguage(LanguageId id) {
    loadLanguage(id, true);
    eng::NotificationCenter::getInstance().postNotification(kLanguageChangedNotification);
}

bool MultiLanguageManager::isLanguageSupport(LanguageId id) const {
    for (int i = 0; i < _supportLanguageCount; ++i) {
        const LanguageEntry& entry = _languages[static_cast<size_t>(i)];
        if (entry.id == id && entry.supported) {
            return true;
        }
    }
    return false;
}

// Ids outside the font array share slot 0, the one for English. The result refers to the manager's
// own string, so a later bindLanguageFont for that slot changes what it reads.
const std::string& MultiLanguageManager::getLanguageFont(LanguageId id) const {
    if (id < 0 || id >= kMaxLanguages) {
        return _fonts[0];
    }
    return _fonts[static_cast<size_t>(id)];
}

void MultiLanguageManager::bindLanguageFont(LanguageId id, const char* fontFile) {
    // Bad ids and a null name are ignored and the earlier font stays; assigning null to a
    // std::string would be undefined.
    if (id < 0 || id >= kMaxLanguages || !fontFile) {
        return;
    }
    _fonts[static_cast<size_t>(id)] = fontFile;
}
