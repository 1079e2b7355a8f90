/*
 * Maps language ids to file stems, display-name fields and support-list names, and device codes to
 * ids, all from one constant table. Lookups by id index the table directly behind a bounds check,
 * while lookups by name or device code search it. Unknown input ends in English or its field
 * rather than in an error. Device codes are first brought to their old spelling, then matched in a
 * separate order list, and the country is consulted only for Chinese.
 */
#include "ui/LanguageId.h"

#include <array>
#include <cctype>
#include <cstring>

namespace language {
namespace {

struct LanguageRow {
    LanguageId id;
    const char* stem;
    const char* typeName;    // null: the support list cannot name it
    const char* deviceCode;  // null: no device language leads to it
    const char* nameField;   // null: shown with the English name
};

// The row at index n must describe id n, because row() uses the id as the index. A new language
// therefore goes at the position of its id, with the array size raised to match. Stems may repeat,
// as nothing searches by stem.
constexpr std::array<LanguageRow, 25> kLanguages{{
    {english, "english", "english", nullptr, "nameEN"},
    {chinese, "chinese", "chinese", "zh", "nameCN"},
    {chineseTradition, "chinese_tradition", "chinese_tradition", nullptr, "nameTW"},
    {french, "french", "french", "fr", "nameFR"},
    {italian, "italian", "italian", "it", "nameIT"},
    {german, "german", "german", "de", "nameDE"},
    {spanish, "spanish", "spanish", "es", "nameES"},
    {dutch, "dutch", nullptr, "nl", "nameNL"},
    {russian, "russian", "russian", "ru", "nameRU"},
    {korean, "korean", "korean", "ko", "nameKR"},
    {japanese, "japanese", "japanese", "ja", "nameJP"},
    {hungarian, "hungarian", nullptr, "hu", "nameHU"},
    {portuguese, "portuguese", "portuguese", "pt", "namePT"},
    {arabic, "arabic", "arabic", "ar", "nameAR"},
    {norwegian, "norwegian", nullptr, "nb", "nameNO"},
    {polish, "polish", nullptr, "pl", "namePL"},
    {turkish, "turkish", "turkish", "tr", nullptr},
    {ukrainian, "english", nullptr, "uk", nullptr},
    {romanian, "english", nullptr, "ro", nullptr},
    {bulgarian, "english", nullptr, "bg", nullptr},
    {belarusian, "english", nullptr, "be", nullptr},
    {vietnamese, "vietnamese", "vietnamese", "vi", "nameVN"},
    {thai, "english", nullptr, nullptr, "nameTH"},
    {indonesian, "indonesian", "indonesian", "in", nullptr},
    {farsi, "farsi", "farsi", "fa", nullptr},
}};

// The order in which device codes are tried; the first match wins.
constexpr std::array<LanguageId, 22> kDeviceCodeOrder{
    chinese,   japanese,   french,     italian,    german,    spanish,    dutch,   russian,
    hungarian, portuguese, korean,     arabic,     norwegian, polish,     turkish, ukrainian,
    romanian,  bulgarian,  belarusian, indonesian, farsi,     vietnamese,
};

// Null for a negative id or one past the table, so callers that take ids from outside must check
// the result.
const LanguageRow* row(LanguageId id) {
    if (id < 0 || id >= static_cast<LanguageId>(kLanguages.size())) {
        return nullptr;
    }
    return &kLanguages[static_cast<size_t>(id)];
}

// Compares exactly two characters, so "zh-Hant" and "zh_CN" both match "zh". A text shorter than
// two characters never matches. `prefix` must not be null: each id in kDeviceCodeOrder therefore
// needs a deviceCode in its row.
bool startsWith(const std::string& text, const char* prefix) {
    return text.size() >= 2 && std::strncmp(text.c_str(), prefix, 2) == 0;
}

// Hosts and locales spell countries in either case ("tw", "TW").
std::string lowerCase(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char matters: std::tolower is undefined for negative values other
        // than EOF, which a plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

const char* fileStem(LanguageId id) {
    const LanguageRow* r = row(id);
    return r ? r->stem : "english";
}

// Rows without a typeName are passed over, so "dutch" yields english although the table has a
// Dutch row.
LanguageId fromTypeName(const char* typeName) {
    if (!typeName) {
        return english;
    }
    for (const LanguageRow& r : kLanguages) {
        if (r.typeName && std::strcmp(r.typeName, typeName) == 0) {
            return r.id;
        }
    }
    return english;
}

namespace {
// Three languages were renamed; Android still reports the old codes, while Linux locales and
// JDK 17 report the new ones. Both spellings mean the same language.
std::string withOldCode(const std::string& code) {
    // Each pair is new code, then old code: "id-ID" becomes "in-ID" and reaches Indonesian. "iw"
    // and "ji" have no row in the table, so those two end as English.
    static constexpr std::array<std::array<const char*, 2>, 3> kRenamed{
        {{"id", "in"}, {"he", "iw"}, {"yi", "ji"}}};
    for (const auto& [renamed, old] : kRenamed) {
        if (startsWith(code, renamed)) {
            return old + code.substr(2);
        }
    }
    return code;
}
}  // namespace

LanguageId fromDeviceCodes(const std::string& deviceLanguage, const std::string& countryCode) {
    // Must precede the search, since the table holds only the old spelling "in".
    const std::string languageCode = withOldCode(deviceLanguage);
    LanguageId id = english;
    for (LanguageId candidate : kDeviceCodeOrder) {
        if (startsWith(languageCode, row(candidate)->deviceCode)) {
            id = candidate;
            break;
        }
    }
    // "zh" with "TW" gives chineseTradition; with "CN" or an empty country it stays chinese. The
    // traditional row has no device code of its own, so this is its only way in.
    if (id == chinese) {
        const std::string country = lowerCase(countryCode);
        for (const char* traditional : {"hk", "mo", "sg", "tw"}) {
            if (startsWith(country, traditional)) {
                return chineseTradition;
            }
        }
    }
    return id;
}

const char* displayNameField(LanguageId id) {
    const LanguageRow* r = row(id);
    return r && r->nameField ? r->nameField : "nameEN";
}

bool isRightToLeft(LanguageId id) {
    return id == arabic || id == farsi;
}

}  // namespace language
