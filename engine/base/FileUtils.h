#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Files that do not lie in a folder: an app's package, read by name. Names are relative to the
// asset root as the search paths make them ("img/cell_ui.png", "de/img/title.png").
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual bool exists(const std::string& name) const = 0;
    // The whole file; false when it is missing.
    virtual bool read(const std::string& name, std::vector<uint8_t>& bytes) const = 0;
};

// Finds and reads the app's files under an asset root. Names from data are relative to the
// root (tried under each search path in order); a name that would leave the root is refused.
class FileUtils {
public:
    static FileUtils& getInstance();

    // An empty root is no folder at all: relative names are then found only in the package.
    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return _root; }
    // Folders under the root tried in order; "" (the root itself) is always tried last.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The platform's package, asked by name after the folder has no such file (null: none).
    void setAssetSource(std::shared_ptr<AssetSource> source) { _source = std::move(source); }

    // The full path of an existing file, or "" when it is missing or refused (or lies in the
    // package rather than a folder).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // Whole contents; empty when the file is missing or refused.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    // A folder the app may write to (ends with '/').
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // True for a relative name that stays inside the folder it is resolved against.
    static bool isContainedRelativePath(const std::string& filename);

private:
    FileUtils();
    std::string resolve(const std::string& filename) const;
    // The package's name for a file the folder lacks, or "".
    std::string resolveInSource(const std::string& filename) const;

    std::string _root;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    std::shared_ptr<AssetSource> _source;
};

}  // namespace eng
