/*
 * Answers with the override while one is set, and otherwise asks Java anew on each call without
 * caching the result.
 */
#include "platform/DeviceCountry.h"

#include "engine/jni/JavaCalls.h"
#include "platform/JavaClassPaths.h"

namespace {
// A function-local static is built on first use, so the override can be set even during static
// initialisation.
std::string& countryOverride() {
    static std::string country;
    return country;
}
}  // namespace

std::string getCurrentCountry() {
    if (!countryOverride().empty())
        return countryOverride();
    return eng::jni::callString(javaclass::kFunctionLibrary, "getCurrentCountry", javasig::kStringVoid);
}

// An empty string removes the override again.
void setCurrentCountryOverride(const std::string& country) {
    countryOverride() = country;
}
