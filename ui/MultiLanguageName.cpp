#include "ui/MultiLanguageName.h"

#include <new>

#include "ui/LanguageId.h"
#include "ui/MultiLanguageManager.h"

std::string MultiLanguageName::*MultiLanguageName::memberFor(const std::string& key) {
    struct Named {
        const char* key;
        std::string MultiLanguageName::*member;
    };
    static const Named kFields[] = {
        {"nameEN", &MultiLanguageName::_NameEN}, {"nameCN", &MultiLanguageName::_NameCN},
        {"nameTW", &MultiLanguageName::_NameTW}, {"nameFR", &MultiLanguageName::_NameFR},
        {"nameIT", &MultiLanguageName::_NameIT}, {"nameDE", &MultiLanguageName::_NameDE},
        {"nameES", &MultiLanguageName::_NameES}, {"nameNL", &MultiLanguageName::_NameNL},
        {"nameRU", &MultiLanguageName::_NameRU}, {"nameKR", &MultiLanguageName::_NameKR},
        {"nameJP", &MultiLanguageName::_NameJP}, {"nameHU", &MultiLanguageName::_NameHU},
        {"namePT", &MultiLanguageName::_NamePT}, {"nameAR", &MultiLanguageName::_NameAR},
        {"nameNO", &MultiLanguageName::_NameNO}, {"namePL", &MultiLanguageName::_NamePL},
        {"nameVN", &MultiLanguageName::_NameVN}, {"nameTH", &MultiLanguageName::_NameTH},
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
    record->autorelease();
    if (!object.IsObject()) {
        return record;
    }
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        if (!it->name.IsString() || !it->value.IsString()) {
            continue;
        }
        if (auto member = memberFor(it->name.GetString())) {
            record->*member = it->value.GetString();
        }
    }
    return record;
}

std::string MultiLanguageName::getName() const {
    const LanguageId id = MultiLanguageManager::getInstance()->getCurLanguageType();
    const std::string& picked = this->*memberFor(language::displayNameField(id));
    return picked.empty() ? _NameEN : picked;
}
