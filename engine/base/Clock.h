#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

namespace eng {

// The game's idea of "now". The desktop uses the real clock; headless runs and tests use a
// clock that starts at a given epoch and moves only with the frames, so that every time stamp
// and daily cap is reproducible.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch.
    virtual double nowSeconds() const = 0;
    // Advances by one frame's time; the real clock ignores it.
    virtual void advance(double seconds) {}

    int64_t nowWholeSeconds() const { return static_cast<int64_t>(nowSeconds()); }
    // Local calendar time of now.
    std::tm localTime() const;
    // Day of the year, 0 to 365, in local time (as std::tm::tm_yday).
    int dayOfYear() const { return localTime().tm_yday; }

    // The process-wide clock (the real one until replaced).
    static Clock& get();
    static void set(std::unique_ptr<Clock> clock);
};

class SystemClock : public Clock {
public:
    double nowSeconds() const override;
};

// Starts at `epochSeconds` and moves only by advance().
class ManualClock : public Clock {
public:
    explicit ManualClock(double epochSeconds) : _now(epochSeconds) {}
    double nowSeconds() const override { return _now; }
    void advance(double seconds) override { _now += seconds; }
    void setNow(double seconds) { _now = seconds; }

private:
    double _now;
};

}  // namespace eng
