#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/base/Ref.h"

// A name given once per language ("nameEN", "nameCN", ... in a JSON object), read back in the
// current language.
class MultiLanguageName : public eng::Ref {
public:
    // A record from the object's name fields; fields the object lacks stay empty.
    static MultiLanguageName* parse(const rapidjson::Value& object);
    // The name for the current language; the English one when that is empty or has no field.
    std::string getName() const;

    ~MultiLanguageName() override = default;

#define MULTI_LANGUAGE_NAME_FIELD(Field)                \
    virtual const std::string& get##Field() const {     \
        return m##Field;                                \
    }                                                   \
    virtual void set##Field(const std::string& value) { \
        m##Field = value;                               \
    }
    MULTI_LANGUAGE_NAME_FIELD(NameEN)
    MULTI_LANGUAGE_NAME_FIELD(NameCN)
    MULTI_LANGUAGE_NAME_FIELD(NameTW)
    MULTI_LANGUAGE_NAME_FIELD(NameFR)
    MULTI_LANGUAGE_NAME_FIELD(NameIT)
    MULTI_LANGUAGE_NAME_FIELD(NameDE)
    MULTI_LANGUAGE_NAME_FIELD(NameES)
    MULTI_LANGUAGE_NAME_FIELD(NameNL)
    MULTI_LANGUAGE_NAME_FIELD(NameRU)
    MULTI_LANGUAGE_NAME_FIELD(NameKR)
    MULTI_LANGUAGE_NAME_FIELD(NameJP)
    MULTI_LANGUAGE_NAME_FIELD(NameHU)
    MULTI_LANGUAGE_NAME_FIELD(NamePT)
    MULTI_LANGUAGE_NAME_FIELD(NameAR)
    MULTI_LANGUAGE_NAME_FIELD(NameNO)
    MULTI_LANGUAGE_NAME_FIELD(NamePL)
    MULTI_LANGUAGE_NAME_FIELD(NameVN)
    MULTI_LANGUAGE_NAME_FIELD(NameTH)
#undef MULTI_LANGUAGE_NAME_FIELD

private:
    MultiLanguageName() = default;
    // The member holding the field called `key` ("nameEN", ...), or null.
    static std::string MultiLanguageName::*memberFor(const std::string& key);

    std::string mNameEN, mNameCN, mNameTW, mNameFR, mNameIT, mNameDE, mNameES, mNameNL, mNameRU, mNameKR,
        mNameJP, mNameHU, mNamePT, mNameAR, mNameNO, mNamePL, mNameVN, mNameTH;
};
