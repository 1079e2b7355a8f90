#pragma once

#include <cstring>

namespace eng {

// Whether a driver's space-separated extension list (GL's or EGL's) names `name` whole, not as
// the start of a longer name. A null list names nothing.
inline bool hasExtension(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)); at += length) {
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    }
    return false;
}

}  // namespace eng
