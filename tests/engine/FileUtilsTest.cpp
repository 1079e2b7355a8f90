#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("files-test-" + std::to_string(::getpid()));
        fs::create_directories(root / "assets" / "db");
        fs::create_directories(root / "assets" / "hd" / "db");
        std::ofstream(root / "assets" / "db" / "a.json") << "plain";
        std::ofstream(root / "assets" / "hd" / "db" / "a.json") << "hd";
        std::ofstream(root / "assets" / "db" / "only.json") << "only";
        std::ofstream(root / "secret.txt") << "outside";
        savedRoot = files.getAssetRoot();
        savedSearch = files.getSearchPaths();
        files.setAssetRoot((root / "assets").string());
        files.setSearchPaths({});
        logging::setCapture([](const std::string&) {});
    }
    void TearDown() override {
        logging::setCapture(nullptr);
        files.setAssetRoot(savedRoot);
        files.setSearchPaths(savedSearch);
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
    EXPECT_EQ(files.getStringFromFile("db/a.json"), "hd");
    EXPECT_EQ(files.getStringFromFile("db/only.json"), "only");
    EXPECT_EQ(files.getDataFromFile("db/only.json").size(), 4u);
    EXPECT_FALSE(files.isFileExist("db/missing.json"));
    EXPECT_EQ(files.getStringFromFile("db/missing.json"), "");
}

TEST_F(Files, NamesThatLeaveTheRootAreRefused) {
    for (const char* name : {"../secret.txt", "db/../../secret.txt", "/etc/passwd"}) {
        EXPECT_FALSE(files.isFileExist(name)) << name;
        EXPECT_EQ(files.getStringFromFile(name), "") << name;
    }
    EXPECT_TRUE(files.isFileExist("db/../db/a.json")) << "staying inside is fine";
    files.addSearchPath("../");
    EXPECT_TRUE(files.getSearchPaths().empty());
}

}  // namespace
