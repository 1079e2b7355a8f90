/*
 * Runs timed callbacks from update() and queued functions from runQueuedFunctions(). Each timer is
 * shared by two collections: _timers gives the running order, and _targets finds timers by target
 * and holds the target's paused flag. Cancelling only marks a timer; compact() later drops marked
 * ones from both, at once when idle or at the end of a running update. Only the function queue is
 * guarded by a mutex, so everything else must stay on the frame thread.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace eng {

struct Scheduler::Timer {
    SchedulerFunc callback;
    const void* target = nullptr;
    std::string key;
    double interval = 0;
    double delay = 0;
    // Time since the last run, or since scheduling before the first; it carries the overshoot of a
    // late run into the next interval.
    double elapsed = 0;
    // Runs after the first one: 0 runs once, 2 runs three times.
    unsigned repeat = 0;
    unsigned runs = 0;
    uint64_t addedFrame = 0;
    bool waitingForDelay = false;
    bool cancelled = false;

    bool forever() const { return repeat == kRepeatForever; }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(SchedulerFunc callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    // The same key and target means replacement, so the timing starts afresh.
    unschedule(key, target);

    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->addedFrame = _frame;
    // With a delay, the first run waits for the delay instead of the interval: delay 2 and
    // interval 0.5 run at 2, 2.5, 3 and so on.
    timer->waitingForDelay = delay > 0;

    // A target's paused state is set by its first live timer and kept while it has any.
    TargetEntry& entry = _targets[target];
    // Cancelled timers can still be listed during an update, so testing for an empty list would
    // not do. Without a live timer, the argument also overrides an earlier pauseTarget().
    bool hasLive =
        std::any_of(entry.timers.begin(), entry.timers.end(), [](const auto& t) { return !t->cancelled; });
    if (!hasLive)
        entry.paused = paused;
    entry.timers.push_back(timer);
    _timers.push_back(std::move(timer));
}

void Scheduler::cancel(const std::shared_ptr<Timer>& timer) {
    timer->cancelled = true;
    _needsCompaction = true;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    for (auto& timer : it->second.timers) {
        if (!timer->cancelled && timer->key == key)
            cancel(timer);
    }
    // Compacting during an update would shift the indexes its loop is using.
    if (!_updating)
        compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    for (auto& timer : it->second.timers)
        cancel(timer);
    // Cleared so that compact() can drop the entry, which it keeps for a paused target.
    it->second.paused = false;
    _needsCompaction = true;
    if (!_updating)
        compact();
}

// Paused flags are left as they are, so paused targets keep an entry without timers.
void Scheduler::unscheduleAll() {
    for (auto& timer : _timers)
        cancel(timer);
    if (!_updating)
        compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return false;
    return std::any_of(it->second.timers.begin(), it->second.timers.end(),
                       [&](const auto& timer) { return !timer->cancelled && timer->key == key; });
}

void Scheduler::pauseTarget(const void* target) {
    // Creates an entry if there is none, so a target can be paused before it has timers.
    _targets[target].paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    it->second.paused = false;
    if (it->second.timers.empty())
        _targets.erase(it);
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

void Scheduler::performFunctionInFrameThread(std::function<void()> function) {
    std::lock_guard lock(_queueMutex);
    _queued.push_back(std::move(function));
}

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_queueMutex);
        // Taken out under the lock but run without it, so a function may queue another; that one
        // waits for the next call.
        batch.swap(_queued);
    }
    for (auto& function : batch)
        function();
}

void Scheduler::update(float dt) {
    _updating = true;
    // Timers scheduled while this loop runs are appended and belong to this frame: skipped.
    for (size_t i = 0; i < _timers.size(); ++i) {
        // An own reference, because the callback may schedule timers and so reallocate _timers.
        std::shared_ptr<Timer> timer = _timers[i];
        if (timer->cancelled || timer->addedFrame >= _frame)
            continue;
        auto target = _targets.find(timer->target);
        // Skipped before time is added, so a paused timer resumes where it stopped.
        if (target != _targets.end() && target->second.paused)
            continue;

        timer->elapsed += dt;
        double due = timer->waitingForDelay ? timer->delay : timer->interval;
        // The epsilon keeps a sum of frame times that rounding left just short of the due time
        // from slipping a whole frame.
        if (timer->elapsed + kTimeEpsilon < due)
            continue;

        // The callback receives the full time since its last run, not the interval or this frame's
        // dt.
        float sinceLast = static_cast<float>(timer->elapsed);
        // The epsilon lets a timer run slightly early, which would leave a negative remainder.
        timer->elapsed = std::max(0.0, timer->elapsed - due);
        // At most one run per frame: a long frame drops the backlog but keeps the phase.
        if (timer->interval > 0 && timer->elapsed + kTimeEpsilon >= timer->interval) {
            // With interval 0.5 and 1.75 elapsed, one run takes 0.5 and leaves 1.25, which is cut
            // to about 0.25; the next run is then due in about 0.25.
            timer->elapsed = std::fmod(timer->elapsed + kTimeEpsilon, timer->interval);
        } else if (timer->interval == 0) {
            // Such a timer is due every frame; without the reset its elapsed time would pile up
            // and sinceLast would keep growing.
            timer->elapsed = 0;
        }
        timer->waitingForDelay = false;
        ++timer->runs;
        bool last = !timer->forever() && timer->runs > timer->repeat;
        // Cancelled before the call, so the callback sees itself as unscheduled and can schedule
        // the same key again.
        if (last)
            cancel(timer);
        timer->callback(sinceLast);
    }
    _updating = false;
    if (_needsCompaction)
        compact();
}

void Scheduler::compact() {
    _needsCompaction = false;
    auto dead = [](const std::shared_ptr<Timer>& timer) { return timer->cancelled; };
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), dead), _timers.end());
    for (auto it = _targets.begin(); it != _targets.end();) {
        auto& timers = it->second.timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), dead), timers.end());
        // A paused entry stays without timers, so isTargetPaused() still answers true.
        if (timers.empty() && !it->second.paused) {
            it = _targets.erase(it);
        } else {
            ++it;
        }
    }
}

// Counts live timers only, as cancelled ones may remain until the next compaction.
size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(_timers.begin(), _timers.end(), [](const auto& timer) { return !timer->cancelled; }));
}

}  // namespace eng
