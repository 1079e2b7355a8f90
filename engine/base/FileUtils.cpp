/*
 * Turns asset names into real files and reads them whole. A name is looked up under the asset
 * root, through the search paths first, and then in the optional source, which is asked by
 * relative name. Names that would leave the root are refused, except absolute ones inside the
 * writable folder. Failures come back as empty results, not exceptions.
 */
#include "engine/base/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The error_code form returns false for a missing or unreachable path instead of throwing.
bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// True when `path` (absolute, normalised) lies inside `folder`.
bool isInside(const fs::path& path, const std::string& folder) {
    if (folder.empty())
        return false;
    fs::path base = fs::path(folder).lexically_normal();
    // For folder "/a/b", the path "/a/b/c" gives "c" and is inside, while "/a/x" gives "../x" and
    // is not.
    auto rel = path.lexically_relative(base);
    return !rel.empty() && *rel.begin() != "..";
}

// A missing file and an empty one both give an empty container, so callers cannot tell them apart
// here.
template <typename Container>
Container readWhole(const std::string& path) {
    Container result;
    if (path.empty())
        return result;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return result;
    result.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
#ifdef GAME_ASSET_DIR
    _root = GAME_ASSET_DIR;
#else
    _root = ".";
#endif
}

void FileUtils::setAssetRoot(const std::string& root) {
    _root = root;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    // Each entry passes the check in addSearchPath(), so a refused one is dropped and the rest
    // keep their order.
    for (const auto& path : paths)
        addSearchPath(path);
}

void FileUtils::addSearchPath(const std::string& path) {
    // An empty path is allowed and means the root itself, at that place in the search order.
    if (!path.empty() && !isContainedRelativePath(path)) {
        log("FileUtils: refusing search path outside the asset root: %s", path.c_str());
        return;
    }
    _searchPaths.push_back(path);
}

bool FileUtils::isContainedRelativePath(const std::string& filename) {
    if (filename.empty())
        return false;
    fs::path path(filename);
    if (path.is_absolute() || path.has_root_name())
        return false;
    // Normalising first judges where the name ends up: "a/../b" becomes "b" and passes,
    // "a/../../b" becomes "../b" and is refused.
    fs::path normal = path.lexically_normal();
    return normal.empty() || *normal.begin() != "..";
}

std::string FileUtils::resolve(const std::string& filename) const {
    if (filename.empty())
        return {};
    fs::path path(filename);
    if (path.is_absolute()) {
        // Files the app wrote itself, or already resolved names, stay usable.
        fs::path normal = path.lexically_normal();
        if (isInside(normal, _root) || isInside(normal, getWritablePath())) {
            return isRegularFile(normal) ? normal.string() : std::string();
        }
        log("FileUtils: refusing a path outside the asset root: %s", filename.c_str());
        return {};
    }
    if (!isContainedRelativePath(filename)) {
        log("FileUtils: refusing a path that leaves the asset root: %s", filename.c_str());
        return {};
    }
    if (_root.empty())
        return {};  // no folder (an app that reads only its package)
    fs::path root(_root);
    // The first match wins, so earlier search paths override later ones, and the bare root comes
    // last.
    for (const auto& search : _searchPaths) {
        fs::path candidate = (root / search / path).lexically_normal();
        if (isRegularFile(candidate))
            return candidate.string();
    }
    fs::path candidate = (root / path).lexically_normal();
    return isRegularFile(candidate) ? candidate.string() : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    return resolve(filename);
}

std::string FileUtils::resolveInSource(const std::string& filename) const {
    // Only relative names that stay inside the root; resolve() has logged the others.
    if (!_source || filename.empty() || fs::path(filename).is_absolute() ||
        !isContainedRelativePath(filename))
        return {};
    // Same order as resolve(), but the names stay relative to the source and get no root in front.
    for (const auto& search : _searchPaths) {
        std::string name = (fs::path(search) / filename).lexically_normal().string();
        if (_source->exists(name))
            return name;
    }
    std::string name = fs::path(filename).lexically_normal().string();
    return _source->exists(name) ? name : std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !resolve(filename).empty() || !resolveInSource(filename).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string path = resolve(filename);
    // With a source present, an unresolved name goes on to getDataFromFile(), which tries the
    // source. Without one, the empty path simply reads as empty text.
    if (!path.empty() || !_source)
        return readWhole<std::string>(path);
    std::vector<uint8_t> bytes = getDataFromFile(filename);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = resolve(filename);
    if (!path.empty() || !_source)
        return readWhole<std::vector<uint8_t>>(path);
    std::vector<uint8_t> bytes;
    std::string name = resolveInSource(filename);
    // A failed read may have left part of the data behind; callers get all of it or nothing.
    if (!name.empty() && !_source->read(name, bytes))
        bytes.clear();
    return bytes;
}

// A path that was set wins, then XDG_DATA_HOME, then HOME, then the temporary folder. HOME
// "/home/u" gives "/home/u/.local/share/jewel-blocks/". The result ends in a slash so file names
// can be appended directly; the folder is not created here.
std::string FileUtils::getWritablePath() const {
    if (!_writablePath.empty())
        return _writablePath;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::temp_directory_path();
    }
    return (base / "jewel-blocks").string() + "/";
}

// "save" is stored as "save/"; an empty path brings back the default choice.
void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = path;
    if (!_writablePath.empty() && _writablePath.back() != '/')
        _writablePath += '/';
}

}  // namespace eng
