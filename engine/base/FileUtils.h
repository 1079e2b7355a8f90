#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Finds and reads the app's files under an asset root. Names from data are relative to the
// root (tried under each search path in order); a name that would leave the root is refused.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return _root; }
    // Folders under the root tried in order; "" (the root itself) is always tried last.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The full path of an existing file, or "" when it is missing or refused.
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

    std::string _root;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace eng
