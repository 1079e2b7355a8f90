#pragma once

#include <string>

// The device's country code as the host reports it ("getCurrentCountry"), unchanged; an override
// (the --country flag) answers instead of the host when it is not empty.
std::string getCurrentCountry();
void setCurrentCountryOverride(const std::string& country);
