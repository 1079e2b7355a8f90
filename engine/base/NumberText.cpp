/*
 * Converts whole strings to numbers through the C library and writes the result only after every
 * check has passed.
 */
#include "engine/base/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace eng {

bool parseInteger(const std::string& text, long long low, long long high, long long& out) {
    // Without this, empty text would parse as 0.
    if (text.empty())
        return false;
    // strtoll sets errno on overflow but never clears it.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno || *end || v < low || v > high)
        return false;
    out = v;
    return true;
}

bool parseReal(const std::string& text, double& out) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan" without an error.
    if (errno || *end || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

}  // namespace eng
