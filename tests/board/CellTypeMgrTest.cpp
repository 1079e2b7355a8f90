/*
 * Checks how the generation tables are read from JSON and how a group of block widths is chosen
 * from them. The manager is a singleton that outlives a test, so the tests clear it before loading
 * their own data. A score selects a level, the level's weights feed one random draw, and the draw
 * selects an id group; forced ranges and fixed rows are separate tables beside this path. Failures
 * show up as empty results and log lines, which is why many tests also read the captured logs.
 */
#include <cstdio>

#include "tests/board/BoardFixture.h"

using Tables = BoardFixture;

namespace {
CellTypeMgr& mgr() {
    return *CellTypeMgr::getInstance();
}
}  // namespace

// Both ends of a level are inclusive and a max of -1 means no upper limit, so 399 takes the first
// level and 400 the second. With weights such as [1, 0] only one group can be drawn, which makes
// the result certain in spite of the random choice.
TEST_F(Tables, FirstMatchingLevelByScore) {
    mgr().clear();
    mgr().initWithData(R"({"id_groups": [[1], [2], [3]], "version": 4,
        "levels": [{"min": 10, "max": 399, "group_weights": [1, 0]},
                   {"min": 400, "max": -1, "group_weights": [0, 1]}]})");
    EXPECT_EQ(mgr().getVersion(), 4);
    struct Case {
        int score;
        std::vector<int> ids;
    } cases[] = {{399, {1}}, {400, {2}}, {1000000, {2}}, {5, {1}} /* below every level: the first group */};
    for (const Case& c : cases)
        EXPECT_EQ(mgr().getCanRandomIds(c.score), c.ids) << c.score;
}

// Weights 3 and 1 add up to 4, so draws run from 1 to 4: 1 to 3 take group 0 and 4 takes group 1.
// The drawn number is read back from the log line, so changing the wording of that line breaks
// this test.
TEST_F(Tables, WeightedChoiceFollowsTheDraw) {
    mgr().clear();
    mgr().initWithData(R"({"id_groups": [[1], [2]], "levels": []})");
    int seen[2] = {};
    for (int i = 0; i < 400; ++i) {
        logs.clear();
        std::vector<int> ids = mgr().getRandomIds({3, 1});
        ASSERT_EQ(logs.size(), 1u);
        int drawn = 0, index = -1;
        ASSERT_EQ(std::sscanf(logs[0].c_str(), "CellTypeMgr::getRandomIds rand_weight:%d, toindex:%d", &drawn,
                              &index),
                  2);
        EXPECT_EQ(index, drawn <= 3 ? 0 : 1) << drawn;
        EXPECT_EQ(ids, std::vector<int>{index + 1});
        ++seen[index];
    }
    // About 300 and 100 are expected from 400 draws; the bounds lie more than five standard
    // deviations away, so chance alone will hardly ever fail them.
    EXPECT_GT(seen[0], 250);
    EXPECT_GT(seen[1], 50);
}

TEST_F(Tables, WeightsBeyondTheGroupsAreAConfigError) {
    mgr().clear();
    mgr().initWithData(R"({"id_groups": [[4]], "levels": []})");
    logs.clear();
    // A draw of 1 takes group 0; a draw of 2 falls on the missing group 1.
    bool sawError = false;
    // Half of the draws hit the missing group, so fifty of them all but guarantee that the error
    // is seen at least once.
    for (int i = 0; i < 50; ++i) {
        logs.clear();
        std::vector<int> ids = mgr().getRandomIds({1, 1});
        if (ids.empty()) {
            ASSERT_FALSE(logs.empty());
            EXPECT_EQ(logs.back(), "config error !!!");
            sawError = true;
        } else {
            EXPECT_EQ(ids, std::vector<int>{4});
        }
    }
    EXPECT_TRUE(sawError);
    // Weights that add up to 0 or less leave nothing to draw from and give no ids.
    EXPECT_TRUE(mgr().getRandomIds({0, 0}).empty());
    EXPECT_TRUE(mgr().getRandomIds({-3, 2}).empty());
}

// Having no levels at all differs from a score below every level: here there is no fall back to
// the first group.
TEST_F(Tables, NoLevelsAndNoPathLogsAndGivesNothing) {
    mgr().clear();
    logs.clear();
    EXPECT_TRUE(mgr().getCanRandomIds(10).empty());
    EXPECT_EQ(logs, std::vector<std::string>{"CellTypeMgr:getCanRandomIds error!!!!!!!"});
}

// The first two arguments are added before the range check: 60 + 50 = 110 reaches the minimum of
// 100, while 10 + 50 = 60 does not. With need_revive set, the revives left must equal
// need_revive_times. The stray 7 in the list is not an object and is dropped.
TEST_F(Tables, ForcedRanges) {
    mgr().clear();
    mgr().initWithData(R"({"id_groups": [[1], [2]], "force": [
        {"desc": "a", "need_revive": true, "need_revive_times": 1, "is_all": true, "min": 100, "max": -1,
         "group_weights": [0, 5]}, 7]})");
    ASSERT_EQ(mgr().getForces().size(), 1u);
    EXPECT_EQ(mgr().getForces()[0].desc, "a");
    EXPECT_TRUE(mgr().getForceRandomIds(60, 50, 0).empty());  // too few revives left
    EXPECT_TRUE(mgr().getForceRandomIds(60, 50, 2).empty());  // need_revive with 2 left
    EXPECT_EQ(mgr().getForceRandomIds(60, 50, 1), std::vector<int>{2});
    EXPECT_TRUE(mgr().getForceRandomIds(10, 50, 1).empty());
}

TEST_F(Tables, FixedRowsKeepGoodEntriesAndSkipBadOnes) {
    mgr().clear();
    logs.clear();
    mgr().readFixedSortData(R"({"fixed_groups": [
        {"group_id": [[2, 3, 0, 2, 0, 0, 2, 0], [1, 4, 0, 1, 0, 3, 4, 0, 99], [1, 1, 0, 1, 0, 5, 6]]},
        {"no_group": 1},
        {"group_id": [[3, 1, 0, 3, 0, 6, 9, 0], [2, 1, 0, 2, 0, -1, 1, 0], [5, 1, 0, 5, 0, 0, 5, 0],
                      [2, 2, 0, 2, 0, 0, 2, 0], [2, 2, 0, 2, 0, 1, 3, 0]]},
        {"group_id": [[4, 1, 0, 4, 0, 0, 4, 0], [4, 2, 0, 4, 0, 4, 8, 0], [1, 9, 0, 1, 0, 5, 6, 0],
                      [1, 1, 2, 1, 0, 5, 6, 0], [2, 1, 0, 3, 0, 5, 7, 0], [1, 1, 0, 1, 0, 5, 7, 0]]}]})");
    const auto& rows = mgr().getFixedRows();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[0].size(), 2u);  // the seven-number entry is skipped, the nine-number one kept
    EXPECT_EQ(rows[0][1], (FixedCell{1, 4, 0, 1, 0, 3, 4, 0}));
    // The width 5 entry would have covered columns 0 to 5, yet the later block on columns 0 to 2
    // is kept, so a rejected entry takes up no places.
    ASSERT_EQ(rows[1].size(), 1u);  // outside the grid, width 5 and an overlap are skipped
    EXPECT_EQ(rows[1][0].headCol, 0);
    // The entry that would fill the row, a colour, a kind, a span and an end column that do not
    // fit the tables are skipped.
    ASSERT_EQ(rows[2].size(), 1u);
    // One reason for each misfit of the second and third rows, in reading order. The seven-number
    // entry and the object without group_id are passed over without a log line.
    const char* reasons[] = {"(columns)", "(columns)", "(width)", "(overlap)", "(full row)",
                             "(colour)",  "(kind)",    "(span)",  "(columns)"};
    ASSERT_EQ(logs.size(), std::size(reasons)) << ::testing::PrintToString(logs);
    for (size_t i = 0; i < logs.size(); ++i)
        EXPECT_NE(logs[i].find(reasons[i]), std::string::npos) << logs[i];
}

TEST_F(Tables, UnparsableDataChangesNothing) {
    mgr().clear();
    mgr().initWithData(R"({"id_groups": [[1]], "levels": [{"min": 0, "max": -1, "group_weights": [1]}]})");
    mgr().initWithData("{not json");
    mgr().readFixedSortData("[1, 2");
    EXPECT_EQ(mgr().getIdGroups().size(), 1u);
    EXPECT_EQ(mgr().getLevels().size(), 1u);
    EXPECT_TRUE(mgr().getFixedRows().empty());
}

TEST_F(Tables, InitRunsTheLoadCallbackAndAMissingFileLeavesTablesEmpty) {
    mgr().clear();
    int calls = 0;
    mgr().setLoadFinishCallback([&calls] { ++calls; });
    mgr().init("db/does_not_exist.json");
    EXPECT_TRUE(mgr().isLoaded());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(mgr().getLevels().empty());
    // The callback holds a reference to the local counter and the manager lives on, so it has to
    // be removed before the test returns.
    mgr().setLoadFinishCallback(nullptr);
}
