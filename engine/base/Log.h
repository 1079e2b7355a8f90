#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace eng {

// printf-style diagnostics. Lines go to stderr, optionally to a file, and to an optional
// capture hook for tests. Thread-safe; a trailing newline is added when missing.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes `text` as it is, never interpreting it as a format.
void logText(const std::string& text);

namespace logging {
// Appends lines to `path` as well as stderr; an empty path stops writing to a file.
bool setFile(const std::string& path);
void setStderrEnabled(bool enabled);
// The platform's log output in place of stderr (the phone's Java log); an empty function goes
// back to stderr. setStderrEnabled(false) silences either.
void setOutput(std::function<void(const std::string&)> output);
// Receives every line (without its newline); pass an empty function to stop.
void setCapture(std::function<void(const std::string&)> capture);
}  // namespace logging

}  // namespace eng
