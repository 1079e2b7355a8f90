#pragma once

// Runs a scenario through the phone host (build/<dir>/bin/phone-host: the JVM, libgame.so and the
// desktop host's Java services) with stepped frames and the runner's seed and clock, and reads
// back what it left, as screentest::run does for the headless runner.
#include <string>

#include "tests/screens/ScenarioRun.h"

namespace phonehosttest {

// `paced`: frames at 60 Hz in real time and the real clock, instead of stepped frames.
screentest::ScenarioResult runPhoneHost(const screentest::Scenario& scenario, bool paced = false);

// A whole file's bytes ("" when missing).
std::string readBytes(const std::string& path);

}  // namespace phonehosttest
