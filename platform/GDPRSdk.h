#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

// Consent through a host class: whether the player is in a consent region, the consent form and
// its management form, the host's answer, an ad level.
class ConsentBridge {
public:
    using Done = std::function<void(bool)>;
    virtual ~ConsentBridge() = default;
    virtual bool init() { return true; }

    bool isGDPRCountry();
    // Outside a consent region runs done(true) at once; otherwise keeps done (dropping any pending
    // one) until the host reports the answer.
    void startGDPR(Done done);
    void updateGDPR(Done done);
    int getAdLevels();
    void setURL(const std::string& terms, const std::string& privacy);
    void setDebug(bool) {}
    // The host's answer: runs and empties the pending function, if any.
    void onGDPRShowed(bool outcome);

protected:
    ConsentBridge(const char* classPath, Done& slot) : _classPath(classPath), _slot(slot) {}

private:
    void askForm(const char* method, Done done);
    const char* _classPath;
    Done& _slot;
};

// The consent bridge the game uses (com/brel/gamesdk/GDPR/GdprSdk).
class GDPRSdk : public ConsentBridge {
public:
    static GDPRSdk* getInstance();
    static inline Done gdprShowedCallback;

private:
    GDPRSdk();
};

// The same operations on org/hostapp/cpp/GDPR/GdprSdk; its report also marks the consent form as
// shown in the player data. No game code calls it.
class GDPRManager : public ConsentBridge {
public:
    static GDPRManager* getInstance();
    static inline Done managerGdprShowedCallback;
    void onManagerGDPRShowed(bool outcome);

private:
    GDPRManager();
};

// The game's own check for its terms-of-use dialog: listed countries and a stored acceptance.
class GDPRChecker : public eng::Ref {
public:
    static GDPRChecker* getInstance();
    static inline GDPRChecker* _instance = nullptr;

    virtual bool getIsAdmobConsentInfoReceived() const { return isAdmobConsentInfoReceived; }
    virtual void setIsAdmobConsentInfoReceived(bool value) { isAdmobConsentInfoReceived = value; }
    virtual bool getIsAdmobRequestLocationInEeaOrUnknown() const {
        return isAdmobRequestLocationInEeaOrUnknown;
    }
    virtual void setIsAdmobRequestLocationInEeaOrUnknown(bool value) {
        isAdmobRequestLocationInEeaOrUnknown = value;
    }
    virtual std::function<void(eng::Ref*)> getAdmobConsentUpdatedCallback() const {
        return admobConsentUpdatedCallback;
    }
    virtual void setAdmobConsentUpdatedCallback(std::function<void(eng::Ref*)> callback) {
        admobConsentUpdatedCallback = std::move(callback);
    }

    bool init();
    bool hasAccept() const { return _hasAccept; }
    void accept();
    // True when the first two characters of the country code are one of the listed codes.
    bool isGDPRCountry();
    std::string getCurrentContryCode();
    bool isAdmobConstentInfoReceived();
    bool isAdmobLocationInEeaOrUnknown();
    void requestAdmobConsentInfo() {}
    const std::vector<std::string>& getCountryCodes() const { return countryCodes; }

private:
    GDPRChecker() = default;

    bool isAdmobConsentInfoReceived = false;
    bool isAdmobRequestLocationInEeaOrUnknown = false;
    std::function<void(eng::Ref*)> admobConsentUpdatedCallback;
    std::vector<std::string> countryCodes;
    bool _hasAccept = false;
};
