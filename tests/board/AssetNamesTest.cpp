// Every picture, sound, font and animation the board names exists in the generated asset tree's
// manifest. The names are read from the board's sources, so a new or mistyped one is caught.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Two levels above the test data. The directory reached must hold both "assets" with the manifest
// and "board" with the sources.
const std::string kSource = GAME_TEST_DATA_DIR "/../..";

// A file that can't be opened gives an empty string rather than an error, which is why the test
// checks the manifest's text before parsing it.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts the values in place of each %d from left to right: "cells/v%d/jewel_%d_%d.png" with {1, 2,
// 3} gives "cells/v1/jewel_2_3.png". Once the values run out, a further %d is copied as it stands.
std::string format(const std::string& pattern, std::initializer_list<int> values) {
    std::string out;
    auto value = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' && value != values.end()) {
            out += std::to_string(*value++);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The names a pattern stands for, over the ranges the board uses; empty for an unknown pattern.
std::vector<std::string> expand(const std::string& pattern) {
    std::vector<std::string> names;
    const int version = 1;
    // Gives 4 x 6 = 24 names. A range that grows in the board has to grow here as well, or the new
    // pictures go unchecked.
    if (pattern == "cells/v%d/jewel_%d_%d.png") {
        for (int w = 1; w <= 4; ++w)
            for (int c = 1; c <= 6; ++c)
                names.push_back(format(pattern, {version, w, c}));
    } else if (pattern == "cells/v%d/jewel_disable_%d.png" || pattern == "cells/v%d/jewel_rainbow_%d.png") {
        for (int w = 1; w <= 4; ++w)
            names.push_back(format(pattern, {version, w}));
    } else if (pattern == "cells/v%d/tips_arrow_%d.png") {
        for (int c = 1; c <= 6; ++c)
            names.push_back(format(pattern, {version, c}));
    } else if (pattern == "cells/v%d/tips_arrow_rainbow.png") {
        names.push_back(format(pattern, {version}));
    } else if (pattern.rfind("gemboom", 0) == 0 || pattern == "xingxing_%d") {
        // The sources name these animations without directory or extension, so both are added to
        // match the manifest's entries.
        for (int c = 1; c <= 7; ++c)
            names.push_back("ani/jewelblast/" + format(pattern, {c}) + ".ExportJson");
    } else if (pattern == "xingxing%d_%d") {
        // Gives 2 x 7 = 14 names, from xingxing2_1 to xingxing3_7.
        for (int t = 2; t <= 3; ++t)
            for (int c = 1; c <= 7; ++c)
                names.push_back("ani/jewelblast/" + format(pattern, {t, c}) + ".ExportJson");
    } else if (pattern.find('%') == std::string::npos) {
        // A name without a percent sign stands for itself. Any other pattern leaves the list
        // empty, which the test reports as a missing rule.
        names.push_back(pattern);
    }
    return names;
}
}  // namespace

TEST(BoardAssetNames, AreAllInTheManifest) {
    rapidjson::Document manifest;
    std::string text = readText(kSource + "/assets/manifest.json");
    ASSERT_FALSE(text.empty());
    manifest.Parse(text.c_str());
    ASSERT_TRUE(manifest.IsObject());
    // Loose files and atlas frames share one set, because a literal in the sources doesn't tell
    // which of the two it names.
    std::set<std::string> known;
    for (const auto& file : manifest["files"].GetArray())
        known.insert(file.GetString());
    for (const auto& atlas : manifest["atlases"].GetObject())
        for (const auto& frame : atlas.value.GetArray())
            known.insert(frame.GetString());

    // Group 1 is the whole literal without its quotes. The raw string needs its "re" delimiter
    // because the expression itself contains a parenthesis followed by a quote.
    const std::regex literal(R"re("([A-Za-z0-9_/.%]+\.(png|mp3|fnt)|(gemboom|xingxing)[A-Za-z0-9_%]*)")re");
    std::set<std::string> patterns;
    for (const auto& entry : std::filesystem::directory_iterator(kSource + "/board")) {
        if (entry.path().extension() != ".cpp")
            continue;
        std::string code = readText(entry.path().string());
        // The iterators point into the code string, so it has to be a named variable that outlives
        // the loop.
        for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator();
             ++it)
            patterns.insert((*it)[1].str());
    }
    // Guards against a scan that finds next to nothing, after which the loop below would pass
    // without checking much.
    ASSERT_GT(patterns.size(), 20u);
    for (const std::string& pattern : patterns) {
        std::vector<std::string> names = expand(pattern);
        EXPECT_FALSE(names.empty()) << "no expansion rule for " << pattern;
        for (const std::string& name : names)
            EXPECT_TRUE(known.count(name)) << name << " (from " << pattern << ") is not in the manifest";
    }
    // The sounds the board reaches through the sound gate by number.
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(known.count("audio/blockExplode" + std::to_string(n) + ".mp3"));
}
