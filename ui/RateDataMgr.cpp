/*
 * Keeps the rating prompt's showings and the rated flag in memory and mirrors them to the user
 * store. init() unpacks the saved values once, when getInstance() first creates the object; from
 * then on the fields give the answers. shouldShow() is what moves the remembered day to today, so
 * it belongs before show(), which stores whatever day is remembered.
 */
#include "ui/RateDataMgr.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/UserDefault.h"
#include "ui/StringSplitting.h"

RateDataMgr* RateDataMgr::_instance = nullptr;

namespace {

// Every piece, the last one too.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    return splitString(text + separator, separator);
}

// Text that does not start with a number gives 0, as strtol does, rather than an error.
int32_t toInt(const std::string& text) {
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

RateDataMgr* RateDataMgr::getInstance() {
    if (!_instance) {
        _instance = new RateDataMgr();
        _instance->init();
    }
    return _instance;
}

void RateDataMgr::destroyInstance() {
    if (_instance) {
        _instance->release();
        _instance = nullptr;
    }
}

bool RateDataMgr::init() {
    eng::UserDefault& store = eng::UserDefault::getInstance();
    const int value = store.getIntegerForKey(kTimesKey, 0);
    // The last decimal digit is the count and the rest is the day: 1233 means 3 showings on day
    // 123.
    showTimes = value % 10;
    curYDay = value / 10;
    isRateDone = store.getBoolForKey(kDoneKey, false);
    const std::string date = store.getStringForKey(kDateKey, "");
    if (!date.empty()) {
        const std::vector<std::string> pieces = split(date, ",");
        if (!pieces.empty()) {
            lastYear = toInt(pieces[0]);
        }
        if (pieces.size() > 1) {
            lastYDay = toInt(pieces[1]);
        }
    }
    return true;
}

bool RateDataMgr::shouldShow() {
    const int today = eng::Clock::get().dayOfYear();
    if (today != curYDay) {
        showTimes = 0;
        curYDay = today;
    }
    return !isRateDone;
}

void RateDataMgr::show() {
    // The count in memory goes on past 9 and only the stored digit stops there: after 12 showings
    // the next start reads 9.
    ++showTimes;
    // One decimal digit for the count: a tenth showing must not spill into the day.
    eng::UserDefault::getInstance().setIntegerForKey(kTimesKey,
                                                     curYDay * 10 + std::min<int32_t>(showTimes, 9));
    const std::tm now = eng::Clock::get().localTime();
    lastYear = now.tm_year + 1900;
    lastYDay = now.tm_yday;
}

void RateDataMgr::rate() {
    isRateDone = true;
    eng::UserDefault::getInstance().setBoolForKey(kDoneKey, true);
}
