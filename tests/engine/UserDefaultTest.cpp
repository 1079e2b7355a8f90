/*
 * Checks that the settings store keeps its values in a SQLite file, converts and clamps reads, and
 * goes on in memory when the file can't be written. Most tests write through one store, let it
 * close at the end of a block and read through a second one, so that the values have to come from
 * disk. Some open the file with SQLite directly to leave it as another program or a killed process
 * would. Log lines are captured in both fixtures, since many tests also check how many were
 * written. The disk tests mount a small file system of their own.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <limits>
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
        // The process id and the test's name keep runs in parallel apart. A folder left by an
        // earlier run that had the same id is cleared first, so a test doesn't start with old
        // values.
        dir = fs::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.db").string();
        logging::setCapture([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        logging::setCapture(nullptr);
        // One test takes the write permission from the folder, and without it the files inside
        // couldn't be deleted.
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
    // The first store is closed by now, so what is read here comes from the file.
    UserDefault store(path);
    EXPECT_EQ(store.getIntegerForKey("bestScoreNum"), 1234);
    EXPECT_FALSE(store.getBoolForKey("music", true));
    EXPECT_FLOAT_EQ(store.getFloatForKey("f"), 0.25f);
    EXPECT_DOUBLE_EQ(store.getDoubleForKey("d"), 1e-9);
    EXPECT_EQ(store.getStringForKey("gameInfo"), "12|1,3,0,2,4,0;|0");
    EXPECT_EQ(store.getStringForKey("unicode"), "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a \xe4\xb8\xad\xe6\x96\x87");
    // A deleted key reads like one that was never set: the caller's default comes back.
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
    // The fraction is cut off, not rounded: 2.75 reads as 2.
    EXPECT_EQ(store.getIntegerForKey("double"), 2);
    EXPECT_DOUBLE_EQ(store.getDoubleForKey("int"), 3.0);
    EXPECT_FLOAT_EQ(store.getFloatForKey("double"), 2.75f);
    // Not plain: the default.
    EXPECT_EQ(store.getIntegerForKey("string", -1), -1);
    // Numbers and text don't convert into each other in either direction: 3 isn't read as a
    // string, nor "7" as an integer.
    EXPECT_EQ(store.getStringForKey("int", "none"), "none");
    EXPECT_TRUE(store.getBoolForKey("double", true));
    EXPECT_DOUBLE_EQ(store.getDoubleForKey("bool", -1.0), -1.0);
    EXPECT_EQ(store.getIntegerForKey("missing", 9), 9);
}

TEST_F(SettingsStore, NumbersBeyondTheTypeReadAreClampedWithALogLine) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    {
        UserDefault store(path);
        store.setDoubleForKey("bestScoreNum", 1e300);
        store.setDoubleForKey("negative", -1e300);
        // Cut to a whole number this is 2147483647, which still fits an int, so no line is logged;
        // -2147483648.9 fits in the same way at the other end. 2147483648.0 is one past the
        // largest int and is clamped.
        store.setDoubleForKey("justInside", 2147483647.9);
        store.setDoubleForKey("justInsideBelow", -2147483648.9);
        store.setDoubleForKey("justOutside", 2147483648.0);
    }
    // Integers wider than an int, as another program (or an older build) may have left them.
    sqlite3* db = nullptr;
    // The store above is closed and has left the settings table behind. The rows go in directly as
    // key, type and value; 1099511627776 is 2 to the 40th, which SQLite holds as a 64-bit integer.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES ('wide', 'int', 1099511627776);"
                           "INSERT INTO settings VALUES ('wideNegative', 'int', -1099511627776);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    UserDefault store(path);
    struct Case {
        const char* key;
        int expected;
        bool logged;
    };
    for (const Case& c : std::vector<Case>{{"bestScoreNum", kMax, true},
                                           {"negative", kMin, true},
                                           {"justInside", kMax, false},
                                           {"justInsideBelow", kMin, false},
                                           {"justOutside", kMax, true},
                                           {"wide", kMax, true},
                                           {"wideNegative", kMin, true}}) {
        // Cleared for each key, so the count below is that of a single read.
        logs.clear();
        EXPECT_EQ(store.getIntegerForKey(c.key, 7), c.expected) << c.key;
        ASSERT_EQ(logs.size(), c.logged ? 1u : 0u) << c.key;
        if (c.logged) {
            // The line has to name the key, or nobody could tell which setting was clamped.
            EXPECT_NE(logs[0].find(c.key), std::string::npos) << logs[0];
        }
    }
    logs.clear();
    // 1e300 is too large for a float as well; the read stops at the largest finite float and
    // doesn't become infinity.
    EXPECT_FLOAT_EQ(store.getFloatForKey("bestScoreNum"), std::numeric_limits<float>::max());
    EXPECT_EQ(logs.size(), 1u);

    UserDefault memory("");
    memory.setDoubleForKey("nan", std::nan(""));
    // NaN has no nearest int to stop at, so the caller's default comes back instead of a clamped
    // value.
    EXPECT_EQ(memory.getIntegerForKey("nan", 7), 7);
}

TEST_F(SettingsStore, ACorruptFileIsMovedAsideAndReplaced) {
    {
        std::ofstream junk(path, std::ios::binary);
        // 4096 bytes without SQLite's file header, so they can't be opened as a database.
        junk << std::string(4096, 'x');
    }
    UserDefault store(path);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getIntegerForKey("bestScoreNum", 0), 0);
    store.setIntegerForKey("bestScoreNum", 7);

    auto names = filesInDir();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // name begins with the prefix. What follows the prefix is left open.
    bool kept = std::any_of(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind("settings.db.corrupt-", 0) == 0; });
    EXPECT_TRUE(kept) << "the damaged file is kept for inspection";
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.front().find("corrupt"), std::string::npos);

    // The first store is still open, so its write must already have reached the file for a second
    // store to see it.
    UserDefault reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("bestScoreNum"), 7);
}

TEST_F(SettingsStore, AnUnwritableStoreKeepsWorkingInMemory) {
    if (::geteuid() == 0) {
        // Permissions do not bind root; a path under a regular file cannot be created by anyone.
        std::ofstream(dir / "blocker") << "file";
        // A regular file stands where a folder is needed, so the store can be neither opened nor
        // created there.
        path = (dir / "blocker" / "settings.db").string();
    } else {
        {
            UserDefault store(path);
            store.setIntegerForKey("kept", 1);
        }
        // The folder is locked as well as the file, because SQLite creates its journal files next
        // to the database. The folder keeps its execute permission, without which the file inside
        // couldn't be reached even for reading.
        fs::permissions(path, fs::perms::owner_read);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    UserDefault store(path);
    EXPECT_FALSE(store.isPersistent());
    store.setIntegerForKey("a", 1);
    store.setIntegerForKey("b", 2);
    EXPECT_EQ(store.getIntegerForKey("a"), 1);
    EXPECT_EQ(store.getIntegerForKey("b"), 2);
    // As root the path points below the blocker file, where no earlier store was written, so there
    // is no old value to read.
    if (::geteuid() != 0) {
        EXPECT_EQ(store.getIntegerForKey("kept"), 1) << "what was stored is still read";
    }
    EXPECT_EQ(logs.size(), 1u) << "one line, not one per write";
}

// A store on a disk that will not take writes: a small tmpfs made read-only, or filled to the last
// block. Mounting needs root (or CAP_SYS_ADMIN); elsewhere the cases are skipped with a word.
enum class Disk { ReadOnly, Full };
// Clean leaves a database that was closed properly; Killed leaves its last change in the -wal file
// alone.
enum class LastExit { Clean, Killed };

// The name goes into both the folder's name and the test's name, so it must differ between cases
// and use only letters, digits and underscores, as googletest asks of parameter names.
struct UnwritableCase {
    const char* name;
    Disk disk;
    LastExit lastExit;
};

// Gives each case a file system of its own, 256 KiB in size, so that it can be filled or made
// read-only without touching the machine's real disk.
class UnwritableDisk : public ::testing::TestWithParam<UnwritableCase> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("settings-disk-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::create_directories(dir);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
            std::string why = std::strerror(errno);
            fs::remove_all(dir);
            // A skip in SetUp keeps the test body from running, but TearDown still runs. mounted
            // is still false then, so nothing is unmounted.
            GTEST_SKIP() << "cannot mount a small tmpfs at " << dir << " (" << why
                         << "); run as root to test a read-only folder and a full disk";
        }
        mounted = true;
        path = (dir / "settings.db").string();
        logging::setCapture([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        logging::setCapture(nullptr);
        // Has to come before the delete: a read-only mount would refuse it, and a folder can't be
        // removed while something is mounted on it. MNT_DETACH lets go of the mount even if a file
        // on it is still open.
        if (mounted)
            ::umount2(dir.c_str(), MNT_DETACH);
        // With an error code to fill in, remove_all reports a failure there and doesn't throw out
        // of TearDown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Leaves the four settings behind through a normal store, which closes at the end of its
    // block. For a killed run it then changes the score over a raw connection and saves the files
    // in the state they have while that connection is open.
    void writeStoreAsAPlayerLeftIt() {
        {
            UserDefault store(path);
            ASSERT_TRUE(store.isPersistent());
            store.setIntegerForKey("bestScoreNum", 4321);
            store.setIntegerForKey("playTimes", 17);
            store.setBoolForKey("toturialGuided", true);
            store.setStringForKey("gameInfo", "12|1,3,0,2,4,0;|0");
        }
        if (GetParam().lastExit == LastExit::Killed) {
            // A connection that never checkpoints and is still open when the files are copied:
            // the -wal and -shm a killed process leaves behind.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            // Without checkpoints the 5000 stays in the -wal file while the main file still says
            // 4321. A store that passed over the -wal would therefore show the old score.
            sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
            ASSERT_EQ(sqlite3_exec(db, "UPDATE settings SET value = 5000 WHERE key = 'bestScoreNum';",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            fs::path copy = dir / "copy";
            fs::create_directories(copy);
            // Copied before the close, because closing the last connection moves the log into the
            // main file and deletes the -wal and -shm.
            for (const char* suffix : {"", "-wal", "-shm"})
                fs::copy_file(path + suffix, (copy / "settings.db").string() + suffix);
            sqlite3_close(db);
            // Puts the copies over what the close left, so the three files again look as they did
            // with the connection open. Source and target are on the same mount, which a rename
            // needs.
            for (const char* suffix : {"", "-wal", "-shm"})
                fs::rename((copy / "settings.db").string() + suffix, path + suffix);
            fs::remove(copy);
            // Makes sure the case is what its name says: without a -wal file it would be no
            // different from a clean exit.
            ASSERT_TRUE(fs::exists(path + "-wal"));
        }
    }

    void makeDiskUnwritable() {
        if (GetParam().disk == Disk::ReadOnly) {
            // A remount changes the flags of the mount in place, so the files written before stay
            // where they are.
            ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
                << std::strerror(errno);
            return;
        }
        std::ofstream fill(dir / "fill", std::ios::binary);
        std::string block(4096, 'x');
        // Flushing each block makes a failed write show at once and not sit in the stream's
        // buffer. The loop ends with the first block that doesn't fit.
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
        }
        // The test means nothing if a free block is left, since the store could then still write.
        ASSERT_EQ(fs::space(dir).available, 0u);
    }

    fs::path dir;
    std::string path;
    bool mounted = false;
    std::vector<std::string> logs;
};

TEST_P(UnwritableDisk, EveryStoredValueIsReadAndChangesStayInMemory) {
    writeStoreAsAPlayerLeftIt();
    makeDiskUnwritable();
    // After a kill the right score is the one in the -wal, 5000; after a clean exit it is the one
    // the store wrote, 4321.
    int expectedBest = GetParam().lastExit == LastExit::Killed ? 5000 : 4321;
    {
        // (After a kill the existing -shm lets SQLite open the file for writing; the first write
        // then fails. Either way the player sees the same.)
        UserDefault store(path);
        EXPECT_EQ(store.getIntegerForKey("bestScoreNum"), expectedBest);
        EXPECT_EQ(store.getIntegerForKey("playTimes"), 17);
        EXPECT_TRUE(store.getBoolForKey("toturialGuided"));
        EXPECT_EQ(store.getStringForKey("gameInfo"), "12|1,3,0,2,4,0;|0");

        // A new number, a new string and a delete: none can reach the disk, yet each has to show
        // in the reads that follow.
        store.setIntegerForKey("playTimes", 18);
        store.setStringForKey("gameInfo", "");
        store.deleteValueForKey("toturialGuided");
        EXPECT_EQ(store.getIntegerForKey("playTimes"), 18);
        EXPECT_EQ(store.getStringForKey("gameInfo", "none"), "");
        EXPECT_FALSE(store.hasKey("toturialGuided"));
        ASSERT_EQ(logs.size(), 1u) << "one line, not one per write";
        EXPECT_NE(logs[0].find("kept in memory"), std::string::npos) << logs[0];
    }
    // The file is untouched: the next start with a writable disk sees what the player had.
    if (GetParam().disk == Disk::ReadOnly)
        ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT, nullptr), 0) << std::strerror(errno);
    else
        fs::remove(dir / "fill");
    // The changes went with the closed store: the count is 17 again, not 18, and the deleted key
    // is back.
    UserDefault reopened(path);
    EXPECT_TRUE(reopened.isPersistent());
    EXPECT_EQ(reopened.getIntegerForKey("bestScoreNum"), expectedBest);
    EXPECT_EQ(reopened.getIntegerForKey("playTimes"), 17);
    EXPECT_TRUE(reopened.getBoolForKey("toturialGuided"));
}

// Both kinds of disk with both kinds of exit. The last argument makes the case's name part of the
// test's name, so one case can be picked when running.
INSTANTIATE_TEST_SUITE_P(
    Disks, UnwritableDisk,
    ::testing::Values(UnwritableCase{"ReadOnlyFolder", Disk::ReadOnly, LastExit::Clean},
                      UnwritableCase{"ReadOnlyFolderAfterAKill", Disk::ReadOnly, LastExit::Killed},
                      UnwritableCase{"FullDisk", Disk::Full, LastExit::Clean},
                      UnwritableCase{"FullDiskAfterAKill", Disk::Full, LastExit::Killed}),
    [](const ::testing::TestParamInfo<UnwritableCase>& param) { return param.param.name; });

TEST_F(SettingsStore, TheSharedInstanceFollowsTheConfiguredPath) {
    std::string previous = UserDefault::getStorePath();
    // An instance made earlier in the process would still use the old path, so it is dropped
    // before the path changes; the next getInstance() makes a new one.
    UserDefault::destroyInstance();
    UserDefault::setStorePath(path);
    UserDefault::getInstance().setStringForKey("game_lang", "french");
    // Dropping the instance forces the next call to open the file anew, so the value must come
    // from disk and not from memory.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance().getStringForKey("game_lang"), "french");
    // Closed before TearDown deletes its folder. The old path goes back too, because it is static
    // and outlives this test.
    UserDefault::destroyInstance();
    UserDefault::setStorePath(previous);
}

}  // namespace
