/*
 * Checks how asset names are resolved against real files in a temporary folder and against an
 * in-memory package. Search paths come before the root, files in the folder come before the
 * package, and names that climb out of the root are refused before either is used. FileUtils is a
 * shared singleton, so the fixture saves its root and search paths and restores them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("files-test-" + std::to_string(::getpid()));
        fs::create_directories(root / "assets" / "db");
        fs::create_directories(root / "assets" / "hd" / "db");
        std::ofstream(root / "assets" / "db" / "a.json") << "plain";
        std::ofstream(root / "assets" / "hd" / "db" / "a.json") << "hd";
        std::ofstream(root / "assets" / "db" / "only.json") << "only";
        // Lies beside the asset root and really exists, so an empty answer for it means a refusal
        // and not a missing file.
        std::ofstream(root / "secret.txt") << "outside";
        savedRoot = files.getAssetRoot();
        savedSearch = files.getSearchPaths();
        files.setAssetRoot((root / "assets").string());
        files.setSearchPaths({});
        // Discards the log lines handed to the capture.
        logging::setCapture([](const std::string&) {});
    }
    void TearDown() override {
        logging::setCapture(nullptr);
        files.setAssetRoot(savedRoot);
        files.setSearchPaths(savedSearch);
        // Drops the package a test may have installed, so that later tests do not find its
        // entries.
        files.setAssetSource(nullptr);
        fs::remove_all(root);
    }
    FileUtils& files = FileUtils::getInstance();
    fs::path root;
    std::string savedRoot;
    std::vector<std::string> savedSearch;
};

TEST_F(Files, SearchPathsAreTriedInOrderThenTheRoot) {
    EXPECT_EQ(files.getStringFromFile("db/a.json"), "plain");
    files.setSearchPaths({"hd"});
    // The same name now gives the hd copy, while only.json, which has no hd copy, still comes from
    // the root.
    EXPECT_EQ(files.getStringFromFile("db/a.json"), "hd");
    EXPECT_EQ(files.getStringFromFile("db/only.json"), "only");
    // Four bytes for "only": the data carries no terminator.
    EXPECT_EQ(files.getDataFromFile("db/only.json").size(), 4u);
    EXPECT_FALSE(files.isFileExist("db/missing.json"));
    EXPECT_EQ(files.getStringFromFile("db/missing.json"), "");
}

TEST_F(Files, NamesThatLeaveTheRootAreRefused) {
    // One name climbs out directly, one goes down a folder first, and one is absolute.
    for (const char* name : {"../secret.txt", "db/../../secret.txt", "/etc/passwd"}) {
        EXPECT_FALSE(files.isFileExist(name)) << name;
        EXPECT_EQ(files.getStringFromFile(name), "") << name;
    }
    EXPECT_TRUE(files.isFileExist("db/../db/a.json")) << "staying inside is fine";
    // The rule holds for search paths too: a path above the root is not added, and the list stays
    // empty as SetUp left it.
    files.addSearchPath("../");
    EXPECT_TRUE(files.getSearchPaths().empty());
}

// An app's package, in memory: every name asked for is recorded.
class PackageSource : public AssetSource {
public:
    // Keys are full names below the asset root, any search path included, and must match exactly.
    explicit PackageSource(std::map<std::string, std::string> files) : _files(std::move(files)) {}
    bool exists(const std::string& name) const override {
        asked.push_back(name);
        return _files.count(name) > 0;
    }
    bool read(const std::string& name, std::vector<uint8_t>& bytes) const override {
        auto found = _files.find(name);
        if (found == _files.end())
            return false;
        bytes.assign(found->second.begin(), found->second.end());
        return true;
    }
    // Filled by exists(), which is const, hence mutable.
    mutable std::vector<std::string> asked;

private:
    std::map<std::string, std::string> _files;
};

TEST_F(Files, ThePackageIsReadByNameAfterTheFolder) {
    auto package = std::make_shared<PackageSource>(std::map<std::string, std::string>{
        {"db/a.json", "package"}, {"db/packed.json", "packed"}, {"hd/db/packed.json", "hd packed"}});
    files.setAssetSource(package);
    EXPECT_EQ(files.getStringFromFile("db/a.json"), "plain") << "the folder's file wins";
    EXPECT_EQ(files.getStringFromFile("db/packed.json"), "packed");
    EXPECT_EQ(files.getDataFromFile("db/packed.json").size(), 6u);
    EXPECT_TRUE(files.isFileExist("db/packed.json"));
    EXPECT_EQ(files.fullPathForFilename("db/packed.json"), "") << "a packed file has no path";
    files.setSearchPaths({"hd"});
    // The search path is put in front of the name for the package as well, so this finds
    // "hd/db/packed.json".
    EXPECT_EQ(files.getStringFromFile("db/packed.json"), "hd packed");
    // Found although the package matches names exactly, so the "./" must be gone before the
    // package is asked.
    EXPECT_EQ(files.getStringFromFile("db/./packed.json"), "hd packed");
    EXPECT_FALSE(files.isFileExist("db/none.json"));
    EXPECT_EQ(files.getStringFromFile("db/none.json"), "");
    // Names that leave the root never reach the package.
    package->asked.clear();
    // The first two would match a packed entry if their leading part were simply stripped.
    for (const char* name : {"../db/packed.json", "/db/packed.json", "db/../../x"})
        EXPECT_EQ(files.getStringFromFile(name), "") << name;
    EXPECT_TRUE(package->asked.empty());
    // Without a folder only the package answers (never the working directory).
    files.setAssetRoot("");
    // The search path is still "hd", but the package has no "hd/db/a.json", so the lookup falls
    // back to the plain name.
    EXPECT_EQ(files.getStringFromFile("db/a.json"), "package");
}

}  // namespace
