/*
 * Answers language and country queries from an override if one is set, else by parsing the locale
 * name afresh on each call. The overrides and the locale source are function-local statics, made
 * on first use, so other static initialisers may call in.
 */
#include "engine/platform/Device.h"

#include <cctype>

namespace eng {
namespace {

std::string& languageOverride() {
    static std::string code;
    return code;
}

std::string& countryOverride() {
    static std::string code;
    return code;
}

Device::LocaleSource& localeSource() {
    static Device::LocaleSource source;
    return source;
}

std::string localeName() {
    // Without a source the name is "C", which parseLocale turns into "en" and no country.
    return localeSource() ? localeSource()() : std::string("C");
}

}  // namespace

void Device::parseLocale(const std::string& name, std::string& language, std::string& country) {
    language.clear();
    country.clear();
    std::string base = name.substr(0, name.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") {
        language = "en";
        return;
    }
    // Cuts at the first separator and keeps letters only: "pt_BR.UTF-8" is already down to "pt_BR"
    // and gives "pt" and "BR". Without a separator, substr takes the whole name and the country
    // stays empty.
    auto sep = base.find_first_of("_-");
    for (char c : base.substr(0, sep))
        if (std::isalpha(static_cast<unsigned char>(c)))
            language += char(std::tolower(static_cast<unsigned char>(c)));
    if (sep != std::string::npos)
        for (char c : base.substr(sep + 1))
            if (std::isalpha(static_cast<unsigned char>(c)))
                country += char(std::toupper(static_cast<unsigned char>(c)));
    if (language.empty())
        language = "en";
}

std::string Device::getLanguageCode() {
    if (!languageOverride().empty())
        return languageOverride();
    std::string language, country;
    parseLocale(localeName(), language, country);
    return language;
}

std::string Device::getCountryCode() {
    if (!countryOverride().empty())
        return countryOverride();
    std::string language, country;
    parseLocale(localeName(), language, country);
    return country;
}

void Device::setLanguageCode(const std::string& code) {
    languageOverride() = code;
}

void Device::setCountryCode(const std::string& code) {
    countryOverride() = code;
}

void Device::setLocaleSource(LocaleSource source) {
    localeSource() = std::move(source);
}

}  // namespace eng
