/*
 * Reads a whole file in 64 KiB pieces and gives up once the next piece would pass the limit, so it
 * needs no size in advance and also stops on endless devices. A failure after opening leaves the
 * text empty.
 */
#include "engine/base/BoundedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace eng {
namespace {

// Whole mebibytes are shortened: 4194304 gives "4 MiB", 1500000 stays "1500000 bytes".
std::string sizeText(size_t bytes) {
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

bool readBoundedFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "\"" + path + "\" is a folder, not a file";
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = "cannot read \"" + path + "\" (" + std::strerror(errno) + ")";
        return false;
    }
    text.clear();
    char chunk[64 * 1024];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // Checked before appending, so a file of exactly maxBytes still passes.
        if (text.size() + got > maxBytes) {
            error = "\"" + path + "\" is longer than " + sizeText(maxBytes);
            text.clear();
            return false;
        }
        text.append(chunk, got);
    }
    // fread() returns 0 at the end and on an error alike; only ferror() tells them apart.
    if (std::ferror(file.get())) {
        error = "cannot read \"" + path + "\" (" + std::strerror(errno) + ")";
        text.clear();
        return false;
    }
    return true;
}

}  // namespace eng
