#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.db").string();
        logging::setCapture([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        logging::setCapture(nullptr);
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path dir;
    std::string path;
    std::vector<std::string> logs;
};

TEST_F(SettingsStore, ValuesSurviveAReopen) {
    {
        UserDefault store(path);
        EXPECT_TRUE(store.isPersistent());
        store.setIntegerForKey("bestScoreNum", 1234);
        store.setBoolForKey("music", false);
        store.setFloatForKey("f", 0.25f);
        store.setDoubleForKey("d", 1e-9);
        store.setStringForKey("gameInfo", "12|1,3,0,2,4,0;|0");
        store.setStringForKey("unicode", "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a \xe4\xb8\xad\xe6\x96\x87");
        store.setIntegerForKey("deleted", 5);
        store.deleteValueForKey("deleted");
    }
    UserDefault store(path);
    EXPECT_EQ(store.getIntegerForKey("bestScoreNum"), 1234);
    EXPECT_FALSE(store.getBoolForKey("music", true));
    EXPECT_FLOAT_EQ(store.getFloatForKey("f"), 0.25f);
    EXPECT_DOUBLE_EQ(store.getDoubleForKey("d"), 1e-9);
    EXPECT_EQ(store.getStringForKey("gameInfo"), "12|1,3,0,2,4,0;|0");
    EXPECT_EQ(store.getStringForKey("unicode"), "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a \xe4\xb8\xad\xe6\x96\x87");
    EXPECT_EQ(store.getIntegerForKey("deleted", -1), -1);
    EXPECT_TRUE(logs.empty());
}

TEST_F(SettingsStore, ReadsWithAnotherTypeConvertOnlyWherePlain) {
    UserDefault store("");
    store.setIntegerForKey("int", 3);
    store.setBoolForKey("bool", true);
    store.setDoubleForKey("double", 2.75);
    store.setStringForKey("string", "7");

    EXPECT_TRUE(store.getBoolForKey("int"));
    EXPECT_EQ(store.getIntegerForKey("bool"), 1);
    EXPECT_EQ(store.getIntegerForKey("double"), 2);
    EXPECT_DOUBLE_EQ(store.getDoubleForKey("int"), 3.0);
    EXPECT_FLOAT_EQ(store.getFloatForKey("double"), 2.75f);
    // Not plain: the default.
    EXPECT_EQ(store.getIntegerForKey("string", -1), -1);
    EXPECT_EQ(store.getStringForKey("int", "none"), "none");
    EXPECT_TRUE(store.getBoolForKey("double", true));
    EXPECT_DOUBLE_EQ(store.getDoubleForKey("bool", -1.0), -1.0);
    EXPECT_EQ(store.getIntegerForKey("missing", 9), 9);
}

TEST_F(SettingsStore, ACorruptFileIsMovedAsideAndReplaced) {
    {
        std::ofstream junk(path, std::ios::binary);
        junk << std::string(4096, 'x');
    }
    UserDefault store(path);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getIntegerForKey("bestScoreNum", 0), 0);
    store.setIntegerForKey("bestScoreNum", 7);

    auto names = filesInDir();
    bool kept = std::any_of(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind("settings.db.corrupt-", 0) == 0; });
    EXPECT_TRUE(kept) << "the damaged file is kept for inspection";
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.front().find("corrupt"), std::string::npos);

    UserDefault reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("bestScoreNum"), 7);
}

TEST_F(SettingsStore, AnUnwritableStoreKeepsWorkingInMemory) {
    if (::geteuid() == 0) {
        // Permissions do not bind root; a path under a regular file cannot be created by anyone.
        std::ofstream(dir / "blocker") << "file";
        path = (dir / "blocker" / "settings.db").string();
    } else {
        {
            UserDefault store(path);
            store.setIntegerForKey("kept", 1);
        }
        fs::permissions(path, fs::perms::owner_read);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    UserDefault store(path);
    EXPECT_FALSE(store.isPersistent());
    store.setIntegerForKey("a", 1);
    store.setIntegerForKey("b", 2);
    EXPECT_EQ(store.getIntegerForKey("a"), 1);
    EXPECT_EQ(store.getIntegerForKey("b"), 2);
    if (::geteuid() != 0) {
        EXPECT_EQ(store.getIntegerForKey("kept"), 1) << "what was stored is still read";
    }
    EXPECT_EQ(logs.size(), 1u) << "one line, not one per write";
}

TEST_F(SettingsStore, TheSharedInstanceFollowsTheConfiguredPath) {
    std::string previous = UserDefault::getStorePath();
    UserDefault::destroyInstance();
    UserDefault::setStorePath(path);
    UserDefault::getInstance().setStringForKey("game_lang", "french");
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance().getStringForKey("game_lang"), "french");
    UserDefault::destroyInstance();
    UserDefault::setStorePath(previous);
}

}  // namespace
