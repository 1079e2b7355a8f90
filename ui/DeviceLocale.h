#pragma once

#include <functional>
#include <string>

// The language and country codes the device reports, the default language when the player has
// not chosen one. The platform layer installs its own source (the host's "getCurrentCountry");
// until then the process locale is used.
struct DeviceLocale {
    std::string language;  // "zh", "pt", ... as the device spells it
    std::string country;   // "tw", "cn", ... as the host spells it; may be empty
};

using DeviceLocaleSource = std::function<DeviceLocale()>;

DeviceLocale getDeviceLocale();
// An empty function restores the process-locale source.
void setDeviceLocaleSource(DeviceLocaleSource source);

// Codes from a POSIX locale name such as "zh_TW.UTF-8" or "pt_BR@euro": language as written,
// country in lower case; "C" and "POSIX" give nothing.
DeviceLocale parseLocaleName(const std::string& name);
// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
DeviceLocale localeFromEnvironment();
