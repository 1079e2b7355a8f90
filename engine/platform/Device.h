#pragma once

#include <functional>
#include <string>

namespace eng {

// What the device reports about itself: the platform's overrides (--lang / --country on the
// desktop, the Java side's init on the phone), else its locale name (the process locale on the
// desktop: LC_ALL, LC_MESSAGES, LANG), else the C locale.
class Device {
public:
    // ISO 639 code as the locale spells it ("en", "zh", "pt"); "en" for the C locale.
    static std::string getLanguageCode();
    // ISO 3166 code in upper case ("US", "TW"); "" when the locale names none.
    static std::string getCountryCode();
    // Overrides; an empty code goes back to the locale.
    static void setLanguageCode(const std::string& code);
    static void setCountryCode(const std::string& code);

    // The platform's locale name ("zh_TW.UTF-8"); an empty function means the C locale.
    using LocaleSource = std::function<std::string()>;
    static void setLocaleSource(LocaleSource source);

    // "zh_TW.UTF-8" -> {"zh", "TW"}; "C" and "POSIX" -> {"en", ""}.
    static void parseLocale(const std::string& name, std::string& language, std::string& country);
};

}  // namespace eng
