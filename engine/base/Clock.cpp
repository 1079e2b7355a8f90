/*
 * Holds the one process-wide clock, created as the real one on first use, and derives local
 * calendar time from it.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace eng {
namespace {
std::unique_ptr<Clock>& current() {
    static std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    return clock;
}
}  // namespace

std::tm Clock::localTime() const {
    std::time_t t = static_cast<std::time_t>(nowWholeSeconds());
    std::tm result{};
    localtime_r(&t, &result);
    return result;
}

Clock& Clock::get() {
    return *current();
}

// Null is ignored, so get() can always dereference. Replacing destroys the old clock and any
// reference to it.
void Clock::set(std::unique_ptr<Clock> clock) {
    if (clock)
        current() = std::move(clock);
}

double SystemClock::nowSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace eng
