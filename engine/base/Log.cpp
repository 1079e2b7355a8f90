/*
 * Turns each message into one string and hands it to the active sinks: stderr or its replacement,
 * the file, and the capture hook. Formatting happens before the lock is taken; emit then writes to
 * the sinks under a single mutex. The setters take the same mutex, so a sink cannot change halfway
 * through a line.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool toStderr = true;
    std::function<void(const std::string&)> output;  // the platform's, instead of stderr
    std::function<void(const std::string&)> capture;

    ~LogState() {
        if (file)
            std::fclose(file);
    }
};

LogState& state() {
    // Built on first use, so logging already works while other static objects are being
    // constructed.
    static LogState s;
    return s;
}

void emit(std::string line) {
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    LogState& s = state();
    // Held while the hooks run, and not recursive: an output or capture function must not log or
    // change a sink itself.
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
        if (s.output)
            s.output(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushed per line so that lines already logged are not lost in the buffer if the process
        // dies.
        std::fflush(s.file);
    }
    if (s.capture)
        s.capture(line);
}

// Most lines fit the stack buffer; a longer one is formatted again, from `args`, at its full
// length (the first pass reads a copy).
std::string formatLine(const char* format, va_list args) {
    char small[512];
    va_list first;
    va_copy(first, args);
    const int length = std::vsnprintf(small, sizeof small, format, first);
    va_end(first);
    if (length <= 0)
        return {};
    // The length excludes the terminator, so 511 characters still fit and 512 take the second
    // pass.
    if (length < static_cast<int>(sizeof small))
        return std::string(small, static_cast<size_t>(length));
    // One extra byte for the terminator that vsnprintf writes; the resize below drops it again.
    std::string line(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    line.resize(static_cast<size_t>(length));
    return line;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    emit(std::move(line));
}

void logText(const std::string& text) {
    emit(text);
}

namespace logging {

bool setFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one is tried, so a failed open leaves file output off.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty())
        return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void setStderrEnabled(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

void setOutput(std::function<void(const std::string&)> output) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.output = std::move(output);
}

void setCapture(std::function<void(const std::string&)> capture) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.capture = std::move(capture);
}

}  // namespace logging
}  // namespace eng
