#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/jni/HostConfig.h"
#include "testsupport/FakeHost.h"

// The app's services simulated in process for `--host fake` and for tests: the methods the game
// calls, answered from a host config, with reports (an ad loaded, a video viewed, a consent
// answer, a sign-in) scheduled on the game's own time, so a run is reproducible to the frame.
class FakeHostServices {
public:
    struct Event {
        std::string name;
        eng::jni::JavaBundle params;
    };

    // Registers every simulated method on `host`. With an events file, each analytics event is
    // also written there as one JSON line, in the order sent.
    FakeHostServices(eng::jni::FakeHost& host, eng::jni::HostConfig config,
                     const std::string& eventsFile = "");
    ~FakeHostServices();
    FakeHostServices(const FakeHostServices&) = delete;
    FakeHostServices& operator=(const FakeHostServices&) = delete;

    const std::vector<Event>& events() const { return _events; }
    std::vector<std::string> eventNames() const;
    const eng::jni::HostConfig& config() const { return _config; }
    bool isRewardLoaded() const { return _rewardLoaded; }
    bool isFullLoaded() const { return _fullLoaded; }
    bool isBannerVisible() const { return _bannerVisible; }
    bool isSignedIn() const { return _signedIn; }
    int leaderboardScore(const std::string& id) const;

    // One JSON line of the events file: {"name":"...","params":{...}}.
    static std::string toJsonLine(const Event& event);

private:
    void install();
    void removeMissing();
    void record(Event event);
    // Runs `report` after `delay` seconds of game time; "never" in the config means it is not sent.
    void report(float delay, std::function<void()> report);
    void loadRewardedVideo();

    eng::jni::FakeHost& _host;
    eng::jni::HostConfig _config;
    std::ofstream _eventsFile;
    std::vector<Event> _events;
    unsigned _reportCount = 0;
    bool _adsInitialised = false;
    bool _rewardLoaded = false;
    bool _fullLoaded = false;
    bool _bannerLoaded = false;
    bool _bannerVisible = false;
    bool _signedIn = false;
    std::vector<std::pair<std::string, int>> _leaderboards;
};

// The simulated services of the running fake host (null unless the fake host runs).
FakeHostServices* getFakeHostServices();
