#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

using SchedulerFunc = std::function<void(float)>;

// A repeat count meaning "until unscheduled".
inline constexpr unsigned kRepeatForever = UINT_MAX - 1;
// Slack for comparing elapsed time with a due time, far below one frame: a delay of k/60 s
// fires on exactly the k-th frame of 1/60 s.
inline constexpr double kTimeEpsilon = 1e-6;

// Timers keyed by (target, key). A timer scheduled during frame N first advances in frame N+1;
// a timer fires at most once per frame; timers fire in the order they were scheduled.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `callback` after `delay`, then every `interval` seconds (0: every frame), for
    // `repeat` + 1 runs in all (kRepeatForever: until unscheduled). Scheduling a key the target
    // already has replaces that timer. The callback receives the time since its last run.
    void schedule(SchedulerFunc callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(SchedulerFunc callback, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void scheduleOnce(SchedulerFunc callback, const void* target, float delay, bool paused,
                      const std::string& key) {
        schedule(std::move(callback), target, 0.0f, 0, delay, paused, key);
    }

    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe: `function` runs on the frame thread at the start of the next frame.
    void performFunctionInFrameThread(std::function<void()> function);
    // Runs the functions queued before this call; ones queued meanwhile wait a frame.
    void runQueuedFunctions();

    // Marks the start of frame `frame` (timers added from now on belong to it).
    void beginFrame(uint64_t frame) { _frame = frame; }
    // Advances every due timer by `dt` seconds.
    void update(float dt);

    size_t timerCount() const;

private:
    struct Timer;
    struct TargetEntry {
        bool paused = false;
        std::vector<std::shared_ptr<Timer>> timers;
    };

    void cancel(const std::shared_ptr<Timer>& timer);
    void compact();

    std::vector<std::shared_ptr<Timer>> _timers;
    std::unordered_map<const void*, TargetEntry> _targets;
    uint64_t _frame = 0;
    bool _updating = false;
    bool _needsCompaction = false;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queued;
};

}  // namespace eng
