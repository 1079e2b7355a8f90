/*
 * Plays the Java services the game calls: analytics, remote values, ads, consent and the game
 * service. The constructor registers handlers on the fake host and then takes out those the config
 * lists as missing. A handler answers at once from the config or from the state flags, while an
 * outcome that takes time goes through the scheduler and comes back to the game through a hostcb
 * function. A delayed load report raises a loaded flag, and showing a rewarded or full-screen ad
 * needs that flag and clears it. Analytics calls end in one event list, optionally mirrored to a
 * file.
 */
#include "testsupport/FakeHostServices.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "platform/HostCallbacks.h"
#include "platform/JavaClassPaths.h"

using eng::jni::JavaArgs;
using eng::jni::JavaBundle;
using eng::jni::JavaResult;

namespace {
// Gives an empty string when the argument is absent or holds another type. The result refers into
// args or to the static string, so it must not outlive args.
const std::string& stringArg(const JavaArgs& args, size_t index) {
    static const std::string empty;
    if (index >= args.size())
        return empty;
    const auto* text = std::get_if<std::string>(&args[index]);
    return text ? *text : empty;
}

// Gives 0 when the argument is absent or is not held as an int; no conversion from other number
// types takes place.
int intArg(const JavaArgs& args, size_t index) {
    if (index >= args.size())
        return 0;
    const auto* number = std::get_if<int>(&args[index]);
    return number ? *number : 0;
}

bool boolArg(const JavaArgs& args, size_t index) {
    if (index >= args.size())
        return false;
    const auto* flag = std::get_if<bool>(&args[index]);
    return flag && *flag;
}

constexpr const char* kLogEventWithBundle = "(Ljava/lang/String;Landroid/os/Bundle;)V";
}  // namespace

FakeHostServices::FakeHostServices(eng::jni::FakeHost& host, eng::jni::HostConfig config,
                                   const std::string& eventsFile)
    : _host(host), _config(std::move(config)) {
    // An empty path means no file. If opening fails, the run goes on: record finds the stream
    // closed and keeps events in memory alone.
    if (!eventsFile.empty()) {
        _eventsFile.open(eventsFile, std::ios::out | std::ios::trunc);
        if (!_eventsFile)
            eng::log("FakeHostServices: cannot write the events file %s", eventsFile.c_str());
    }
    // Must come before removeMissing, or the methods taken out would be registered again.
    install();
    removeMissing();
}

FakeHostServices::~FakeHostServices() {
    // Pending reports capture this object, so they have to be cancelled before it goes away.
    eng::Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

std::vector<std::string> FakeHostServices::eventNames() const {
    std::vector<std::string> names;
    for (const Event& event : _events)
        names.push_back(event.name);
    return names;
}

// An unknown board gives 0, the same as a board whose best score is 0.
int FakeHostServices::leaderboardScore(const std::string& id) const {
    for (const auto& [board, score] : _leaderboards)
        if (board == id)
            return score;
    return 0;
}

std::string FakeHostServices::toJsonLine(const Event& event) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("name");
    writer.String(event.name.c_str(), static_cast<rapidjson::SizeType>(event.name.size()));
    writer.Key("params");
    writer.StartObject();
    // A later equal key overwrites an earlier one, as in the Java bundle.
    std::vector<std::pair<std::string, JavaBundle::Value>> merged;
    for (const auto& entry : event.params.entries) {
        bool replaced = false;
        for (auto& existing : merged)
            if (existing.first == entry.first) {
                // The key keeps its first position and takes the latest value: a=1, b=2, a=3 is
                // written as {"a":3,"b":2}.
                existing.second = entry.second;
                replaced = true;
            }
        if (!replaced)
            merged.push_back(entry);
    }
    for (const auto& [key, value] : merged) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        if (const auto* text = std::get_if<std::string>(&value))
            writer.String(text->c_str(), static_cast<rapidjson::SizeType>(text->size()));
        else if (const auto* number = std::get_if<int>(&value))
            writer.Int(*number);
        else if (const auto* real = std::get_if<double>(&value))
            writer.Double(*real);
        else if (const auto* flag = std::get_if<bool>(&value))
            writer.Bool(*flag);
    }
    writer.EndObject();
    writer.EndObject();
    return buffer.GetString();
}

void FakeHostServices::record(Event event) {
    if (_eventsFile.is_open()) {
        // Written before the event is moved into the list below, which would leave its strings
        // unspecified. The flush after it hands the line to the system at once, so a run that ends
        // abruptly still leaves the events so far.
        _eventsFile << toJsonLine(event) << '\n';
        _eventsFile.flush();
    }
    _events.push_back(std::move(event));
}

void FakeHostServices::report(float delay, std::function<void()> report) {
    // The counter gives each report its own key, starting at fake_host_report_1, so several
    // reports can be pending for this one target without sharing a name.
    const std::string key = "fake_host_report_" + std::to_string(++_reportCount);
    eng::Director::getInstance().getScheduler().scheduleOnce(
        [report = std::move(report)](float) { report(); }, this, delay, false, key);
}

// Sends a loaded report for "ok" and a failed one for "fail". Any other value schedules nothing,
// which leaves the game waiting as if the network never replied. Used both by the game's own load
// call and by the reload after a video.
void FakeHostServices::loadRewardedVideo() {
    const std::string outcome = _config.getString("ads.reward.load", "ok");
    const auto delay = static_cast<float>(_config.getDouble("ads.reward.loadDelay", 2.0));
    if (outcome == "ok")
        report(delay, [this] {
            // Set before the callback, so a game that asks isRewardAdLoaded or shows the video
            // from inside the callback already finds it loaded.
            _rewardLoaded = true;
            hostcb::AdSdk_onRewardAdLoadedNative();
        });
    else if (outcome == "fail")
        report(delay, [] { hostcb::AdSdk_onRewardAdLoadFailedNative(); });
}

// Values passed to answer are read from the config now and stay fixed, while handlers given to
// registerMethod look up the config or the flags at each call. Anything that changes during a run,
// such as a loaded flag, therefore needs a handler and not an answer.
void FakeHostServices::install() {
    using namespace javaclass;
    using namespace javasig;
    auto& host = _host;
    const auto& config = _config;

    // Analytics, network, remote values, device.
    host.registerMethod(kFunctionLibrary, "doEventByName", kVoidString, [this](const JavaArgs& args) {
        record({stringArg(args, 0), {}});
        return JavaResult{};
    });
    host.answer(kFunctionLibrary, "isNetworkConnected", kBoolVoid, config.getBool("network", true));
    host.answer(kFunctionLibrary, "initUmeng", kVoidVoid, {});
    host.registerMethod(kFunctionLibrary, "getRemoteIntValue", kIntStringInt, [this](const JavaArgs& args) {
        // The game's second argument is passed on as the default: for ("x", 5) the key is
        // "remote.x" and the default is 5.
        return JavaResult{_config.getInt("remote." + stringArg(args, 0), intArg(args, 1))};
    });
    // Each handler captures the pointer by value; the names are string literals, so it stays valid
    // after the loop.
    for (const char* method : {"doShareText", "openWebUrl", "alert"})
        host.registerMethod(kFunctionLibrary, method, kVoidString, [method](const JavaArgs& args) {
            eng::log("FakeHost: %s %s", method, stringArg(args, 0).c_str());
            return JavaResult{};
        });
    host.answer(kFunctionLibrary, "doRate", kVoidBool, {});
    host.answer(kFunctionLibrary, "getCurrentCountry", kStringVoid, config.getString("country", "us"));
    host.answer(kFunctionLibrary, "GetInstallApps", kStringVoid, config.getString("installedApps"));

    // Ads.
    host.registerMethod(kAdSdk, "initAds", kVoidVoid, [this](const JavaArgs&) {
        report(static_cast<float>(_config.getDouble("ads.init.delay", 0.5)), [this] {
            // Until this report runs, hasInitedAds answers false, so the game sees the start-up
            // gap between asking for ads and having them.
            _adsInitialised = true;
            hostcb::AdSdk_onAdInitializedNative();
        });
        return JavaResult{};
    });
    host.registerMethod(kAdSdk, "hasInitedAds", kBoolVoid,
                        [this](const JavaArgs&) { return JavaResult{_adsInitialised}; });
    host.registerMethod(kAdSdk, "loadRewardAd", kVoidVoid, [this](const JavaArgs&) {
        loadRewardedVideo();
        return JavaResult{};
    });
    host.registerMethod(kAdSdk, "isRewardAdLoaded", kBoolVoid,
                        [this](const JavaArgs&) { return JavaResult{_rewardLoaded}; });
    host.registerMethod(kAdSdk, "showRewardAd", kVoidVoid, [this](const JavaArgs&) {
        // Showing without a loaded video does nothing and sends no report.
        if (!_rewardLoaded)
            return JavaResult{};
        // The video is used up when the show starts, not when it ends, so a second show during the
        // delay is ignored. With the default delays, a load at 0 s is ready at 2 s, and a show at
        // that moment reports "viewed" at 5 s; with reload on, the next video is ready at 7 s.
        _rewardLoaded = false;
        const std::string outcome = _config.getString("ads.reward.show", "viewed");
        const auto delay = static_cast<float>(_config.getDouble("ads.reward.showDelay", 3.0));
        // With "ads.reward.reload" the next video loads once this one has reported, as the ad
        // SDK's own wrapper does on a phone.
        const bool reload = _config.getBool("ads.reward.reload", false);
        // An outcome other than "viewed" or "canceled" still uses up the video but sends no
        // report. The reload sits inside the reports, so it does not happen either.
        if (outcome == "viewed")
            report(delay, [this, reload] {
                // The game hears the result before the next load is requested, so the two reports
                // arrive in that order.
                hostcb::AdSdk_onRewardAdViewedNative();
                if (reload)
                    loadRewardedVideo();
            });
        else if (outcome == "canceled")
            report(delay, [this, reload] {
                hostcb::AdSdk_onRewardAdCanceledNative();
                if (reload)
                    loadRewardedVideo();
            });
        return JavaResult{};
    });
    host.registerMethod(kAdSdk, "loadFullAd", kVoidVoid, [this](const JavaArgs&) {
        // Unlike rewarded videos there is no failure report: any value but "ok" leaves the flag as
        // it is and the game hears nothing.
        if (_config.getString("ads.full.load", "ok") == "ok")
            report(static_cast<float>(_config.getDouble("ads.full.loadDelay", 1.0)), [this] {
                _fullLoaded = true;
                hostcb::AdSdk_onFullAdLoadedNative();
            });
        return JavaResult{};
    });
    host.registerMethod(kAdSdk, "isFullAdLoaded", kBoolVoid,
                        [this](const JavaArgs&) { return JavaResult{_fullLoaded}; });
    host.registerMethod(kAdSdk, "showFullAd", kVoidVoid, [this](const JavaArgs&) {
        if (!_fullLoaded)
            return JavaResult{};
        // Cleared at once, so another full-screen ad needs a new load even before this one reports
        // that it closed.
        _fullLoaded = false;
        report(static_cast<float>(_config.getDouble("ads.full.closeDelay", 2.0)),
               [] { hostcb::AdSdk_onFullAdClosedNative(); });
        return JavaResult{};
    });
    host.registerMethod(kAdSdk, "loadBannerAd", kVoidVoid, [this](const JavaArgs&) {
        if (_config.getString("ads.banner.load", "ok") == "ok")
            report(static_cast<float>(_config.getDouble("ads.banner.loadDelay", 1.0)), [this] {
                _bannerLoaded = true;
                hostcb::AdSdk_onBannerAdLoadedNative();
            });
        return JavaResult{};
    });
    host.registerMethod(kAdSdk, "isBannerLoaded", kBoolVoid,
                        [this](const JavaArgs&) { return JavaResult{_bannerLoaded}; });
    host.registerMethod(kAdSdk, "showBannerAd", kVoidBool, [this](const JavaArgs& args) {
        // A show request made before the banner has loaded is not remembered: the banner stays
        // hidden until showBannerAd(true) is called again after the load. Unlike the other ads,
        // showing does not use up the loaded state.
        _bannerVisible = boolArg(args, 0) && _bannerLoaded;
        return JavaResult{};
    });
    for (const char* method : {"forbidBannerAds", "forbidFullAds", "forbidRewardAds"})
        host.answer(kAdsJniHelper, method, kVoidVoid, {});

    // Consent, on both consent classes.
    for (const char* consentClass : {kGdprSdk, kManagerGdprSdk}) {
        host.answer(consentClass, "isGDPRCountry", kBoolVoid, config.getBool("gdpr.country", false));
        host.answer(consentClass, "getAdLevels", kIntVoid, config.getInt("gdpr.adLevel", 0));
        // Worked out here and captured by value, because the report runs long after the loop and
        // must still know which class was asked, and so which callback to use.
        const bool manager = consentClass == kManagerGdprSdk;
        for (const char* method : {"startGDPR", "updateGDPR"})
            host.registerMethod(consentClass, method, kVoidVoid, [this, manager](const JavaArgs&) {
                // Read when the game asks, and given alike for startGDPR and updateGDPR.
                const bool answer = _config.getBool("gdpr.answer", true);
                report(static_cast<float>(_config.getDouble("gdpr.delay", 1.0)), [manager, answer] {
                    if (manager)
                        hostcb::ManagerGdprSdk_onGDPRShowed(answer);
                    else
                        hostcb::GdprSdk_onGDPRShowedNative(answer);
                });
                return JavaResult{};
            });
    }

    // Game service.
    _signedIn = config.getBool("games.signedIn", false);
    // Reads the flag at each call, so the answer changes from the configured starting state to
    // true once a sign-in report has run.
    host.registerMethod(kGameServiceLibrary, "isConnected", kBoolVoid,
                        [this](const JavaArgs&) { return JavaResult{_signedIn}; });
    host.registerMethod(kGameServiceLibrary, "connectForcely", kVoidVoid, [this](const JavaArgs&) {
        // A sign-in that is set not to succeed sends no report, and the signed-in state stays as
        // it was.
        if (_config.getBool("games.signInSucceeds", true))
            report(static_cast<float>(_config.getDouble("games.signInDelay", 1.0)), [this] {
                _signedIn = true;
                hostcb::GameServiceLibrary_onGameServiceConnected();
            });
        return JavaResult{};
    });
    host.registerMethod(kGameServiceLibrary, "submitScore", kVoidStringInt, [this](const JavaArgs& args) {
        const std::string& board = stringArg(args, 0);
        const int score = intArg(args, 1);
        for (auto& [id, best] : _leaderboards)
            if (id == board) {
                // A board keeps its best score: 120 followed by 90 stays 120, and a later 150
                // replaces it. The first score of a board is stored as it is, even if negative.
                best = std::max(best, score);
                return JavaResult{};
            }
        _leaderboards.emplace_back(board, score);
        return JavaResult{};
    });
    host.answer(kGameServiceLibrary, "showLeaderboard", kVoidString, {});
    host.answer(kGameServiceLibrary, "getLeaderboardRank", kStringString, config.getString("games.rank"));

    // Typed analytics and remote values.
    host.registerMethod(kFirebaseSdk, "logEvent", kVoidString, [this](const JavaArgs& args) {
        record({stringArg(args, 0), {}});
        return JavaResult{};
    });
    // Shares its name with the handler above; the descriptor is part of the host's key, so the two
    // stand side by side.
    host.registerMethod(kFirebaseSdk, "logEvent", kLogEventWithBundle, [this](const JavaArgs& args) {
        Event event{stringArg(args, 0), {}};
        // Without a second argument, or with one that is not a bundle, the event is still
        // recorded, with empty parameters.
        if (args.size() > 1)
            if (const auto* bundle = std::get_if<JavaBundle>(&args[1]))
                event.params = *bundle;
        record(std::move(event));
        return JavaResult{};
    });
    // Uses the same "remote." keys as getRemoteIntValue, so one config entry serves both classes.
    // There is no fallback argument here, so the default is 0.
    host.registerMethod(kFirebaseSdk, "getIntRemoteConfig", kIntString, [this](const JavaArgs& args) {
        return JavaResult{_config.getInt("remote." + stringArg(args, 0), 0)};
    });
    host.registerMethod(kFirebaseSdk, "getDoubleRemoteConfig", kIntString, [this](const JavaArgs& args) {
        return JavaResult{_config.getInt("remote." + stringArg(args, 0), 0)};
    });
    host.registerMethod(kFirebaseSdk, "getStringRemoteConfig", kStringString, [this](const JavaArgs& args) {
        return JavaResult{_config.getString("remote." + stringArg(args, 0))};
    });
}

// "missing=org/hostapp/cpp/FunctionLibrary.isNetworkConnected,..." leaves those methods out.
void FakeHostServices::removeMissing() {
    // Entries are split at commas and not trimmed, so a space after a comma becomes part of the
    // class path and the entry matches nothing.
    const std::string list = _config.getString("missing");
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string entry = list.substr(start, end - start);
        // The last dot parts class from method, since class paths here are written with slashes.
        // An entry without a dot, or with its last dot at the very start, is skipped.
        const size_t dot = entry.rfind('.');
        if (dot != std::string::npos && dot > 0) {
            const std::string classPath = entry.substr(0, dot);
            const std::string method = entry.substr(dot + 1);
            // An entry names no descriptor, so the method is removed under each one in this list;
            // removing a key that is not registered does nothing. If install gains a method with a
            // new descriptor, add it here too, or "missing" cannot take that method out.
            for (const char* descriptor :
                 {javasig::kVoidVoid, javasig::kBoolVoid, javasig::kIntVoid, javasig::kFloatVoid,
                  javasig::kStringVoid, javasig::kVoidBool, javasig::kVoidInt, javasig::kVoidString,
                  javasig::kIntString, javasig::kIntStringInt, javasig::kVoidStringInt,
                  javasig::kStringString, javasig::kVoidString2, javasig::kVoidString3, kLogEventWithBundle})
                _host.removeMethod(classPath, method, descriptor);
        }
        // Steps over the comma. After the last entry this is one past the size, which ends the
        // loop.
        start = end + 1;
    }
}
