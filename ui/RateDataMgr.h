#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

// The rating prompt's bookkeeping: how often it was shown today and whether the player rated.
// Stored as "rate_times" (day of the year x 10 + showings) and "rate_done".
class RateDataMgr : public eng::Ref {
public:
    static constexpr const char* kTimesKey = "rate_times";
    static constexpr const char* kDoneKey = "rate_done";
    static constexpr const char* kDateKey = "rate_date";

    static RateDataMgr* getInstance();
    // Tests: the next getInstance() reads the store afresh.
    static void destroyInstance();

    bool init();
    // A new day restarts the count (in memory); true until the player has rated.
    bool shouldShow();
    // Counts one showing today and stores it.
    void show();
    // The player rated: the prompt never shows again.
    void rate();

    virtual int32_t getShowTimes() const { return showTimes; }
    virtual void setShowTimes(int32_t value) { showTimes = value; }
    virtual int32_t getCurYDay() const { return curYDay; }
    virtual void setCurYDay(int32_t value) { curYDay = value; }
    virtual bool getIsRateDone() const { return isRateDone; }
    virtual void setIsRateDone(bool value) { isRateDone = value; }
    int32_t getLastYear() const { return lastYear; }
    int32_t getLastYDay() const { return lastYDay; }

    static RateDataMgr* _instance;

private:
    RateDataMgr() = default;

    int32_t showTimes = 0;
    int32_t curYDay = 0;
    bool isRateDone = false;
    int32_t lastYear = 0;
    int32_t lastYDay = 0;
};
