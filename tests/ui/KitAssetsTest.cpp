/*
 * Checks the shipped assets against what the UI code asks for by name, using the manifest and the
 * language support list, without opening a picture or a font. The manifest is read once for the
 * suite into sets of files and frames plus a list of languages, and the tests look names up in
 * them. Many names are put together from a prefix and a language stem, so a missing translation
 * shows up as a missing entry.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ui/LanguageId.h"

namespace {

// What the assets' manifest lists: every file of the generated tree and every atlas frame.
struct Manifest {
    std::set<std::string> files;
    std::set<std::string> frames;
    // File stems such as "english", which complete both db/language/english.xml and picture names
    // ending in english.png.
    std::vector<std::string> languages;
};

Manifest readManifest() {
    Manifest manifest;
    std::ifstream in(GAME_TEST_DATA_DIR "/../../assets/manifest.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    // A file that cannot be opened leaves the text empty, which is a parse error as well. In each
    // of these cases the manifest comes back empty, and ManifestIsReadable fails.
    if (doc.HasParseError() || !doc.IsObject()) {
        return manifest;
    }
    for (const auto& file : doc["files"].GetArray()) {
        manifest.files.insert(file.GetString());
    }
    // Each member of this object is one atlas with an array of frame names. They all go into one
    // set, so a test asks whether a frame exists, not which atlas holds it.
    for (auto atlas = doc["atlases"].MemberBegin(); atlas != doc["atlases"].MemberEnd(); ++atlas) {
        for (const auto& frame : atlas->value.GetArray()) {
            manifest.frames.insert(frame.GetString());
        }
    }
    for (const auto& language : doc["languages"].GetArray()) {
        manifest.languages.push_back(language.GetString());
    }
    return manifest;
}

class KitAssetsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the tests only read the result.
    static void SetUpTestSuite() { s_manifest = readManifest(); }
    static Manifest s_manifest;
};
Manifest KitAssetsTest::s_manifest;

TEST_F(KitAssetsTest, ManifestIsReadable) {
    EXPECT_FALSE(s_manifest.files.empty());
    EXPECT_FALSE(s_manifest.frames.empty());
    EXPECT_FALSE(s_manifest.languages.empty());
}

TEST_F(KitAssetsTest, EveryFileAndFrameTheKitNamesIsShipped) {
    // Files the kit opens itself (fonts/jianti.ttf is optional: a system font stands in).
    for (const char* file :
         {"db/language_support.json", "config/strMap.xml", "fonts/arialbd.ttf", "img/bg_dialog.png"}) {
        EXPECT_TRUE(s_manifest.files.count(file)) << file;
    }
    // Frames: the dialog mask and the wait overlay's spinner.
    for (const char* frame : {"mask.9.png", "circle_progress.png"}) {
        EXPECT_TRUE(s_manifest.frames.count(frame)) << frame;
    }
}

TEST_F(KitAssetsTest, EveryShippedLanguageHasItsStringFile) {
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(s_manifest.languages.empty());
    for (const std::string& stem : s_manifest.languages) {
        EXPECT_TRUE(s_manifest.files.count("db/language/" + stem + ".xml")) << stem;
    }
}

TEST_F(KitAssetsTest, SupportListNamesOnlyKnownLanguagesWithStringFiles) {
    std::ifstream in(GAME_TEST_DATA_DIR "/../../assets/db/language_support.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    ASSERT_TRUE(!doc.HasParseError() && doc.IsArray());
    int usable = 0;
    for (const auto& row : doc.GetArray()) {
        const std::string type = row["type"].GetString();
        const LanguageId id = language::fromTypeName(type.c_str());
        // A misspelt type silently reads as English.
        EXPECT_TRUE(id != language::english || type == "english") << type;
        // Checked for every row before its support flag is read, so a language that is switched
        // off needs its string file too.
        EXPECT_TRUE(s_manifest.files.count("db/language/" + std::string(language::fileStem(id)) + ".xml"))
            << type;
        // A row counts as usable if it has no "support" entry or has the value true; false or a
        // value of another type leaves it out.
        if (!row.HasMember("support") || (row["support"].IsBool() && row["support"].GetBool())) {
            ++usable;
        }
    }
    EXPECT_LE(usable, 23) << "the language list has room for 23 rows";
}

TEST_F(KitAssetsTest, WordedPicturesExistInEveryShippedLanguage) {
    // A full frame name is prefix, stem and extension, as in quit/label_quit_title_english.png.
    const char* prefixes[] = {
        "setting/setting_lan/setting_title_",
        "setting/setting_lan/setting_replay_",
        "setting/setting_lan/setting_continue_",
        "quit/label_quit_title_",
        "tips/label_tips_title_",
        "dialog/love_game_",
        "dialog/write_reviews_",
        "rate_intercept/label_rate_title_",
        "rate_intercept/label_btn_disable_rate_",
        "rate_intercept/label_review_title_",
        "relive/lan/continue_",
        "over/title_",
        "over/score_",
        "over/best_",
    };
    for (const char* prefix : prefixes) {
        // Tried first so that a wrong prefix ends the test with one message instead of one for
        // each language.
        ASSERT_TRUE(s_manifest.frames.count(std::string(prefix) + "english.png")) << prefix << "english.png";
        for (const std::string& stem : s_manifest.languages) {
            EXPECT_TRUE(s_manifest.frames.count(prefix + stem + ".png")) << prefix << stem << ".png";
        }
    }
}

}  // namespace
