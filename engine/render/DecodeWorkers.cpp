#include "engine/render/DecodeWorkers.h"

#include <sys/resource.h>

#include <algorithm>
#include <utility>

namespace eng {
namespace {

constexpr int kNiceness = 5;

}  // namespace

DecodeWorkers::DecodeWorkers(unsigned threads) {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        _threads.emplace_back([this] { work(); });
}

DecodeWorkers::~DecodeWorkers() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _posted.notify_all();
    for (std::thread& thread : _threads)
        thread.join();
}

unsigned DecodeWorkers::defaultThreads() {
    return std::clamp(std::thread::hardware_concurrency() / 4, 2u, 4u);
}

void DecodeWorkers::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.emplace_back(_postedCount++, std::move(job));
    }
    _posted.notify_one();
}

void DecodeWorkers::hold() {
    std::lock_guard<std::mutex> lock(_mutex);
    _heldFrom = std::min(_heldFrom, _postedCount);
}

void DecodeWorkers::release() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _heldFrom = UINT64_MAX;
    }
    _posted.notify_all();
}

void DecodeWorkers::work() {
    // A little below the threads a frame waits for (the frame's own, the GL driver's): at a
    // start they share the cores with the window's and the first frame's work. On Linux (and so
    // on Android) this is the calling thread's niceness alone.
    setpriority(PRIO_PROCESS, 0, kNiceness);
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _posted.wait(lock,
                         [this] { return _stopping || (!_jobs.empty() && _jobs.front().first < _heldFrom); });
            if (_stopping)
                return;
            job = std::move(_jobs.front().second);
            _jobs.pop_front();
        }
        job();
    }
}

}  // namespace eng
