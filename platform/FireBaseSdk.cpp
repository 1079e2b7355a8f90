/*
 * Sends analytics events and reads remote settings through static methods of one Java class, and
 * offers device services through another. Each event overload with parameters collects them in a
 * JavaBundle, keeping each value's type, and passes it to one shared function that checks for the
 * Java method before calling it. An event with a name alone skips the bundle and uses a different
 * Java overload. The singletons act as access points for these calls, and results are returned
 * without being cached.
 */
#include "platform/FireBaseSdk.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/jni/JavaCalls.h"
#include "platform/JavaClassPaths.h"

using namespace eng::jni;

namespace {
// Describes a Java method taking a String and an android.os.Bundle and returning void. The same
// name also exists with a String alone, so the descriptor is what selects the overload.
constexpr const char* kLogEventWithBundle = "(Ljava/lang/String;Landroid/os/Bundle;)V";

// Appends one typed group to the bundle. The lists should have equal lengths: three keys with two
// values give two entries, and the third key is dropped without a message.
template <typename T>
void putPairs(JavaBundle& bundle, const std::vector<std::string>& keys, const std::vector<T>& values) {
    // Keys and values pair by position; a surplus on either side has no partner and is left out.
    const size_t count = std::min(keys.size(), values.size());
    // Entries are added in list order after those already present, and a repeated key is not
    // merged here.
    for (size_t i = 0; i < count; ++i)
        bundle.entries.emplace_back(keys[i], values[i]);
}

// Sends the event, or drops it with a log line if Java lacks the overload. The line comes from the
// caller, so the log hints at which kind of event was lost.
void logWithBundle(const std::string& name, const JavaBundle& bundle, const char* missingLine) {
    if (!hasStaticMethod(javaclass::kFirebaseSdk, "logEvent", kLogEventWithBundle)) {
        eng::logText(missingLine);
        return;
    }
    callVoid(javaclass::kFirebaseSdk, "logEvent", kLogEventWithBundle, {name, bundle});
}
}  // namespace

FireBaseSdk* FireBaseSdk::getInstance() {
    static FireBaseSdk* instance = new FireBaseSdk();  // lives until the process ends
    return instance;
}

// Needs no bundle, so it calls the String overload directly, without the check and log line used
// for events with parameters.
void FireBaseSdk::logFBEvent(const std::string& name) {
    callVoid(javaclass::kFirebaseSdk, "logEvent", javasig::kVoidString, {name});
}

// Overloads with one parameter pick the put function from the value's C++ type, so the type at the
// call decides how the parameter is stored.
void FireBaseSdk::logFBEvent(const std::string& name, const std::string& key, const std::string& value) {
    JavaBundle bundle;
    bundle.putString(key, value);
    logWithBundle(name, bundle, "unable to find string function");
}

void FireBaseSdk::logFBEvent(const std::string& name, const std::string& key, double value) {
    JavaBundle bundle;
    bundle.putDouble(key, value);
    logWithBundle(name, bundle, "unable to find double function");
}

// A literal 3 lands here and is stored as an int, while 3.0 selects the double overload; keep one
// type per key if the values are to be compared.
void FireBaseSdk::logFBEvent(const std::string& name, const std::string& key, int value) {
    JavaBundle bundle;
    bundle.putInt(key, value);
    logWithBundle(name, bundle, "unable to find int function");
}

void FireBaseSdk::logFBEvent(const std::string& name, const std::string& key, bool value) {
    JavaBundle bundle;
    bundle.putBoolean(key, value);
    logWithBundle(name, bundle, "unable to find int function");
}

// Empty lists are allowed: the event is then sent with an empty bundle.
void FireBaseSdk::logFBEvent(const std::string& name, const std::vector<std::string>& stringKeys,
                             const std::vector<std::string>& stringValues) {
    JavaBundle bundle;
    putPairs(bundle, stringKeys, stringValues);
    logWithBundle(name, bundle, "unable to find multiparams function");
}

void FireBaseSdk::logFBEvent(const std::string& name, const std::vector<std::string>& stringKeys,
                             const std::vector<std::string>& stringValues,
                             const std::vector<std::string>& intKeys, const std::vector<int>& intValues) {
    // Each group is paired by itself, so a surplus string key does not shift the int values onto
    // wrong keys.
    JavaBundle bundle;
    putPairs(bundle, stringKeys, stringValues);
    putPairs(bundle, intKeys, intValues);
    logWithBundle(name, bundle, "unable to find multiparams function");
}

void FireBaseSdk::logFBEvent(const std::string& name, const std::vector<std::string>& stringKeys,
                             const std::vector<std::string>& stringValues,
                             const std::vector<std::string>& doubleKeys,
                             const std::vector<double>& doubleValues) {
    // Takes the same path as the int version, with doubles as the second group.
    JavaBundle bundle;
    putPairs(bundle, stringKeys, stringValues);
    putPairs(bundle, doubleKeys, doubleValues);
    logWithBundle(name, bundle, "unable to find multiparams function");
}

void FireBaseSdk::logFBEvent(const std::string& name, const std::vector<std::string>& stringKeys,
                             const std::vector<std::string>& stringValues,
                             const std::vector<std::string>& intKeys, const std::vector<int>& intValues,
                             const std::vector<std::string>& doubleKeys,
                             const std::vector<double>& doubleValues) {
    JavaBundle bundle;
    // Strings go in first, then ints, then doubles. A key used in two groups is added twice, as
    // nothing here compares the groups.
    putPairs(bundle, stringKeys, stringValues);
    putPairs(bundle, intKeys, intValues);
    putPairs(bundle, doubleKeys, doubleValues);
    logWithBundle(name, bundle, "unable to find multiparams function");
}

// Sends only the key. There is no default argument, unlike CPlatformDelegate::getRemoteIntValue,
// so a caller cannot name a fallback here.
int FireBaseSdk::getIntRemoteConfig(const std::string& key) {
    return callInt(javaclass::kFirebaseSdk, "getIntRemoteConfig", javasig::kIntString, {key});
}

// The string comes back as Java gives it; parsing and checking are left to the caller.
std::string FireBaseSdk::getStringRemoteConfig(const std::string& key) {
    return callString(javaclass::kFirebaseSdk, "getStringRemoteConfig", javasig::kStringString, {key});
}

double FireBaseSdk::getDoubleRemoteConfig(const std::string& key) {
    return callInt(javaclass::kFirebaseSdk, "getDoubleRemoteConfig", javasig::kIntString, {key});
}

GeneralSdk* GeneralSdk::getInstance() {
    static GeneralSdk* instance = new GeneralSdk();  // lives until the process ends
    return instance;
}

// Asks Java each time; a caller that needs the answer often should keep it.
bool GeneralSdk::checkChromeBook() {
    return callBool(javaclass::kGeneralSdk, "checkChromeBook", javasig::kBoolVoid);
}
// Takes no flag and does not run the rate action held by CPlatformDelegate, so code relying on
// that action must go through CPlatformDelegate::doRate.
void GeneralSdk::doRate() {
    callVoid(javaclass::kGeneralSdk, "doRate", javasig::kVoidVoid);
}

void GeneralSdk::doShareText(const std::string& text) {
    callVoid(javaclass::kGeneralSdk, "doShareText", javasig::kVoidString, {text});
}

void GeneralSdk::copyToClipboard(const std::string& text) {
    callVoid(javaclass::kGeneralSdk, "copyToClipboard", javasig::kVoidString, {text});
}

// Uses the Java name "doAlert" on this class, whereas CAndroidIosDelegate calls "alert" on the
// class set in CJavaHelper.
void GeneralSdk::doAlert(const std::string& text) {
    callVoid(javaclass::kGeneralSdk, "doAlert", javasig::kVoidString, {text});
}

// Gives a number, where the method of the same name in CPlatformDelegate gives text. The unit is
// Java's and is not converted here.
int GeneralSdk::getTotalMemory() {
    return callInt(javaclass::kGeneralSdk, "getTotalMemory", javasig::kIntVoid);
}

// Read afresh on each call, so two calls in a row may differ.
int GeneralSdk::getAvailableMemory() {
    return callInt(javaclass::kGeneralSdk, "getAvailableMemory", javasig::kIntVoid);
}
