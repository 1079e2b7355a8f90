#pragma once

#include <string>

namespace eng {

// What the device reports about itself. On the desktop the language and country come from
// --lang / --country, else from the process locale (LC_ALL, LC_MESSAGES, LANG).
class Device {
public:
    // ISO 639 code as the locale spells it ("en", "zh", "pt"); "en" for the C locale.
    static std::string getLanguageCode();
    // ISO 3166 code in upper case ("US", "TW"); "" when the locale names none.
    static std::string getCountryCode();
    // Overrides; an empty code goes back to the locale.
    static void setLanguageCode(const std::string& code);
    static void setCountryCode(const std::string& code);

    // "zh_TW.UTF-8" -> {"zh", "TW"}; "C" and "POSIX" -> {"en", ""}.
    static void parseLocale(const std::string& name, std::string& language, std::string& country);
};

}  // namespace eng
