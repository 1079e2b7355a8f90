#include "ui/DeviceLocale.h"

#include <cctype>
#include <cstdlib>

namespace {

DeviceLocaleSource& installedSource() {
    static DeviceLocaleSource source;
    return source;
}

}  // namespace

DeviceLocale getDeviceLocale() {
    const DeviceLocaleSource& source = installedSource();
    return source ? source() : localeFromEnvironment();
}

void setDeviceLocaleSource(DeviceLocaleSource source) {
    installedSource() = std::move(source);
}

DeviceLocale parseLocaleName(const std::string& name) {
    DeviceLocale locale;
    if (name.empty() || name == "C" || name == "POSIX") {
        return locale;
    }
    const size_t languageEnd = name.find_first_of("_-.@");
    locale.language = name.substr(0, languageEnd);
    if (languageEnd != std::string::npos && (name[languageEnd] == '_' || name[languageEnd] == '-')) {
        const size_t countryEnd = name.find_first_of(".@", languageEnd + 1);
        locale.country =
            name.substr(languageEnd + 1,
                        countryEnd == std::string::npos ? std::string::npos : countryEnd - languageEnd - 1);
        for (char& c : locale.country) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return locale;
}

DeviceLocale localeFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return parseLocaleName(value);
        }
    }
    return {};
}
