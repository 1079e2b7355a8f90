/*
 * Reads a name given once per language from a JSON object and returns the one for the current
 * language. memberFor ties each JSON key to the string member that holds it, and both directions
 * go through it: parse to store a value, getName to fetch one. The current language is asked for
 * on each getName call, so a language switch needs no new parse.
 */
#include "ui/MultiLanguageName.h"

#include <new>

#include "ui/LanguageId.h"
#include "ui/MultiLanguageManager.h"

std::string MultiLanguageName::*MultiLanguageName::memberFor(const std::string& key) {
    struct Named {
        const char* key;
        std::string MultiLanguageName::*member;
    };
    // The match is exact and case-sensitive. A new language needs a row here as well as its
    // member.
    static const Named kFields[] = {
        {"nameEN", &MultiLanguageName::mNameEN}, {"nameCN", &MultiLanguageName::mNameCN},
        {"nameTW", &MultiLanguageName::mNameTW}, {"nameFR", &MultiLanguageName::mNameFR},
        {"nameIT", &MultiLanguageName::mNameIT}, {"nameDE", &MultiLanguageName::mNameDE},
        {"nameES", &MultiLanguageName::mNameES}, {"nameNL", &MultiLanguageName::mNameNL},
        {"nameRU", &MultiLanguageName::mNameRU}, {"nameKR", &MultiLanguageName::mNameKR},
        {"nameJP", &MultiLanguageName::mNameJP}, {"nameHU", &MultiLanguageName::mNameHU},
        {"namePT", &MultiLanguageName::mNamePT}, {"nameAR", &MultiLanguageName::mNameAR},
        {"nameNO", &MultiLanguageName::mNameNO}, {"namePL", &MultiLanguageName::mNamePL},
        {"nameVN", &MultiLanguageName::mNameVN}, {"nameTH", &MultiLanguageName::mNameTH},
    };
    for (const Named& named : kFields) {
        if (key == named.key) {
            return named.member;
        }
    }
    return nullptr;
}

MultiLanguageName* MultiLanguageName::parse(const rapidjson::Value& object) {
    auto* record = new (std::nothrow) MultiLanguageName();
    if (!record) {
        return nullptr;
    }
    // Autoreleased before the content is looked at, so a value that is not an object still yields
    // a valid record with empty names.
    record->autorelease();
    if (!object.IsObject()) {
        return record;
    }
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        if (!it->name.IsString() || !it->value.IsString()) {
            continue;
        }
        // Unknown keys give null and are skipped. If a key occurs twice, the later value
        // overwrites the earlier one.
        if (auto member = memberFor(it->name.GetString())) {
            record->*member = it->value.GetString();
        }
    }
    return record;
}

std::string MultiLanguageName::getName() const {
    const LanguageId id = MultiLanguageManager::getInstance()->getCurLanguageType();
    const std::string& picked = this->*memberFor(language::displayNameField(id));
    return picked.empty() ? mNameEN : picked;
}
