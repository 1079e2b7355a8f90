/*
 * Asks the host about consent and keeps the game's own record of accepted terms. The two bridge
 * singletons share ConsentBridge's code and differ in the Java class they call and in the static
 * slot that holds their pending function. A form request fills that slot, and the host's later
 * report runs what is in it. GDPRChecker works apart from them: it judges the region from the
 * device country and a fixed list, and stores the acceptance in UserDefault.
 */
#include "platform/GDPRSdk.h"

#include "engine/base/UserDefault.h"
#include "engine/jni/JavaCalls.h"
#include "flow/GameData.h"
#include "platform/CallbackSlots.h"
#include "platform/DeviceCountry.h"
#include "platform/JavaClassPaths.h"

using namespace eng::jni;

namespace {
// Read by init() and written by accept(). With another key, players who have already accepted
// would count as not having accepted.
constexpr const char* kAcceptKey = "gdpr_accept";
}

bool ConsentBridge::isGDPRCountry() {
    return callBool(_classPath, "isGDPRCountry", javasig::kBoolVoid);
}

// The host is asked for the region on each call. Outside a consent region the slot is left alone,
// so an earlier request stays pending.
void ConsentBridge::askForm(const char* method, Done done) {
    if (!isGDPRCountry()) {
        if (done)
            done(true);
        return;
    }
    // Stored before the Java call, so that a report arriving while the call is still running finds
    // its function.
    _slot = std::move(done);
    callVoid(_classPath, method, javasig::kVoidVoid);
}

void ConsentBridge::startGDPR(Done done) {
    askForm("startGDPR", std::move(done));
}
void ConsentBridge::updateGDPR(Done done) {
    askForm("updateGDPR", std::move(done));
}
int ConsentBridge::getAdLevels() {
    return callInt(_classPath, "getAdLevels", javasig::kIntVoid);
}

void ConsentBridge::setURL(const std::string& terms, const std::string& privacy) {
    callVoid(_classPath, "setURL", javasig::kVoidString2, {terms, privacy});
}

void ConsentBridge::onGDPRShowed(bool outcome) {
    runOneShot(_slot, outcome);
}

// The base keeps a reference to the static slot, so assigning gdprShowedCallback directly also
// changes the pending function.
GDPRSdk::GDPRSdk() : ConsentBridge(javaclass::kGdprSdk, gdprShowedCallback) {}

GDPRSdk* GDPRSdk::getInstance() {
    static GDPRSdk* instance = new GDPRSdk();  // lives until the process ends
    return instance;
}

GDPRManager::GDPRManager() : ConsentBridge(javaclass::kManagerGdprSdk, managerGdprShowedCallback) {}

GDPRManager* GDPRManager::getInstance() {
    static GDPRManager* instance = new GDPRManager();  // lives until the process ends
    return instance;
}

// Sets the mark before the pending function runs, so that function already sees it. The mark is
// set for either outcome, even when nothing is pending.
void GDPRManager::onManagerGDPRShowed(bool outcome) {
    GameData::getInstance()->setIsGDPRShowed(true);
    onGDPRShowed(outcome);
}

GDPRChecker* GDPRChecker::getInstance() {
    if (!_instance) {
        _instance = new GDPRChecker();  // lives until the process ends
        _instance->init();
    }
    return _instance;
}

bool GDPRChecker::init() {
    _hasAccept = eng::UserDefault::getInstance().getBoolForKey(kAcceptKey, false);
    // isGDPRCountry() compares whole entries with a two-character prefix, so an entry of any other
    // length would never match.
    countryCodes = {"fr", "de", "it", "nl", "lu", "be", "dk", "ie", "gr", "pt", "es", "at", "se", "fi",
                    "mt", "cy", "pl", "hu", "sk", "cz", "si", "ee", "lv", "lt", "ro", "bg", "hr"};
    return true;
}

// Updates memory as well as the store, because hasAccept() answers from the field and does not
// read UserDefault again.
void GDPRChecker::accept() {
    _hasAccept = true;
    eng::UserDefault::getInstance().setBoolForKey(kAcceptKey, true);
}

// The comparison is exact, including case: "fra" is cut to "fr" and matches, while "us" runs
// through the whole list and gives false.
bool GDPRChecker::isGDPRCountry() {
    const std::string country = getCurrentContryCode();
    if (country.size() < 2)
        return false;  // an empty or one-letter answer names no country
    const std::string prefix = country.substr(0, 2);
    for (const std::string& code : countryCodes)
        if (code == prefix)
            return true;
    return false;
}

std::string GDPRChecker::getCurrentContryCode() {
    return getCurrentCountry();
}

bool GDPRChecker::isAdmobConstentInfoReceived() {
    return callBool(javaclass::kAdmobConsentLibrary, "isConsentInfoReceived", javasig::kBoolVoid);
}

bool GDPRChecker::isAdmobLocationInEeaOrUnknown() {
    return callBool(javaclass::kAdmobConsentLibrary, "isLocationInEeaOrUnknown", javasig::kBoolVoid);
}
