#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

// Typed analytics events and typed remote settings through the host's Firebase bridge.
class FireBaseSdk : public eng::Ref {
public:
    static FireBaseSdk* getInstance();
    virtual bool init() { return true; }

    void logFBEvent(const std::string& name);
    void logFBEvent(const std::string& name, const std::string& key, const std::string& value);
    // A string literal would otherwise pick the bool overload (and a plain const char* parameter
    // would catch braced key lists).
    template <size_t N>
    void logFBEvent(const std::string& name, const std::string& key, const char (&value)[N]) {
        logFBEvent(name, key, std::string(value));
    }
    void logFBEvent(const std::string& name, const std::string& key, double value);
    void logFBEvent(const std::string& name, const std::string& key, int value);
    void logFBEvent(const std::string& name, const std::string& key, bool value);
    void logFBEvent(const std::string& name, const std::vector<std::string>& stringKeys,
                    const std::vector<std::string>& stringValues);
    // Braced lists of literals ({"a"}, {"b"}) land here rather than on the single-pair overloads.
    void logFBEvent(const std::string& name, std::initializer_list<const char*> stringKeys,
                    std::initializer_list<const char*> stringValues) {
        logFBEvent(name, std::vector<std::string>(stringKeys.begin(), stringKeys.end()),
                   std::vector<std::string>(stringValues.begin(), stringValues.end()));
    }
    void logFBEvent(const std::string& name, const std::vector<std::string>& stringKeys,
                    const std::vector<std::string>& stringValues, const std::vector<std::string>& intKeys,
                    const std::vector<int>& intValues);
    void logFBEvent(const std::string& name, const std::vector<std::string>& stringKeys,
                    const std::vector<std::string>& stringValues, const std::vector<std::string>& doubleKeys,
                    const std::vector<double>& doubleValues);
    void logFBEvent(const std::string& name, const std::vector<std::string>& stringKeys,
                    const std::vector<std::string>& stringValues, const std::vector<std::string>& intKeys,
                    const std::vector<int>& intValues, const std::vector<std::string>& doubleKeys,
                    const std::vector<double>& doubleValues);

    int getIntRemoteConfig(const std::string& key);
    std::string getStringRemoteConfig(const std::string& key);
    // The host answers an int.
    double getDoubleRemoteConfig(const std::string& key);

private:
    FireBaseSdk() = default;
};

// General device services of the host.
class GeneralSdk : public eng::Ref {
public:
    static GeneralSdk* getInstance();
    virtual bool init() { return true; }

    bool checkChromeBook();
    void doRate();
    void doShareText(const std::string& text);
    void copyToClipboard(const std::string& text);
    void doAlert(const std::string& text);
    int getTotalMemory();
    int getAvailableMemory();

private:
    GeneralSdk() = default;
};
