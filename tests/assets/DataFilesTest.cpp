// The hand-written data as the game reads it: the row-generation tables, the fixed rows, the
// language list and the string tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "tests/assets/AssetReaders.h"

using namespace asset_test;

namespace {

std::string full(const std::string& name) {
    return assetRoot() + "/" + name;
}

// Returns false for a missing or empty file as well as for a parse error. Parse copies the strings
// into doc, so doc remains usable after text is gone.
bool parseJson(const std::string& file, rapidjson::Document& doc) {
    std::string text = readFile(full(file));
    return !text.empty() && !doc.Parse(text.c_str()).HasParseError();
}

// A score range with both ends included, where a max of -1 means no upper end. weights[i] belongs
// to the i-th entry of the fixture's groups.
struct Level {
    int min, max;
    std::vector<int> weights;
};

}  // namespace

class RowTables : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, so groups and levels start empty. A failed ASSERT
    // here makes googletest skip the test body, so the tests can rely on both being fully loaded.
    void SetUp() override {
        ASSERT_TRUE(parseJson("db/tervox.json", doc));
        ASSERT_TRUE(doc.IsObject());
        ASSERT_TRUE(doc.HasMember("id_groups") && doc["id_groups"].IsArray());
        ASSERT_TRUE(doc.HasMember("levels") && doc["levels"].IsArray());
        for (const auto& g : doc["id_groups"].GetArray()) {
            ASSERT_TRUE(g.IsArray());
            std::vector<int> widths;
            for (const auto& w : g.GetArray()) {
                ASSERT_TRUE(w.IsInt());
                widths.push_back(w.GetInt());
            }
            groups.push_back(widths);
        }
        for (const auto& l : doc["levels"].GetArray()) {
            ASSERT_TRUE(l.IsObject());
            ASSERT_TRUE(l["min"].IsInt() && l["max"].IsInt() && l["group_weights"].IsArray());
            Level level{l["min"].GetInt(), l["max"].GetInt(), {}};
            for (const auto& w : l["group_weights"].GetArray()) {
                ASSERT_TRUE(w.IsInt());
                level.weights.push_back(w.GetInt());
            }
            levels.push_back(level);
        }
    }
    // The first level whose range holds the score, as the game picks it.
    const Level* levelFor(int score) const {
        // File order decides when ranges overlap. A score that falls in a gap gives null. The
        // pointer refers to an element of levels and is valid while that vector is unchanged.
        for (const Level& l : levels)
            if (l.min <= score && (l.max >= score || l.max == -1))
                return &l;
        return nullptr;
    }
    // The mean block width at a level: each group's mean, weighted by the group's weight. Groups
    // {1,2,3,4,1} and {1,2,3,4,4} have means 2.2 and 2.8, and weights 3 and 1 give (6.6 + 2.8) / 4
    // = 2.35. It needs non-empty groups and a positive total weight, which the first two tests
    // check.
    double expectedWidth(const Level& l) const {
        double sum = 0, total = 0;
        for (size_t i = 0; i < l.weights.size() && i < groups.size(); ++i) {
            // The start value 0.0 makes accumulate add in double; with 0 the mean would be cut to
            // a whole number.
            double mean = std::accumulate(groups[i].begin(), groups[i].end(), 0.0) / groups[i].size();
            sum += l.weights[i] * mean;
            total += l.weights[i];
        }
        return sum / total;
    }
    rapidjson::Document doc;
    std::vector<std::vector<int>> groups;
    std::vector<Level> levels;
};

TEST_F(RowTables, GroupsAreNonEmptyAndHoldWidthsOneToFour) {
    ASSERT_FALSE(groups.empty());
    for (const auto& g : groups) {
        ASSERT_FALSE(g.empty());
        for (int w : g) {
            EXPECT_GE(w, 1);
            EXPECT_LE(w, 4);
        }
        // Each group must offer every width at least once, so no group can be limited to, say,
        // wide blocks.
        for (int w = 1; w <= 4; ++w)
            EXPECT_NE(std::find(g.begin(), g.end(), w), g.end()) << "width " << w;
    }
    EXPECT_TRUE(doc.HasMember("version") && doc["version"].IsInt());
}

TEST_F(RowTables, EveryScoreGetsALevelWithPositiveWeightsForExistingGroups) {
    std::vector<int> scores = {0, 1, 63, 64, 399, 400, 800, 5000, 110000, 1000000, 2147483647};
    // Adds the edges of each range. max + 1 is where a gap to the next level would show: after a
    // max of 399, score 400 must also find a level.
    for (const Level& l : levels) {
        scores.push_back(l.min);
        // Leaves out the open end, where max is -1 and has no score after it.
        if (l.max >= 0)
            scores.push_back(l.max), scores.push_back(l.max + 1);
    }
    for (int s = 0; s <= 200000; s += 37)
        scores.push_back(s);
    for (int s : scores) {
        const Level* l = levelFor(s);
        ASSERT_TRUE(l) << "no level for score " << s;
        // One weight per group, no more and no fewer, because the two are matched by index.
        EXPECT_EQ(l->weights.size(), groups.size()) << s;
        for (int w : l->weights)
            EXPECT_GT(w, 0) << s;
    }
}

TEST_F(RowTables, RowsGetWiderAsTheScoreRises) {
    // Sorts a copy by min, so levels keeps the file order that levelFor depends on.
    std::vector<Level> sorted = levels;
    std::sort(sorted.begin(), sorted.end(), [](const Level& a, const Level& b) { return a.min < b.min; });
    ASSERT_GE(sorted.size(), 2u);
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GT(expectedWidth(sorted[i]), expectedWidth(sorted[i - 1])) << "level from " << sorted[i].min;
}

// Each entry of a row is an array of at least eight integers. The test reads the block's width,
// colour, special flag, span, first column and end column from it, and checks them against each
// other and against the 8 columns of the board row.
TEST(FixedRows, AreValidRowsThatNeverFillTheBoardRow) {
    rapidjson::Document doc;
    ASSERT_TRUE(parseJson("db/tervoxfixedsort.json", doc));
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("fixed_groups") && doc["fixed_groups"].IsArray());
    int rows = 0;
    for (const auto& g : doc["fixed_groups"].GetArray()) {
        ASSERT_TRUE(g.IsObject() && g.HasMember("group_id") && g["group_id"].IsArray());
        SCOPED_TRACE("fixed row " + std::to_string(rows));
        ++rows;
        // Marks the columns taken so far in this row, to find blocks that overlap.
        bool used[8] = {};
        int filled = 0;
        ASSERT_FALSE(g["group_id"].Empty());
        for (const auto& e : g["group_id"].GetArray()) {
            ASSERT_TRUE(e.IsArray() && e.Size() >= 8);
            int v[8];
            for (int i = 0; i < 8; ++i) {
                ASSERT_TRUE(e[i].IsInt());
                v[i] = e[i].GetInt();
            }
            // Positions 4 and 7 are only checked to be integers.
            int width = v[0], colour = v[1], specific = v[2], span = v[3], head = v[5], end = v[6];
            EXPECT_GE(width, 1);
            EXPECT_LE(width, 4);
            EXPECT_EQ(span, width);
            EXPECT_GE(head, 0);
            // end is one past the last column: a block of width 3 with head 2 has end 5 and covers
            // columns 2, 3 and 4.
            EXPECT_EQ(end, head + span);
            EXPECT_LE(end, 8);
            EXPECT_TRUE(specific == 0 || specific == 1);
            // Colour 7 goes with the special flag and with nothing else; ordinary blocks use 1 to
            // 6.
            if (specific == 1) {
                EXPECT_EQ(colour, 7);
            } else {
                EXPECT_GE(colour, 1);
                EXPECT_LE(colour, 6);
            }
            // The EXPECT checks above do not stop the test, so the range is clamped here to keep a
            // wrong head or end from indexing outside used.
            for (int c = std::max(0, head); c < std::min(8, end); ++c) {
                EXPECT_FALSE(used[c]) << "column " << c << " covered twice";
                used[c] = true;
            }
            filled += width;
        }
        // At least one column must stay open: widths 4 and 3 fill 7 and pass, while 4 and 4 fill 8
        // and fail.
        EXPECT_LT(filled, 8);
    }
    EXPECT_GE(rows, 5);
}

namespace {

// The order matters, because the language list is compared with this vector element by element.
// Each name is also the stem of a file in db/language, so a new entry needs its string file too.
const std::vector<std::string> kAcceptedTypes = {
    "english", "chinese",  "chinese_tradition", "french", "italian", "german",     "spanish",    "russian",
    "korean",  "japanese", "portuguese",        "arabic", "turkish", "vietnamese", "indonesian", "farsi"};

// Every text key the game asks for.
std::vector<std::string> gameKeys() {
    // Keys must match the string files letter for letter, so saveFaild has to keep this spelling.
    std::vector<std::string> k = {"quit_dialog_desc",
                                  "restart_tip",
                                  "terms_dialog_title",
                                  "terms_dialog_tips",
                                  "terms_dialog_terms_of_use",
                                  "terms_dialog_privacy_policy",
                                  "share_2",
                                  "rate_desc_init",
                                  "rate_desc_fivestars",
                                  "rate_feedback_desc_done",
                                  "get_more_revive_tips",
                                  "ads_loading_tip",
                                  "ads_no_fill_tip",
                                  "ads_no_net_tip",
                                  "saveTip",
                                  "saveFaild"};
    // The five numbered items bring the list to 21 keys.
    for (int i = 0; i < 5; ++i)
        k.push_back("rate_feedback_item_" + std::to_string(i));
    return k;
}

// Reads a string file the way the game does: from the root's first "item" on, every sibling.
bool loadStrings(const std::string& file, std::map<std::string, std::string>& out,
                 std::string* raw = nullptr) {
    std::string text = readFile(full(file));
    // raw is set before parsing, so it holds the whole text, including XML comments that never
    // reach out.
    if (raw)
        *raw = text;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (text.empty() || doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return false;
    const auto* root = doc.RootElement();
    if (!root || std::string(root->Name()) != "string")
        return false;
    // Only the first element is searched by name. Each element after it counts as an entry
    // whatever its tag, so one without both key and value makes the whole file fail.
    for (const auto* e = root->FirstChildElement("item"); e; e = e->NextSiblingElement()) {
        const char* k = e->Attribute("key");
        const char* v = e->Attribute("value");
        if (!k || !v)
            return false;
        // A repeated key keeps its last value.
        out[k] = v;
    }
    return true;
}

}  // namespace

TEST(LanguageList, OffersTheSixteenAcceptedTypesWithNames) {
    rapidjson::Document doc;
    ASSERT_TRUE(parseJson("db/language_support.json", doc));
    ASSERT_TRUE(doc.IsArray());
    std::vector<std::string> types;
    for (const auto& row : doc.GetArray()) {
        ASSERT_TRUE(row.IsObject());
        ASSERT_TRUE(row.HasMember("type") && row["type"].IsString());
        ASSERT_TRUE(row.HasMember("name") && row["name"].IsString());
        EXPECT_GT(row["name"].GetStringLength(), 0u);
        // support may be left out, but when it is present it must be true.
        if (row.HasMember("support")) {
            EXPECT_TRUE(row["support"].IsTrue());
        }
        types.push_back(row["type"].GetString());
    }
    // Vector equality also rejects a changed order, a repeated type or an extra one.
    EXPECT_EQ(types, kAcceptedTypes);
}

TEST(StringFiles, EveryFileDefinesEveryKey) {
    // The strings in config are held to the same keys as the sixteen language files, which makes
    // 17 files.
    std::vector<std::string> files = {"config/strMap.xml"};
    for (const std::string& t : kAcceptedTypes)
        files.push_back("db/language/" + t + ".xml");
    for (const std::string& f : files) {
        std::map<std::string, std::string> strings;
        ASSERT_TRUE(loadStrings(f, strings)) << f;
        for (const std::string& k : gameKeys()) {
            // Must come before strings[k], since operator[] would add a missing key with an empty
            // text.
            ASSERT_TRUE(strings.count(k)) << f << " lacks " << k;
            EXPECT_FALSE(strings[k].empty()) << f << " " << k;
        }
    }
}

// The texts are formatted by the game; a stray "%" would be read as a conversion.
TEST(StringFiles, PlaceholdersAreExactlyOnePercentD) {
    std::vector<std::string> files = {"config/strMap.xml"};
    for (const std::string& t : kAcceptedTypes)
        files.push_back("db/language/" + t + ".xml");
    for (const std::string& f : files) {
        std::map<std::string, std::string> strings;
        ASSERT_TRUE(loadStrings(f, strings)) << f;
        for (const auto& [key, text] : strings) {
            // A text without a percent sign passes. Otherwise there must be exactly one, and it
            // must begin "%d": "100%" fails the search below, and two "%d" fail the count.
            size_t percents = std::count(text.begin(), text.end(), '%');
            if (percents == 0)
                continue;
            EXPECT_EQ(percents, 1u) << f << " " << key;
            EXPECT_NE(text.find("%d"), std::string::npos) << f << " " << key;
        }
        // The loop accepts texts without a placeholder, so the one that must have a number is
        // checked by name.
        EXPECT_NE(strings["share_2"].find("%d"), std::string::npos) << f;
    }
}

TEST(StringFiles, TranslationsAreNotEnglishCopiesAndAreMarkedUnreviewed) {
    std::map<std::string, std::string> english;
    ASSERT_TRUE(loadStrings("db/language/english.xml", english));
    for (const std::string& t : kAcceptedTypes) {
        if (t == "english")
            continue;
        std::map<std::string, std::string> strings;
        std::string raw;
        ASSERT_TRUE(loadStrings("db/language/" + t + ".xml", strings, &raw)) << t;
        // Compares key by key, so a single text left in English fails, even a short one that
        // happens to be the same in both languages.
        for (const std::string& k : gameKeys())
            EXPECT_NE(strings[k], english[k]) << t << " " << k;
        // Searched in the raw text, so the note counts wherever it stands in the file, such as in
        // an XML comment. Taking it out of a file fails this test.
        EXPECT_NE(raw.find("not yet reviewed by native speakers"), std::string::npos) << t;
    }
}
