/*
 * Asks an installed function for the locale, or the device when none is set. Nothing is cached, so
 * every call asks again and a new source takes effect at once.
 */
#include "ui/DeviceLocale.h"

#include "engine/platform/Device.h"
#include "platform/DeviceCountry.h"

namespace {

DeviceLocaleSource& installedSource() {
    static DeviceLocaleSource source;
    return source;
}

DeviceLocale fromDevice() {
    DeviceLocale locale;
    locale.language = eng::Device::getLanguageCode();
    locale.country = getCurrentCountry();
    if (locale.country.empty()) {
        locale.country = eng::Device::getCountryCode();
    }
    return locale;
}

}  // namespace

DeviceLocale getDeviceLocale() {
    const DeviceLocaleSource& source = installedSource();
    return source ? source() : fromDevice();
}

void setDeviceLocaleSource(DeviceLocaleSource source) {
    installedSource() = std::move(source);
}
