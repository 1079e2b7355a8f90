#pragma once

#include <map>
#include <string>

namespace eng::jni {

// The answers of the fake and desktop hosts: a properties file of `key=value` lines ('#' starts a
// comment). Both hosts read the same file; docs/bridge.md lists the keys.
class HostConfig {
public:
    static HostConfig fromFile(const std::string& path);
    static HostConfig fromText(const std::string& text);

    bool has(const std::string& key) const { return _values.count(key) != 0; }
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    // A value that does not parse gives the fallback, with one log line.
    bool getBool(const std::string& key, bool fallback) const;
    int getInt(const std::string& key, int fallback) const;
    double getDouble(const std::string& key, double fallback) const;
    void set(const std::string& key, const std::string& value) { _values[key] = value; }
    const std::map<std::string, std::string>& values() const { return _values; }

private:
    std::map<std::string, std::string> _values;
};

}  // namespace eng::jni
