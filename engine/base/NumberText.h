#pragma once

#include <string>

namespace eng {

// Whole text as one number, as command lines and presets write them: no spaces, nothing after
// the digits, no overflow. False leaves `out` as it was.
bool parseInteger(const std::string& text, long long low, long long high, long long& out);
// The same for a finite real number.
bool parseReal(const std::string& text, double& out);

}  // namespace eng
