#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// A fixed handful of threads that run posted jobs, oldest first, at a slightly lower priority
// (niceness 5) than the threads a frame waits for. A start posts tens of pictures at once: a
// thread each would compete with the start itself (the GL driver's warm-up, the first frame)
// for the cores, and creating them costs as much again.
class DecodeWorkers {
public:
    explicit DecodeWorkers(unsigned threads);
    // Jobs not started are dropped; running ones finish first.
    ~DecodeWorkers();
    DecodeWorkers(const DecodeWorkers&) = delete;
    DecodeWorkers& operator=(const DecodeWorkers&) = delete;

    void post(std::function<void()> job);
    // Jobs posted after a hold wait in the queue until the release; those posted before still
    // run. Any thread may call these. A window's start holds the workers while its GL context
    // is made and its first frame drawn (DesktopRunner).
    void hold();
    void release();
    unsigned threads() const { return unsigned(_threads.size()); }
    // A quarter of the cores, at least two and at most four.
    static unsigned defaultThreads();

private:
    void work();

    std::mutex _mutex;
    std::condition_variable _posted;
    // Each job with its place in the order of posting.
    std::deque<std::pair<uint64_t, std::function<void()>>> _jobs;
    uint64_t _postedCount = 0;
    uint64_t _heldFrom = UINT64_MAX;  // the first place held
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace eng
