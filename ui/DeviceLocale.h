#pragma once

#include <functional>
#include <string>

// The language and country codes the device reports, the default language when the player has
// not chosen one: the engine's device language (--lang, else the process locale) and the host's
// "getCurrentCountry" (else the locale's country). Tests install a source of their own.
struct DeviceLocale {
    std::string language;  // "zh", "pt", ... as the device spells it
    std::string country;   // "tw", "cn", ...; may be empty
};

using DeviceLocaleSource = std::function<DeviceLocale()>;

DeviceLocale getDeviceLocale();
// An empty function restores the device's own source.
void setDeviceLocaleSource(DeviceLocaleSource source);
