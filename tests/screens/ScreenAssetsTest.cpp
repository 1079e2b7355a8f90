// Every picture, sound, font, sheet and animation the screens name is in the generated asset
// tree's manifest: the names are read from the screens' sources and from the start-up load list.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "flow/ResInfo.h"

namespace {
// Scans the screens' C++ text with regular expressions and checks the string literals it finds
// against the manifest. readManifest flattens loose files and atlas frames into one set of known
// names and keeps the language codes apart, since these are joined to a prefix only at check time.
// The second test pins the size, make-up and order of startupLoadList, so a change to that list
// has to be matched here.
const std::string kSource = GAME_TEST_DATA_DIR "/../..";

// A file that can't be opened gives an empty string, not an error, so the callers have to notice
// emptiness themselves.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Manifest {
    std::set<std::string> known;
    std::set<std::string> languages;
};

Manifest readManifest() {
    Manifest m;
    rapidjson::Document doc;
    doc.Parse(readText(kSource + "/assets/manifest.json").c_str());
    // Text that is missing or doesn't parse ends as an empty Manifest, which the test's first
    // assertion catches; indexing a non-object by key is not allowed in RapidJSON.
    if (!doc.IsObject())
        return m;
    for (const auto& file : doc["files"].GetArray())
        m.known.insert(file.GetString());
    // Frames go in under their own names without their atlas, so a picture counts as known whether
    // it is packed or a loose file.
    for (const auto& atlas : doc["atlases"].GetObject())
        for (const auto& frame : atlas.value.GetArray())
            m.known.insert(frame.GetString());
    for (const auto& lang : doc["languages"].GetArray())
        m.languages.insert(lang.GetString());
    return m;
}

const char* const kScreenSources[] = {"GameLayer.cpp",       "GameLoadingLayer.cpp", "NewGameOverLayer.cpp",
                                      "NewGameTopLayer.cpp", "ReviveDialog.cpp",     "ShowToast.cpp",
                                      "SplashLayer.cpp",     "VideoAdsHandler.cpp"};
}  // namespace

TEST(ScreenAssetNames, AreAllInTheManifest) {
    const Manifest manifest = readManifest();
    ASSERT_FALSE(manifest.known.empty());
    // The whole quoted literal has to fit, and group 1 is the name without its quotes. A pattern
    // such as "a%d.png" is passed over, because % is not among the accepted characters.
    const std::regex literal(R"re("([A-Za-z0-9_/.]+\.(png|jpg|mp3|fnt|plist))")re");
    // The group keeps the trailing underscore, so prefix, language and ".png" join directly into a
    // file name.
    const std::regex languagePrefix(R"re(createLanguageSprite\("([A-Za-z0-9_/]+_)"\))re");
    std::set<std::string> names;
    std::set<std::string> prefixes;
    for (const char* file : kScreenSources) {
        const std::string code = readText(kSource + "/flow/" + file);
        ASSERT_FALSE(code.empty()) << file;
        for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator();
             ++it)
            names.insert((*it)[1].str());
        for (auto it = std::sregex_iterator(code.begin(), code.end(), languagePrefix);
             it != std::sregex_iterator(); ++it)
            prefixes.insert((*it)[1].str());
    }
    // Guards against a pattern that stops matching: with no names, the loop below would pass
    // without checking anything.
    EXPECT_GT(names.size(), 40u);
    for (const std::string& name : names)
        EXPECT_TRUE(manifest.known.count(name)) << name << " is not in the manifest";
    // Worded pictures exist in every shipped language.
    EXPECT_EQ(prefixes,
              (std::set<std::string>{"over/best_", "over/score_", "over/title_", "relive/lan/continue_"}));
    // With the four prefixes above this makes 4 x 16 = 64 worded pictures to look up.
    ASSERT_EQ(manifest.languages.size(), 16u);
    for (const std::string& prefix : prefixes)
        for (const std::string& lang : manifest.languages)
            EXPECT_TRUE(manifest.known.count(prefix + lang + ".png")) << prefix << lang;
    for (const ResInfo& entry : startupLoadList())
        EXPECT_TRUE(manifest.known.count(entry.name)) << entry.name << " of the load list";
}

TEST(StartupLoadList, HasItsEightyFourEntriesInOrder) {
    const std::vector<ResInfo> list = startupLoadList();
    ASSERT_EQ(list.size(), 84u);
    int kinds[5] = {};
    for (const ResInfo& e : list)
        kinds[e.type] += 1;
    // The five counts add up to the whole list: 23 + 5 + 6 + 50 + 0 = 84.
    EXPECT_EQ(kinds[ResInfo::kSound], 23);
    EXPECT_EQ(kinds[ResInfo::kImage], 5);
    EXPECT_EQ(kinds[ResInfo::kSpriteSheet], 6);
    EXPECT_EQ(kinds[ResInfo::kArmature], 50);
    EXPECT_EQ(kinds[ResInfo::kParticle], 0);
    // By the counts above, blocks in this order end at 22, 27, 33 and 83, so the names at 22, 23,
    // 28 and 34 pin the borders between kinds. A new entry shifts each index after it.
    EXPECT_EQ(list.front().name, "audio/newGame.mp3");
    EXPECT_EQ(list[2].name, "audio/blockExplode0.mp3");
    EXPECT_EQ(list[22].name, "audio/background.mp3");
    EXPECT_EQ(list[23].name, "img/num_score_add.png");
    EXPECT_EQ(list[28].name, "img/cell_ui.plist");
    EXPECT_EQ(list[34].name, "ani/revive/fuhuo.ExportJson");
    EXPECT_EQ(list[35].name, "ani/jewelblast/gemboom_1.ExportJson");
    EXPECT_EQ(list[39].name, "ani/jewelblast/gemboom_2.ExportJson");
    EXPECT_EQ(list[62].name, "ani/jewelblast/gemboom4_7.ExportJson");
    EXPECT_EQ(list[63].name, "ani/jewelblast/xingxing_1.ExportJson");
    EXPECT_EQ(list.back().name, "ani/jewelblast/xingxing3_7.ExportJson");
}
