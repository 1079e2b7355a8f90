/*
 * Reads properties text into a map of trimmed strings and converts a value only when a getter asks
 * for it. fromFile hands the text to fromText, or gives an empty config when the file cannot be
 * read, so that each getter then answers its fallback. A missing key falls back silently, while a
 * bool or number that does not parse is logged too.
 */
#include "engine/jni/HostConfig.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"

namespace eng::jni {

namespace {
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

void reportBadValue(const std::string& key, const std::string& value) {
    eng::log("HostConfig: ignoring %s=%s, not a value of its kind", key.c_str(), value.c_str());
}
}  // namespace

HostConfig HostConfig::fromFile(const std::string& path) {
    std::string text;
    std::string error;
    if (!readBoundedFile(path, kMaxCommandFileBytes, text, error)) {
        eng::log("HostConfig: %s; the host answers its defaults", error.c_str());
        return {};
    }
    return fromText(text);
}

HostConfig HostConfig::fromText(const std::string& text) {
    HostConfig config;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == '!')
            continue;
        // Only the first '=' splits, so " a = b=c " gives key "a" and value "b=c"; a line without
        // one is skipped.
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // A key given twice keeps its last value. A '#' after the '=' is part of the value, since
        // comments are recognised only at the start of a line.
        config._values[trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
    }
    return config;
}

std::string HostConfig::getString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

bool HostConfig::getBool(const std::string& key, bool fallback) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return fallback;
    if (it->second == "true")
        return true;
    if (it->second == "false")
        return false;
    reportBadValue(key, it->second);
    return fallback;
}

int HostConfig::getInt(const std::string& key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return fallback;
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old error would spoil
    // a good value.
    errno = 0;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    // An empty value needs its own test, because strtol then stops at the terminator as if all was
    // read. The range test matters where long has 64 bits: 3000000000 parses there but does not
    // fit an int.
    if (it->second.empty() || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX) {
        reportBadValue(key, it->second);
        return fallback;
    }
    return static_cast<int>(value);
}

double HostConfig::getDouble(const std::string& key, double fallback) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return fallback;
    char* end = nullptr;
    const double value = std::strtod(it->second.c_str(), &end);
    if (it->second.empty() || *end != '\0') {
        reportBadValue(key, it->second);
        return fallback;
    }
    return value;
}

}  // namespace eng::jni
