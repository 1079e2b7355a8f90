// The monkey: seeded random touches, drags, cancels and back keys over the whole game, headless,
// in this process's children, one child per life of the game (a life ends when its touches are
// spent or the game quits; the next one starts from the settings the last one left). It reports a
// crash or sanitizer report (a child that dies or exits non-zero) and a stuck state: 30 s of game
// time in which no touch changed the screen and no dialog was waiting for a button.
//
//   monkey [--touches N] [--seed S] [--jobs J] [--life-touches N] [--frame WxH] [--dir DIR]
//
// Each of the J lanes plays its share of the touches with its own settings file and host answers
// (lanes take the host configs below in turn). A failure prints how to replay that life alone:
//   monkey --seed S --lane K --life L --dir DIR   (the lane's settings are kept as they were)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "apps/AppFactory.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/desktop/DesktopRunner.h"
#include "engine/input/InputQueue.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/FrameBuffer.h"
#include "ui/BasicDialog.h"

namespace fs = std::filesystem;

namespace {

constexpr long kStuckFrames = 30 * 60;  // 30 s of game time
constexpr long kEffectFrames = 30;      // a touch's effect must show within 0.5 s of its end
constexpr long kHistoryFrames = 240;    // what the screen showed lately, to tell news from a loop
constexpr double kEpoch = 1767000000;   // the headless clock of the first life

// The answers of the fake host, one per lane in turn: the default, a player who must consent
// first, ads that never load, no network, a rewarded video that never reports.
const char* const kHostConfigs[] = {
    "",
    "gdpr.country=true\n",
    "ads.reward.load=fail\nads.full.load=fail\nads.banner.load=fail\n",
    "network=false\n",
    "ads.reward.show=never\n",
};

struct Options {
    long touches = 100000;
    long lifeTouches = 4000;
    uint32_t seed = 1;
    int jobs = 1;
    std::string frame = "180x360";
    fs::path dir;
    std::optional<int> lane;  // replay: one lane ...
    std::optional<int> life;  // ... one life
};

uint32_t mix(uint32_t a, uint32_t b) {
    uint64_t x = (uint64_t(a) << 32) ^ b ^ 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return uint32_t(x ^ (x >> 31));
}

// What one life did, handed from the child to the lane through a pipe.
struct LifeReport {
    long touches = 0;
    long frames = 0;
    int stuck = 0;  // 1: a stuck state was found (details on stderr)
};

// Wraps the game's application: after its launch, a frame callback plays the touches and
// watches the screen.
class MonkeyApp : public eng::Application {
public:
    MonkeyApp(uint32_t seed, long touches, LifeReport& report, fs::path shots)
        : _random(seed),
          _budget(touches),
          _report(report),
          _shots(std::move(shots)),
          _game(createApplication()) {}

    bool applicationDidFinishLaunching() override {
        if (!_game->applicationDidFinishLaunching())
            return false;
        eng::Director::getInstance().getScheduler().schedule([this](float) { onFrame(); }, this, 0.0f, false,
                                                             "monkey");
        return true;
    }
    void applicationDidEnterBackground() override { _game->applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { _game->applicationWillEnterForeground(); }

private:
    enum class Gesture { None, Tap, Drag };

    void onFrame() {
        auto& director = eng::Director::getInstance();
        const long frame = long(director.getTotalFrames());
        _report.frames = frame;
        watchScreen(frame);
        if (_report.stuck)
            return;
        if (_report.touches >= _budget && _gesture == Gesture::None) {
            director.end();
            return;
        }
        play(frame);
    }

    // The screen of the last frame drawn, as one number.
    static uint64_t screenHash() {
        eng::Size size = eng::Director::getInstance().getView().getFrameSize();
        eng::Image image = eng::readFramebufferPixels(0, 0, int(size.width), int(size.height));
        uint64_t hash = 1469598103934665603ull;
        const auto* words = reinterpret_cast<const uint64_t*>(image.pixels.data());
        for (size_t i = 0; i < image.pixels.size() / 8; ++i)
            hash = (hash ^ words[i]) * 1099511628211ull;
        return hash;
    }

    static bool dialogOpen(eng::Node* node) {
        if (!node || !node->isVisible())
            return false;
        if (dynamic_cast<BasicDialog*>(node) || dynamic_cast<BasicDialogLayer*>(node))
            return true;
        for (eng::Node* child : node->getChildren())
            if (dialogOpen(child))
                return true;
        return false;
    }

    void watchScreen(long frame) {
        uint64_t hash = screenHash();
        _history.push_back({frame, hash});
        while (!_history.empty() && _history.front().first < frame - kHistoryFrames - 600)
            _history.pop_front();
        if (dialogOpen(eng::Director::getInstance().getRunningScene()))
            _lastEffect = frame;
        // A touch whose window is over: did a screen appear in it that the frames before the
        // touch had not shown?
        while (!_pending.empty() && _pending.front().end + kEffectFrames <= frame) {
            const Pending p = _pending.front();
            _pending.pop_front();
            std::unordered_set<uint64_t> before;
            for (const auto& [at, h] : _history)
                if (at < p.start && at >= p.start - kHistoryFrames)
                    before.insert(h);
            for (const auto& [at, h] : _history)
                if (at >= p.start && at <= p.end + kEffectFrames && !before.count(h)) {
                    _lastEffect = std::max(_lastEffect, at);
                    break;
                }
        }
        if (_report.touches > 0 && frame - _lastEffect > kStuckFrames) {
            _report.stuck = 1;
            fs::create_directories(_shots);
            std::string shot = (_shots / ("stuck-frame-" + std::to_string(frame) + ".png")).string();
            eng::Size size = eng::Director::getInstance().getView().getFrameSize();
            eng::Image image = eng::readFramebufferPixels(0, 0, int(size.width), int(size.height));
            for (size_t i = 3; i < image.pixels.size(); i += 4)
                image.pixels[i] = 255;
            image.premultiplied = false;
            image.savePNG(shot);
            std::fprintf(
                stderr,
                "monkey: STUCK at frame %ld (touch %ld): no touch changed the screen since frame %ld; %s\n",
                frame, _report.touches, _lastEffect, shot.c_str());
            eng::Director::getInstance().end();
        }
    }

    eng::Vec2 randomPoint() {
        eng::Size design = eng::Director::getInstance().getWinSize();
        std::uniform_real_distribution<float> x(0, design.width), y(0, design.height);
        return {x(_random), y(_random)};
    }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    void push(eng::InputEvent::Type type, eng::Vec2 at) {
        eng::InputQueue::getInstance().push({type, 0, at, eng::KeyCode::NONE});
    }

    // One step of the current gesture, or the start of the next after a pause.
    void play(long frame) {
        using Type = eng::InputEvent::Type;
        if (_gesture == Gesture::None) {
            if (_pause-- > 0)
                return;
            int roll = between(0, 99);
            ++_report.touches;
            if (roll < 2) {  // the back key
                eng::InputQueue::getInstance().push({Type::KeyDown, 0, {}, eng::KeyCode::BACK});
                eng::InputQueue::getInstance().push({Type::KeyUp, 0, {}, eng::KeyCode::BACK});
                _pending.push_back({frame, frame + 1});
                _pause = between(2, 8);
                return;
            }
            _at = randomPoint();
            _start = frame;
            push(Type::TouchDown, _at);
            _gesture = roll < 65 ? Gesture::Tap : Gesture::Drag;
            _steps = _gesture == Gesture::Tap ? between(0, 2) : between(2, 8);
            // Mostly sideways, as a block moves; now and then anywhere.
            _step = between(0, 4) == 0 ? eng::Vec2(float(between(-40, 40)), float(between(-40, 40)))
                                       : eng::Vec2(float(between(-60, 60)), float(between(-6, 6)));
            return;
        }
        if (_steps-- > 0) {
            if (_gesture == Gesture::Drag) {
                _at = _at + _step;
                push(Type::TouchMove, _at);
            }
            return;
        }
        push(between(0, 49) == 0 ? Type::TouchCancel : Type::TouchUp, _at);
        _pending.push_back({_start, frame + 1});
        _gesture = Gesture::None;
        _pause = between(0, 3);
    }

    struct Pending {
        long start;
        long end;
    };

    std::mt19937 _random;
    long _budget;
    LifeReport& _report;
    fs::path _shots;
    std::unique_ptr<eng::Application> _game;
    Gesture _gesture = Gesture::None;
    int _steps = 0;
    int _pause = 60;
    long _start = 0;
    eng::Vec2 _at;
    eng::Vec2 _step;
    long _lastEffect = 0;
    std::deque<std::pair<long, uint64_t>> _history;
    std::deque<Pending> _pending;
};

// One life in a child process; false when it crashed, reported a sanitizer error or got stuck.
bool runLife(const Options& o, int lane, int life, long touches, const fs::path& laneDir,
             LifeReport& report) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    uint32_t seed = mix(mix(o.seed, uint32_t(lane)), uint32_t(life));
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        eng::logging::setStderrEnabled(false);
        LifeReport mine;
        std::vector<std::string> args{"--headless",
                                      "--frame",
                                      o.frame,
                                      "--frames",
                                      "100000000",
                                      "--settings",
                                      (laneDir / "settings.db").string(),
                                      "--seed",
                                      std::to_string(seed),
                                      "--clock",
                                      std::to_string(long(kEpoch) + life * 7 * 3600),
                                      "--host",
                                      "fake",
                                      "--host-config",
                                      (laneDir / "host.properties").string(),
                                      "--log",
                                      (laneDir / "last-life.log").string()};
        std::ostringstream out;
        int code = eng::desktop::runGame(
            args, [&] { return std::make_unique<MonkeyApp>(seed, touches, mine, laneDir / "shots"); }, out);
        if (write(fds[1], &mine, sizeof mine) != ssize_t(sizeof mine))
            code = 1;
        close(fds[1]);
        std::fflush(nullptr);
        // exit() runs LeakSanitizer's check: its report makes the exit status non-zero.
        std::exit(code == 0 ? 0 : 1);
    }
    close(fds[1]);
    ssize_t got = read(fds[0], &report, sizeof report);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!exited || got != ssize_t(sizeof report) || report.stuck) {
        std::fprintf(
            stderr, "monkey: lane %d life %d (seed %u) %s after %ld touches, %ld frames\n", lane, life, seed,
            report.stuck                    ? "got STUCK"
            : WIFSIGNALED(status)           ? ("died of signal " + std::to_string(WTERMSIG(status))).c_str()
            : got != ssize_t(sizeof report) ? "died"
                                            : ("exited with " + std::to_string(WEXITSTATUS(status))).c_str(),
            report.touches, report.frames);
        std::fprintf(stderr,
                     "monkey: replay: monkey --seed %u --lane %d --life %d --life-touches %ld --dir %s\n",
                     o.seed, lane, life, touches, o.dir.string().c_str());
        return false;
    }
    return true;
}

// The lives of one lane until its touches are spent; false at the first failure.
bool runLane(const Options& o, int lane, long touches) {
    fs::path laneDir = o.dir / ("lane-" + std::to_string(lane));
    fs::create_directories(laneDir);
    std::ofstream(laneDir / "host.properties") << kHostConfigs[size_t(lane) % std::size(kHostConfigs)];
    long done = 0;
    long frames = 0;
    for (int life = o.life.value_or(0); done < touches; ++life) {
        // Kept as the life found it, so that a failing life can be replayed alone.
        fs::path store = laneDir / "settings.db";
        std::error_code ignored;
        if (!o.life) {
            fs::copy_file(store, laneDir / ("life-" + std::to_string(life) + ".db"),
                          fs::copy_options::overwrite_existing, ignored);
            fs::remove(laneDir / ("life-" + std::to_string(life - 1) + ".db"), ignored);
        } else if (!fs::copy_file(laneDir / ("life-" + std::to_string(life) + ".db"), store,
                                  fs::copy_options::overwrite_existing, ignored)) {
            fs::remove(store, ignored);  // the life started from no settings at all
        }
        LifeReport report;
        if (!runLife(o, lane, life, std::min(o.lifeTouches, touches - done), laneDir, report))
            return false;
        done += report.touches;
        frames += report.frames;
        std::printf("monkey: lane %d life %d: %ld touches, %ld frames (lane: %ld of %ld touches)\n", lane,
                    life, report.touches, report.frames, done, touches);
        std::fflush(stdout);
        if (o.life)
            break;
    }
    std::printf(
        "monkey: lane %d: %ld touches in %ld frames (%.0f s of game time), no crash, no report, not stuck\n",
        lane, done, frames, double(frames) / 60.0);
    std::fflush(stdout);
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        std::string value = argv[++i];
        if (arg == "--touches")
            o.touches = std::atol(value.c_str());
        else if (arg == "--life-touches")
            o.lifeTouches = std::atol(value.c_str());
        else if (arg == "--seed")
            o.seed = uint32_t(std::strtoul(value.c_str(), nullptr, 10));
        else if (arg == "--jobs")
            o.jobs = std::max(1, std::atoi(value.c_str()));
        else if (arg == "--frame")
            o.frame = value;
        else if (arg == "--dir")
            o.dir = value;
        else if (arg == "--lane")
            o.lane = std::atoi(value.c_str());
        else if (arg == "--life")
            o.life = std::atoi(value.c_str());
        else
            return false;
    }
    return o.touches > 0 && o.lifeTouches > 0 && o.life.has_value() == o.lane.has_value();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: monkey [--touches N] [--seed S] [--jobs J] [--life-touches N] [--frame WxH] [--dir DIR]\n"
            "       monkey --seed S --lane K --life L --dir DIR   (replays one life)\n");
        return 2;
    }
    if (o.dir.empty())
        o.dir = fs::temp_directory_path() / ("monkey-" + std::to_string(o.seed));
    if (o.lane)
        return runLane(o, *o.lane, o.lifeTouches) ? 0 : 1;
    fs::remove_all(o.dir);
    std::printf("monkey: %ld touches, seed %u, %d lanes, in %s\n", o.touches, o.seed, o.jobs,
                o.dir.string().c_str());
    std::fflush(stdout);
    std::vector<pid_t> lanes;
    for (int lane = 0; lane < o.jobs; ++lane) {
        long share = o.touches / o.jobs + (lane < o.touches % o.jobs ? 1 : 0);
        pid_t pid = fork();
        if (pid == 0)
            std::_Exit(runLane(o, lane, share) ? 0 : 1);
        lanes.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : lanes) {
        int status = 0;
        waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::printf("monkey: %s\n", ok ? "done, nothing found" : "FOUND A FAULT (see above)");
    return ok ? 0 : 1;
}
