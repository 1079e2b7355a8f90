/*
 * Follows a language from the device's codes to the text on screen. Device codes or a stored
 * choice give an id, the support list decides whether that language has strings to load, and the
 * language file is laid over the base string table. The id and the strings can therefore differ: a
 * language without a row keeps its id but shows English. The tests set locale, store and asset
 * root first and then start the manager, because starting reads all three. Later tests cover the
 * string table, fonts, number placeholders and translated names on their own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "tests/ui/LanguageFixture.h"
#include "ui/LanguageId.h"
#include "ui/LanguageSprite.h"
#include "ui/MultiLanguageName.h"

namespace {

struct DeviceCase {
    const char* language;
    const char* country;
    LanguageId expected;
};

// One test per row, so a wrong mapping fails by itself and the others still run.
class DeviceLanguageTest : public ::testing::TestWithParam<DeviceCase> {};

// A longer value such as "id_ID" or "pt_BR" gives the same id as its bare code. Unknown, empty and
// one-letter codes all end in English.
TEST_P(DeviceLanguageTest, MapsCodesToId) {
    const DeviceCase& c = GetParam();
    EXPECT_EQ(language::fromDeviceCodes(c.language, c.country), c.expected)
        << "language \"" << c.language << "\" country \"" << c.country << "\"";
}

// For "zh", the country cn or an empty one means simplified Chinese, while tw, hk, mo and sg mean
// traditional. Upper-case TW works like tw, though an upper-case language code is not recognised.
INSTANTIATE_TEST_SUITE_P(
    Codes, DeviceLanguageTest,
    ::testing::Values(
        DeviceCase{"zh", "cn", language::chinese}, DeviceCase{"zh", "tw", language::chineseTradition},
        DeviceCase{"zh", "hk", language::chineseTradition},
        DeviceCase{"zh", "mo", language::chineseTradition},
        DeviceCase{"zh", "sg", language::chineseTradition},
        DeviceCase{"zh", "TW", language::chineseTradition},
        DeviceCase{"zh-Hant", "twn", language::chineseTradition}, DeviceCase{"zh", "", language::chinese},
        // Only Chinese looks at the country.
        DeviceCase{"en", "tw", language::english},
        // Both spellings of a renamed code: the old one that Android reports and the one that
        // Linux locales and JDK 17 report. The table has no Hebrew or Yiddish yet.
        DeviceCase{"in", "", language::indonesian}, DeviceCase{"id", "", language::indonesian},
        DeviceCase{"id_ID", "id", language::indonesian}, DeviceCase{"iw", "", language::english},
        DeviceCase{"he", "il", language::english}, DeviceCase{"ji", "", language::english},
        DeviceCase{"yi", "", language::english}, DeviceCase{"nl", "nl", language::dutch},
        DeviceCase{"nb", "", language::norwegian}, DeviceCase{"no", "", language::english},
        DeviceCase{"fa", "", language::farsi}, DeviceCase{"uk", "", language::ukrainian},
        DeviceCase{"vi", "", language::vietnamese}, DeviceCase{"pt_BR", "br", language::portuguese},
        // Case-sensitive, as the device spells it.
        DeviceCase{"ZH", "tw", language::english}, DeviceCase{"", "", language::english},
        DeviceCase{"z", "", language::english}));

TEST(LanguageTable, FileStemsAndTypeNames) {
    // The stem is the part of a file name that stands for the language, as in title_dutch.png.
    EXPECT_STREQ(language::fileStem(language::chineseTradition), "chinese_tradition");
    EXPECT_STREQ(language::fileStem(language::dutch), "dutch");
    EXPECT_STREQ(language::fileStem(language::farsi), "farsi");
    // Ids without files of their own, and ids out of range, use the English files.
    for (LanguageId id : {language::ukrainian, language::thai, -1, 25, 1000}) {
        EXPECT_STREQ(language::fileStem(id), "english") << id;
    }
    // The opposite direction, from the "type" text of a support row to an id. Null and unknown
    // names give English instead of an error.
    EXPECT_EQ(language::fromTypeName("farsi"), language::farsi);
    EXPECT_EQ(language::fromTypeName("chinese_tradition"), language::chineseTradition);
    // "dutch" is a file stem, but the support list may not name it.
    EXPECT_EQ(language::fromTypeName("dutch"), language::english);
    EXPECT_EQ(language::fromTypeName("klingon"), language::english);
    EXPECT_EQ(language::fromTypeName(nullptr), language::english);
}

using LanguageChoiceTest = LanguageFixture;

// The id follows the device in all six cases, while the title depends on the support list as well.
// Indonesian and French keep their ids and show "Title".
TEST_F(LanguageChoiceTest, DeviceLanguageChoosesTheStrings) {
    struct Case {
        const char* language;
        const char* country;
        LanguageId id;
        const char* title;
    };
    for (const Case& c :
         {Case{"zh", "tw", language::chineseTradition, "標題"}, Case{"zh", "cn", language::chinese, "标题"},
          Case{"ru", "ru", language::russian, "Заголовок"},
          // Indonesian by either code, but this build offers no Indonesian strings.
          Case{"id", "id", language::indonesian, "Title"}, Case{"in", "id", language::indonesian, "Title"},
          // French is listed with "support": false.
          Case{"fr", "fr", language::french, "Title"}}) {
        // Without the reset, the manager and the strings of the previous case would still be
        // there, since a loaded file adds to the table and does not empty it. The settings store
        // is shared by the cases, so a choice stored by one would decide the next.
        resetLanguageState();
        setDevice(c.language, c.country);
        MultiLanguageManager* manager = startLanguages();
        EXPECT_EQ(manager->getCurLanguageType(), c.id) << c.language << "/" << c.country;
        EXPECT_STREQ(getLocalString("title"), c.title) << c.language << "/" << c.country;
        // Keys no language file defines come from the base table.
        EXPECT_STREQ(getLocalString("base_only"), "from the base table");
        // Starting never stores a choice.
        EXPECT_FALSE(eng::UserDefault::getInstance().hasKey("game_lang"));
    }
}

// The store is written before the start, because that is when it is read. The device says Chinese,
// so Russian can only come from the store.
TEST_F(LanguageChoiceTest, StoredChoiceWinsOverTheDevice) {
    setDevice("zh", "cn");
    eng::UserDefault::getInstance().setIntegerForKey("game_lang", language::russian);
    MultiLanguageManager* manager = startLanguages();
    EXPECT_EQ(manager->getCurLanguageType(), language::russian);
    EXPECT_STREQ(getLocalString("title"), "Заголовок");
}

// The stored id is kept and not corrected to English, so the current language and the strings
// shown disagree on purpose here.
TEST_F(LanguageChoiceTest, StoredIdWithoutARowLoadsEnglishStrings) {
    // db/language/italian.xml exists, but the list offers no Italian.
    eng::UserDefault::getInstance().setIntegerForKey("game_lang", language::italian);
    MultiLanguageManager* manager = startLanguages();
    EXPECT_EQ(manager->getCurLanguageType(), language::italian);
    EXPECT_EQ(manager->getCurLanguageString(), "italian");
    EXPECT_STREQ(getLocalString("title"), "Title");
}

// Rows keep the order of the file, which is the order a caller sees when it walks the array by
// index.
TEST_F(LanguageChoiceTest, SupportListKeepsOnlyUsableRowsInFileOrder) {
    MultiLanguageManager* manager = startLanguages();
    ASSERT_EQ(manager->getSupportLanguageCount(), 5);
    const auto& rows = manager->getDisplayNameList();
    const std::vector<LanguageId> ids{language::english, language::chinese, language::chineseTradition,
                                      language::russian, language::arabic};
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(rows[i].id, ids[i]) << i;
        EXPECT_TRUE(rows[i].supported) << i;
    }
    EXPECT_EQ(rows[1].name, "简体中文");
    // "support": false, and a "support" that is present but not true, leave the row out.
    EXPECT_FALSE(manager->isLanguageSupport(language::french));
    EXPECT_FALSE(manager->isLanguageSupport(language::german));
    EXPECT_TRUE(manager->isLanguageSupport(language::arabic));
    // Starting again reads the list afresh.
    manager->init("db/language_support.json");
    // Appending to the old rows would give 10 here.
    EXPECT_EQ(manager->getSupportLanguageCount(), 5);
}

// Strings need a support row, which Dutch cannot have, but images go by the file stem alone. That
// is why the two fall back separately.
TEST_F(LanguageChoiceTest, DutchUsesEnglishStringsButLooksForDutchImages) {
    setDevice("nl", "nl");
    MultiLanguageManager* manager = startLanguages();
    EXPECT_EQ(manager->getCurLanguageType(), language::dutch);
    EXPECT_STREQ(getLocalString("title"), "Title");

    const uint8_t pixel[4] = {255, 255, 255, 255};
    eng::Texture2D* texture = eng::Texture2D::createWithRGBA(pixel, 1, 1, true);
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    // Both frames cut the same pixel, yet they are separate objects, so comparing pointers tells
    // which one was chosen.
    eng::SpriteFrame* english = eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 1, 1));
    eng::SpriteFrame* dutch = eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 1, 1));
    frames.addSpriteFrame(english, "test_lang/title_english.png");

    // The helper completes the prefix with the stem and ".png". title_dutch.png is not registered
    // yet, so title_english.png is used.
    eng::Sprite* fallback = createLanguageSprite("test_lang/title_");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->getSpriteFrame(), english);

    frames.addSpriteFrame(dutch, "test_lang/title_dutch.png");
    eng::Sprite* own = createLanguageSprite("test_lang/title_");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getSpriteFrame(), dutch);

    // Neither version: an empty sprite, never null.
    eng::Sprite* none = createLanguageSprite("test_lang/missing_");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getTexture(), nullptr);

    // The fixture does not empty the frame cache, so the two names are removed here.
    frames.removeSpriteFrameByName("test_lang/title_english.png");
    frames.removeSpriteFrameByName("test_lang/title_dutch.png");
    eng::AutoreleasePool::getInstance().clear();
}

// Four kinds of bad input: no file, JSON cut off in the middle, an object where an array is
// expected, and an array with rows of the wrong type. None of them may stop the start.
TEST_F(LanguageChoiceTest, BrokenOrMissingSupportListLeavesTheListEmpty) {
    const std::filesystem::path root = std::filesystem::path(GAME_BINARY_DIR) / "test-tmp" / "ui-lang-broken";
    std::filesystem::create_directories(root / "db");
    struct Case {
        const char* contents;  // null: no file
    };
    for (const Case& c : {Case{nullptr}, Case{"[{\"type\": \"chinese\""}, Case{"{\"type\": \"chinese\"}"},
                          Case{"[1, \"chinese\", {\"name\": \"No type\"}]"}}) {
        // Removes what the previous case or an earlier run left behind; otherwise the missing-file
        // case would find a file.
        std::filesystem::remove(root / "db" / "language_support.json");
        if (c.contents) {
            // The stream is a temporary that closes at the end of the statement, so the text is on
            // disk before the manager reads it.
            std::ofstream(root / "db" / "language_support.json") << c.contents;
        }
        resetLanguageState();
        // The root moves after the reset and before the start, which reads the list from it.
        // TearDown puts the old root back.
        eng::FileUtils::getInstance().setAssetRoot(root.string());
        setDevice("zh", "cn");
        MultiLanguageManager* manager = startLanguages();
        const std::string what = c.contents ? c.contents : "(missing)";
        // The choice is made all the same.
        EXPECT_EQ(manager->getCurLanguageType(), language::chinese) << what;
        // True when the text begins with "[1", which picks the last case. The cut-off case begins
        // with "[{" and goes to the other branch.
        if (what.rfind("[1", 0) == 0) {
            // Only the object row counts; its missing type reads as English.
            ASSERT_EQ(manager->getSupportLanguageCount(), 1);
            EXPECT_EQ(manager->getDisplayNameList()[0].id, language::english);
            EXPECT_EQ(manager->getDisplayNameList()[0].name, "No type");
        } else {
            EXPECT_EQ(manager->getSupportLanguageCount(), 0) << what;
        }
        // Chinese is the current language and still not supported, as no case yields a usable
        // Chinese row.
        EXPECT_FALSE(manager->isLanguageSupport(language::chinese)) << what;
    }
}

// Thirty rows are written and rows 0 to 22 are kept. Farsi is placed in row 29, so finding it
// would mean the limit was passed.
TEST_F(LanguageChoiceTest, ListKeepsTheFirst23RowsAndLogsTheRest) {
    const std::filesystem::path root = std::filesystem::path(GAME_BINARY_DIR) / "test-tmp" / "ui-lang-long";
    std::filesystem::create_directories(root / "db");
    {
        // The inner scope closes the file before the manager opens it.
        std::ofstream out(root / "db" / "language_support.json");
        out << "[";
        for (int i = 0; i < 30; ++i) {
            out << (i ? "," : "") << "{\"type\": \"" << (i == 29 ? "farsi" : "english")
                << "\", \"name\": \"row " << i << "\"}";
        }
        out << "]";
    }
    eng::FileUtils::getInstance().setAssetRoot(root.string());
    std::vector<std::string> lines;
    eng::logging::setCapture([&lines](const std::string& line) { lines.push_back(line); });
    MultiLanguageManager* manager = startLanguages();
    // The capture refers to the local vector, so it is taken out as soon as the start is over.
    eng::logging::setCapture({});

    ASSERT_EQ(manager->getSupportLanguageCount(), MultiLanguageManager::kMaxLanguages);
    EXPECT_EQ(manager->getDisplayNameList()[22].name, "row 22");
    EXPECT_FALSE(manager->isLanguageSupport(language::farsi));
    int leftOut = 0;
    for (const std::string& line : lines) {
        if (line.find("leaving out") != std::string::npos) {
            ++leftOut;
        }
    }
    // 30 rows less the 23 kept leaves 7, with one log line for each.
    EXPECT_EQ(leftOut, 7);
    // The count cannot be pushed past the array either.
    manager->setSupportLanguageCount(40);
    EXPECT_EQ(manager->getSupportLanguageCount(), MultiLanguageManager::kMaxLanguages);
}

// Switching lays the new file over the current table. Shared keys are replaced, and a key missing
// from the new file keeps its last text, even in another language.
TEST_F(LanguageChoiceTest, SwitchKeepsKeysTheNewFileLacksStoresAndNotifies) {
    setDevice("zh", "cn");
    MultiLanguageManager* manager = startLanguages();
    EXPECT_STREQ(getLocalString("only_in_chinese"), "只有中文");

    int notified = 0;
    // Its address is all that matters: it identifies the observer when it is added and removed.
    int observer = 0;
    eng::NotificationCenter::getInstance().addObserver(&observer, "notify_language",
                                                       [&notified](eng::Ref*) { ++notified; });
    manager->changeLanguage(language::english);
    // The callback refers to a local counter, so it must be gone before the test returns.
    eng::NotificationCenter::getInstance().removeAllObservers(&observer);

    EXPECT_EQ(notified, 1);
    EXPECT_EQ(manager->getCurLanguageType(), language::english);
    // The default of -1 keeps a missing entry from looking like a stored language.
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("game_lang", -1), language::english);
    EXPECT_STREQ(getLocalString("title"), "Title");
    // english.xml has no such key: the Chinese text stays.
    EXPECT_STREQ(getLocalString("only_in_chinese"), "只有中文");

    // The stored choice is what the next start uses.
    resetLanguageState();
    // The device still reports Chinese, so English shows that the choice was stored.
    EXPECT_EQ(startLanguages()->getCurLanguageType(), language::english);
}

// A missing key comes back as the same pointer and not as a copy, so the result lives no longer
// than the key passed in. A key that is found gives a pointer to other memory, even though the
// caller's string has its own buffer.
TEST_F(LanguageChoiceTest, MissingKeyReturnsTheVeryPointerPassedIn) {
    startLanguages();
    const char* key = "no_file_defines_this_key";
    EXPECT_EQ(getLocalString(key), key);
    const std::string copy = "title";
    EXPECT_NE(getLocalString(copy.c_str()), copy.c_str());
    EXPECT_EQ(getLocalText("title"), "Title");
    // The key is a temporary string. getLocalString would return a pointer into it, which would
    // dangle after the statement.
    EXPECT_EQ(getLocalText("rate_feedback_item_" + std::to_string(3)), "rate_feedback_item_3");
}

// Nothing calls init() here. Text asked for early comes from config/strMap.xml, and the manager
// reports English until it has been started.
TEST_F(LanguageChoiceTest, BaseTableServesBeforeStart) {
    EXPECT_STREQ(getLocalString("title"), "Base title");
    EXPECT_EQ(MultiLanguageManager::getInstance()->getCurLanguageType(), language::english);
}

TEST_F(LanguageChoiceTest, FontsFallBackToTheFirstForUnknownIds) {
    MultiLanguageManager* manager = MultiLanguageManager::getInstance();
    // With no font bound, the built-in default is returned.
    EXPECT_EQ(manager->getLanguageFont(), "fonts/arialbd.ttf");
    manager->bindLanguageFont(0, "fonts/first.ttf");
    manager->bindLanguageFont(language::arabic, "fonts/arabic.ttf");
    manager->bindLanguageFont(language::farsi, "fonts/ignored.ttf");  // beyond the table
    EXPECT_EQ(manager->getLanguageFont(language::arabic), "fonts/arabic.ttf");
    // Ids above the table and below zero both get the font in slot 0, which is now first.ttf and
    // no longer the default.
    EXPECT_EQ(manager->getLanguageFont(language::farsi), "fonts/first.ttf");
    EXPECT_EQ(manager->getLanguageFont(-3), "fonts/first.ttf");
    // Without an argument, the lookup uses the current language.
    manager->setCurLanguageType(language::arabic);
    EXPECT_EQ(manager->getLanguageFont(), "fonts/arabic.ttf");
}

using StringTableTest = LanguageFixture;

// The path is set before the table is created, as the test never calls loadString() itself. Text
// before the first item is skipped, siblings of other names are read, entities are decoded and
// spaces are kept as written. An item without a value adds no key.
TEST_F(StringTableTest, ReadsFromTheFirstItemThroughEverySibling) {
    CStrinCfg::setStringFile("strings/layout.xml");
    CStrinCfg* table = CSingleton<CStrinCfg>::getInstance();
    EXPECT_FALSE(table->hasKey("before_first_item"));
    EXPECT_STREQ((*table)["plain"], "plain text");
    EXPECT_STREQ((*table)["any_sibling"], "read too");
    EXPECT_STREQ((*table)["entities"], "Tom & Jerry <3 中");
    EXPECT_STREQ((*table)["spaces"], "  two  spaces  ");
    EXPECT_FALSE(table->hasKey("no_value"));
}

// The table is already filled when each load fails, so a failed load must leave size and texts as
// they were. The three paths are a malformed file, a missing one and one that climbs out of the
// asset root.
TEST_F(StringTableTest, BrokenOrMissingFileChangesNothing) {
    CStrinCfg* table = CSingleton<CStrinCfg>::getInstance();  // the base table
    const size_t before = table->size();
    for (const char* file : {"strings/broken.xml", "db/language/klingon.xml", "../../../../etc/passwd"}) {
        CStrinCfg::setStringFile(file);
        table->loadString();
        EXPECT_EQ(table->size(), before) << file;
        EXPECT_STREQ((*table)["title"], "Base title") << file;
    }
}

// This is plain replacement of "%d" and not printf formatting, so other percent signs pass through
// untouched. In "%%d" the first sign is copied and the remaining "%d" becomes 3, giving "%3". Each
// "%d" gets the same number.
TEST(SubstituteNumber, ReplacesOnlyTheNumberPlaceholder) {
    EXPECT_EQ(substituteNumber("You scored %d points, 100% %s %n fun", 42),
              "You scored 42 points, 100% %s %n fun");
    EXPECT_EQ(substituteNumber("%d/%d", -7), "-7/-7");
    EXPECT_EQ(substituteNumber("trailing %", 1), "trailing %");
    EXPECT_EQ(substituteNumber("%%d", 3), "%3");
    EXPECT_EQ(substituteNumber("", 3), "");
}

using MultiLanguageNameTest = LanguageFixture;

// An empty name, a missing one and an id outside the table all fall back to nameEN. The number
// under nameRU is read as empty text, and the unknown nameXX does not disturb the parse.
TEST_F(MultiLanguageNameTest, PicksTheCurrentLanguagesNameOrEnglish) {
    rapidjson::Document doc;
    doc.Parse(
        R"({"nameEN": "Jewels", "nameCN": "宝石", "nameTW": "", "nameTH": "อัญมณี", "nameXX": "?", "nameRU": 5})");
    MultiLanguageName* name = MultiLanguageName::parse(doc);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getNameCN(), "宝石");
    EXPECT_EQ(name->getNameRU(), "");
    struct Case {
        LanguageId id;
        const char* expected;
    };
    for (const Case& c :
         {Case{language::english, "Jewels"}, Case{language::chinese, "宝石"},
          Case{language::chineseTradition, "Jewels"}, Case{language::thai, "อัญมณี"},
          Case{language::turkish, "Jewels"}, Case{language::russian, "Jewels"}, Case{99, "Jewels"}}) {
        // Only the current id changes between cases; the object is parsed once and picks the name
        // at each call.
        MultiLanguageManager::getInstance()->setCurLanguageType(c.id);
        EXPECT_EQ(name->getName(), c.expected) << c.id;
    }
    eng::AutoreleasePool::getInstance().clear();
}

}  // namespace
