#pragma once

#include <cstddef>
#include <string>

namespace eng {

// What the command line names (a script, a host config) is read whole before the run; a device
// such as /dev/zero or a huge file would otherwise take all memory, and a folder reads as empty.
constexpr size_t kMaxCommandFileBytes = size_t(4) << 20;

// Reads the regular file (or pipe, or device) at `path` into `text`, refusing a folder, a file
// that cannot be opened and one longer than `maxBytes`; false with `error` saying which.
bool readBoundedFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

}  // namespace eng
