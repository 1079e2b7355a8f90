#include "engine/render/DecodeWorkers.h"

#include <algorithm>
#include <utility>

namespace eng {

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
        _jobs.push_back(std::move(job));
    }
    _posted.notify_one();
}

void DecodeWorkers::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _posted.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping)
                return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job();
    }
}

}  // namespace eng
