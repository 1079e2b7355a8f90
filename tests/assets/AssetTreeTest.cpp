// The generated asset tree against the manifest, and the structure of what the engine reads
// from it: atlases, bitmap fonts, the character map, animations, the particle system, sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/assets/AssetReaders.h"

namespace fs = std::filesystem;
using namespace asset_test;

namespace {

// Loaded on the first call and shared by the tests in this file. A failed load is kept as well, so
// tests that loop over it assert ok or a count; otherwise an empty manifest would pass without
// checking anything.
const Manifest& manifest() {
    static const Manifest m = loadManifest();
    return m;
}

std::string full(const std::string& name) {
    return assetRoot() + "/" + name;
}

// The size comparison must come first, or the unsigned subtraction would wrap for a string shorter
// than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(AssetManifest, ParsesAndNamesSixteenLanguages) {
    ASSERT_TRUE(manifest().ok);
    // The counts of languages and atlases are fixed here, so adding either to the manifest means
    // changing this test as well.
    EXPECT_EQ(manifest().languages.size(), 16u);
    EXPECT_FALSE(manifest().files.empty());
    EXPECT_EQ(manifest().atlases.size(), 8u);
}

// The splash screen's load list, as the game names it.
TEST(AssetManifest, ListsEveryEntryOfTheLoadList) {
    std::vector<std::string> names = {"audio/newGame.mp3",
                                      "audio/click.mp3",
                                      "audio/blockplace.mp3",
                                      "audio/blocknew.mp3",
                                      "audio/over.mp3",
                                      "audio/newRecord.mp3",
                                      "audio/scoreUpdate.mp3",
                                      "audio/overNewRecord.mp3",
                                      "audio/effectGood.mp3",
                                      "audio/effectGreat.mp3",
                                      "audio/effectPerfect.mp3",
                                      "audio/effectExcellent.mp3",
                                      "audio/effectAmazing.mp3",
                                      "audio/revive_1.mp3",
                                      "audio/revive_2.mp3",
                                      "audio/rainbowBlast.mp3",
                                      "audio/background.mp3",
                                      "img/num_score_add.png",
                                      "img/num_score_add_good.png",
                                      "img/num_score_add_great.png",
                                      "img/num_score_add_pamazing.png",
                                      "img/num_score_add_perfect.png",
                                      "img/cell_ui.plist",
                                      "img/new_ui.plist",
                                      "img/common_ui.plist",
                                      "img/ui_game.plist",
                                      "plist/setting_lan.plist",
                                      "plist/setting_ui.plist",
                                      "ani/revive/fuhuo.ExportJson"};
    for (int i = 0; i <= 5; ++i)
        names.push_back("audio/blockExplode" + std::to_string(i) + ".mp3");
    // Seven colours times seven prefixes give 49 names, from gemboom_1 to xingxing3_7.
    for (int c = 1; c <= 7; ++c)
        for (const char* v :
             {"gemboom_", "gemboom2_", "gemboom3_", "gemboom4_", "xingxing_", "xingxing2_", "xingxing3_"})
            names.push_back(std::string("ani/jewelblast/") + v + std::to_string(c) + ".ExportJson");
    // Guards the list itself: 29 names written out, 6 blockExplode sounds and 49 jewelblast
    // animations make 84.
    EXPECT_EQ(names.size(), 84u);
    for (const std::string& n : names)
        EXPECT_TRUE(manifest().files.count(n)) << n;
}

// One half of a two-way comparison: everything listed must exist on disk. The next test checks the
// other direction, and only both together show that the tree and the manifest agree.
TEST(AssetTree, HoldsEveryFileOfTheManifest) {
    ASSERT_TRUE(manifest().ok);
    for (const std::string& f : manifest().files)
        EXPECT_TRUE(fs::is_regular_file(full(f))) << f;
}

TEST(AssetTree, HoldsNoFileTheManifestLacks) {
    // The iterator below throws when the directory does not exist, so this assertion turns that
    // case into an ordinary failure.
    ASSERT_TRUE(fs::is_directory(assetRoot()));
    for (const auto& e : fs::recursive_directory_iterator(assetRoot())) {
        if (!e.is_regular_file())
            continue;
        // The manifest names use forward slashes and are relative to the asset root.
        // generic_string gives the same form on every platform, which the set lookup depends on.
        std::string rel = fs::relative(e.path(), assetRoot()).generic_string();
        EXPECT_TRUE(manifest().files.count(rel)) << rel << " is not in the manifest";
    }
}

// An area of an atlas texture in pixels. w and h are the extent inside the texture, so they are
// already swapped for a rotated frame.
struct Rect {
    int x, y, w, h;
};

// Checks each atlas in three steps: its metadata against the real PNG, each frame against the
// texture and its own source picture, then the frames against each other. An ASSERT leaves the
// whole test, so the atlases after a broken one are not reached.
TEST(Atlases, MatchTheManifestWithoutDuplicatesOrOverlaps) {
    ASSERT_TRUE(manifest().ok);
    for (const auto& [atlas, expected] : manifest().atlases) {
        SCOPED_TRACE(atlas);
        auto root = loadPlist(full(atlas));
        ASSERT_TRUE(root) << "does not parse";
        const PlistValue* frames = root->get("frames");
        const PlistValue* meta = root->get("metadata");
        ASSERT_TRUE(frames && frames->kind == PlistValue::Dict);
        ASSERT_TRUE(meta && meta->kind == PlistValue::Dict);
        ASSERT_TRUE(meta->get("format") && meta->get("textureFileName") && meta->get("size"));
        // A format that is not written as an integer or real keeps number at 0 and fails here.
        EXPECT_EQ(meta->get("format")->number, 2);
        // The texture name is relative to the property list's own directory: cell_ui.png named in
        // img/cell_ui.plist becomes img/cell_ui.png.
        std::string texture =
            fs::path(atlas).parent_path().string() + "/" + meta->get("textureFileName")->text;
        PngSize png = pngSize(full(texture));
        ASSERT_TRUE(png.ok) << texture;
        std::vector<int> size = plistNumbers(meta->get("size")->text);
        ASSERT_EQ(size.size(), 2u);
        EXPECT_EQ(size[0], png.width);
        EXPECT_EQ(size[1], png.height);

        std::set<std::string> names;
        std::vector<std::pair<std::string, Rect>> rects;
        for (const auto& [name, f] : frames->entries) {
            // entries keeps repeated keys, so a second insert of the same name shows up here. The
            // set comparison further down could not reveal it.
            EXPECT_TRUE(names.insert(name).second) << "duplicate frame " << name;
            ASSERT_TRUE(f->get("frame") && f->get("offset") && f->get("rotated") && f->get("sourceSize") &&
                        f->get("sourceColorRect"))
                << name;
            std::vector<int> r = plistNumbers(f->get("frame")->text);
            std::vector<int> src = plistNumbers(f->get("sourceSize")->text);
            std::vector<int> colour = plistNumbers(f->get("sourceColorRect")->text);
            // The sizes are asserted before any indexing, since plistNumbers returns as many
            // numbers as it finds.
            ASSERT_EQ(r.size(), 4u) << name;
            ASSERT_EQ(src.size(), 2u) << name;
            ASSERT_EQ(colour.size(), 4u) << name;
            bool rotated = f->get("rotated")->kind == PlistValue::Bool && f->get("rotated")->boolean;
            // frame holds the size of the upright picture. A rotated frame lies on its side in the
            // texture, so "{{0,0},{156,78}}" with rotated true covers 78 across and 156 down.
            Rect stored{r[0], r[1], rotated ? r[3] : r[2], rotated ? r[2] : r[3]};
            EXPECT_GT(stored.w, 0) << name;
            EXPECT_GT(stored.h, 0) << name;
            EXPECT_GE(stored.x, 0) << name;
            EXPECT_GE(stored.y, 0) << name;
            EXPECT_LE(stored.x + stored.w, png.width) << name;
            EXPECT_LE(stored.y + stored.h, png.height) << name;
            // sourceColorRect is the part of the source picture that was kept. It must end inside
            // sourceSize, and its size must equal the upright frame size, so these lines use r and
            // not the swapped stored.
            EXPECT_LE(colour[0] + colour[2], src[0]) << name;
            EXPECT_LE(colour[1] + colour[3], src[1]) << name;
            EXPECT_EQ(colour[2], r[2]) << name;
            EXPECT_EQ(colour[3], r[3]) << name;
            rects.push_back({name, stored});
        }
        // Set equality catches both a frame missing from the atlas and one the manifest does not
        // list.
        EXPECT_EQ(names, expected);
        // Starting j at i + 1 compares each pair once and never a frame with itself.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& a = rects[i].second;
                const Rect& b = rects[j].second;
                // The comparisons are strict, so frames that only share an edge are allowed: with
                // a at x 0 and 78 wide and b at x 78, b.x < a.x + a.w is 78 < 78 and false.
                bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                EXPECT_FALSE(overlap) << rects[i].first << " overlaps " << rects[j].first;
            }
    }
}

TEST(Atlases, TogetherStayUnderEightMebibytesOfPng) {
    uintmax_t total = 0;
    for (const auto& [atlas, frames] : manifest().atlases) {
        // Drops the six characters of ".plist" and adds ".png", so img/cell_ui.plist leads to
        // img/cell_ui.png. This relies on a texture having the same stem as its property list, and
        // does not read textureFileName.
        std::string png = full(atlas.substr(0, atlas.size() - 6) + ".png");
        // file_size throws for a missing file, so existence is asserted first.
        ASSERT_TRUE(fs::exists(png)) << png;
        total += fs::file_size(png);
    }
    EXPECT_LT(total, 8u * 1024 * 1024);
}

// Covers 32 frames: for each width from 1 to 4, six colours plus the rainbow and the disabled
// block.
TEST(Atlases, JewelBlocksAreTheirWidthTimes78By78) {
    auto root = loadPlist(full("img/cell_ui.plist"));
    ASSERT_TRUE(root);
    const PlistValue* frames = root->get("frames");
    ASSERT_TRUE(frames);
    for (int w = 1; w <= 4; ++w) {
        std::vector<std::string> names = {"cells/v1/jewel_rainbow_" + std::to_string(w) + ".png",
                                          "cells/v1/jewel_disable_" + std::to_string(w) + ".png"};
        for (int c = 1; c <= 6; ++c)
            names.push_back("cells/v1/jewel_" + std::to_string(w) + "_" + std::to_string(c) + ".png");
        for (const std::string& n : names) {
            const PlistValue* f = frames->get(n);
            ASSERT_TRUE(f) << n;
            // Compares sourceSize, the size before trimming, so cut transparent borders do not
            // matter. A block of width 3 must be 234 by 78.
            EXPECT_EQ(plistNumbers(f->get("sourceSize")->text), (std::vector<int>{78 * w, 78})) << n;
        }
    }
}

// Joins each prefix with each language stem, so setting_title_ needs one picture per language.
// hasFrame searches all atlases, so moving a picture from one atlas to another does not fail here.
TEST(Atlases, HoldEveryWordedPictureInEveryLanguage) {
    const char* prefixes[] = {"setting/setting_lan/setting_title_",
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
                              "rate_intercept/label_btn_rate_",
                              "rate_intercept/label_btn_close_"};
    // With no languages the inner loop would run zero times and the test would pass without a
    // single check.
    ASSERT_FALSE(manifest().languages.empty());
    for (const char* p : prefixes)
        for (const std::string& stem : manifest().languages)
            EXPECT_TRUE(manifest().hasFrame(p + stem + ".png")) << p << stem;
}

namespace {

// One line of a text BMFont file as key -> value.
std::map<std::string, std::string> fntFields(const std::string& line) {
    // The first word goes under "_tag" and the other words are split at their first "=": "char
    // id=48 x=2" gives _tag char, id 48, x 2. Words without "=" are dropped. Splitting on
    // whitespace comes before the quotes are removed, so a quoted value that is needed must not
    // contain spaces.
    std::map<std::string, std::string> out;
    std::istringstream in(line);
    std::string tok;
    in >> tok;
    out["_tag"] = tok;
    while (in >> tok) {
        auto eq = tok.find('=');
        if (eq == std::string::npos)
            continue;
        std::string v = tok.substr(eq + 1);
        if (!v.empty() && v.front() == '"')
            v = v.substr(1, v.size() - 2);
        out[tok.substr(0, eq)] = v;
    }
    return out;
}

}  // namespace

// Reads the whole font file first and checks the glyphs afterwards, because the bounds come from
// the common line and the page size from the PNG.
TEST(BitmapFonts, DescribeTheirPageAndTheScoreCharacters) {
    for (const std::string name : {"img/sz.fnt", "img/sz1.fnt"}) {
        SCOPED_TRACE(name);
        std::istringstream in(readFile(full(name)));
        ASSERT_TRUE(in.good());
        std::string line;
        // declared starts at -1 so that a file without a chars line fails the count check even
        // when it has no glyphs, where 0 would match.
        int scaleW = 0, scaleH = 0, declared = -1, lineHeight = 0;
        std::set<int> ids;
        std::string page;
        std::vector<std::map<std::string, std::string>> chars;
        while (std::getline(in, line)) {
            auto f = fntFields(line);
            if (f["_tag"] == "common") {
                scaleW = std::stoi(f["scaleW"]);
                scaleH = std::stoi(f["scaleH"]);
                lineHeight = std::stoi(f["lineHeight"]);
                EXPECT_EQ(f["pages"], "1");
            } else if (f["_tag"] == "page") {
                page = f["file"];
            } else if (f["_tag"] == "chars") {
                declared = std::stoi(f["count"]);
            } else if (f["_tag"] == "char") {
                // A character code may appear only once; the failed insert prints the line that
                // repeats it.
                EXPECT_TRUE(ids.insert(std::stoi(f["id"])).second) << line;
                chars.push_back(f);
            }
        }
        EXPECT_GT(lineHeight, 0);
        EXPECT_EQ(declared, int(chars.size()));
        // The page name is taken relative to img/, where both fonts are. A file without a page
        // line leaves the name empty, and ok is then false.
        PngSize png = pngSize(full("img/" + page));
        ASSERT_TRUE(png.ok) << page;
        EXPECT_EQ(png.width, scaleW);
        EXPECT_EQ(png.height, scaleH);
        for (const auto& c : chars) {
            int x = std::stoi(c.at("x")), y = std::stoi(c.at("y")), w = std::stoi(c.at("width")),
                h = std::stoi(c.at("height"));
            EXPECT_LE(x + w, scaleW);
            EXPECT_LE(y + h, scaleH);
            EXPECT_GT(std::stoi(c.at("xadvance")), 0) << c.at("id");
        }
        // ids holds character codes as integers, so each char is looked up by its code, such as 48
        // for "0".
        for (char c : std::string("0123456789*-"))
            EXPECT_TRUE(ids.count(c)) << c;
    }
}

TEST(CharacterMap, NumScoreHoldsTheDigitsInCellsOf43By60) {
    for (const char* name : {"img/num_score.png", "img/num_score_add.png"}) {
        PngSize s = pngSize(full(name));
        ASSERT_TRUE(s.ok) << name;
        EXPECT_EQ(s.height, 60) << name;
        // The strip must divide into whole cells 43 wide and have at least ten of them, one per
        // digit. A width of 430 is the minimum; 516 would be twelve cells.
        EXPECT_EQ(s.width % 43, 0) << name;
        EXPECT_GE(s.width / 43, 10) << name;
    }
}

namespace {

// Returns an empty set both for a file that does not parse and for one without frames. The
// animation test expects a non-empty set, so either case is reported there.
std::set<std::string> framesOf(const std::string& plist) {
    std::set<std::string> out;
    auto root = loadPlist(plist);
    if (!root || !root->get("frames"))
        return out;
    for (const auto& [name, f] : root->get("frames")->entries)
        out.insert(name);
    return out;
}

}  // namespace

// Walks each animation in the order its parts depend on each other: frame names from its atlases,
// then bones that show those frames, then tracks that move those bones.
TEST(Animations, EachPlaysAnimation1AndEndsWithTheEndEvent) {
    int checked = 0;
    for (const std::string& file : manifest().files) {
        if (!endsWith(file, ".ExportJson"))
            continue;
        SCOPED_TRACE(file);
        ++checked;
        rapidjson::Document doc;
        std::string text = readFile(full(file));
        ASSERT_FALSE(doc.Parse(text.c_str()).HasParseError());
        ASSERT_TRUE(doc.IsObject());
        EXPECT_EQ(doc["version"].GetInt(), 1);
        // The name inside the file must equal the file's stem, so renaming an animation means
        // changing both.
        EXPECT_EQ(std::string(doc["name"].GetString()), fs::path(file).stem().string());
        EXPECT_GT(doc["frameRate"].GetInt(), 0);
        std::set<std::string> frames;
        for (const auto& a : doc["atlases"].GetArray()) {
            // Atlas paths are relative to the animation's own directory, and the frames of all its
            // atlases go into one set.
            std::string atlas = fs::path(file).parent_path().string() + "/" + a.GetString();
            std::set<std::string> f = framesOf(full(atlas));
            EXPECT_FALSE(f.empty()) << atlas;
            frames.insert(f.begin(), f.end());
        }
        std::set<std::string> bones;
        for (const auto& b : doc["armature"]["bones"].GetArray()) {
            EXPECT_TRUE(bones.insert(b["name"].GetString()).second) << b["name"].GetString();
            std::string display = b["display"].GetString();
            // An empty display is allowed, for a bone that shows no picture. Any other value must
            // be a frame of the atlases gathered above.
            EXPECT_TRUE(display.empty() || frames.count(display)) << display;
            for (const char* k : {"x", "y", "scaleX", "scaleY", "rotation", "opacity"})
                EXPECT_TRUE(b[k].IsNumber()) << k;
        }
        EXPECT_FALSE(bones.empty());
        // Points into doc, so it is valid only while doc is alive and unchanged.
        const rapidjson::Value* anim = nullptr;
        for (const auto& m : doc["movements"].GetArray())
            if (std::string(m["name"].GetString()) == "Animation1")
                anim = &m;
        ASSERT_TRUE(anim);
        int duration = (*anim)["duration"].GetInt();
        EXPECT_GT(duration, 0);
        // The end event must exist and lie on a frame from 0 to duration - 1: with a duration of
        // 30, frame 29 is accepted and 30 is not.
        bool end = false;
        for (const auto& e : (*anim)["events"].GetArray())
            if (std::string(e["name"].GetString()) == "end") {
                end = true;
                EXPECT_GE(e["frame"].GetInt(), 0);
                EXPECT_LT(e["frame"].GetInt(), duration);
            }
        EXPECT_TRUE(end);
        for (const auto& t : (*anim)["tracks"].GetObject()) {
            EXPECT_TRUE(bones.count(t.name.GetString())) << t.name.GetString();
            // Starting at -1 lets the first key be on frame 0. Keys must then strictly increase,
            // so 0, 5, 5 fails at the third one.
            int last = -1;
            for (const auto& k : t.value.GetArray()) {
                int frame = k["frame"].GetInt();
                EXPECT_GT(frame, last) << t.name.GetString();
                EXPECT_LT(frame, duration);
                last = frame;
                double opacity = k["opacity"].GetDouble();
                EXPECT_GE(opacity, 0);
                EXPECT_LE(opacity, 255);
                EXPECT_TRUE(k["tween"].IsBool());
            }
        }
    }
    // The load list accounts for all of them: 49 under jewelblast and the revive one. Another
    // animation in the manifest needs a new number here.
    EXPECT_EQ(checked, 50);
}

TEST(Particles, LevelupIsAFiniteBurstWithItsTexture) {
    auto root = loadPlist(full("particle/levelup.plist"));
    ASSERT_TRUE(root);
    for (const char* key : {"maxParticles", "duration", "emitterType", "particleLifespan", "angle",
                            "angleVariance", "speed", "gravityx", "gravityy", "startParticleSize",
                            "finishParticleSize", "startColorRed", "startColorAlpha", "finishColorAlpha",
                            "blendFuncSource", "blendFuncDestination", "textureFileName"})
        EXPECT_TRUE(root->get(key)) << key;
    EXPECT_GT(root->get("maxParticles")->number, 0);
    EXPECT_EQ(root->get("maxParticles")->kind, PlistValue::Integer);
    // The scene removes the burst when it is finished, so it must not run forever.
    EXPECT_GT(root->get("duration")->number, 0);
    EXPECT_EQ(root->get("emitterType")->number, 0);
    // The texture name is relative to the property list's directory, here particle/.
    EXPECT_TRUE(pngSize(full("particle/" + root->get("textureFileName")->text)).ok);
}

TEST(Sounds, EveryOneIsAShortMp3) {
    int count = 0;
    for (const std::string& file : manifest().files) {
        if (!endsWith(file, ".mp3"))
            continue;
        ++count;
        std::string b = readFile(full(file));
        // Also protects the reads of b[0] and b[1] below, because a missing file gives an empty
        // string.
        ASSERT_GT(b.size(), 1000u) << file;
        bool id3 = b.compare(0, 3, "ID3") == 0;
        // An MPEG audio frame starts with eleven set bits: a full 0xFF and the top three bits of
        // the next byte. 0xFB passes, since 0xFB & 0xE0 is 0xE0.
        bool sync = uint8_t(b[0]) == 0xFF && (uint8_t(b[1]) & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || sync) << file;
        // 96 kbit/s: 12 kB per second; effects stay under 3 s, the music loop under 10 s.
        EXPECT_LT(b.size(), file == "audio/background.mp3" ? 130000u : 40000u) << file;
    }
    // The load list has 17 sounds by name and 6 blockExplode sounds, which together make 23.
    EXPECT_EQ(count, 23);
}

// 9-slice pictures must be larger than the cap insets the code gives them on both sides.
TEST(Atlases, NineSlicePicturesAreLargerThanTheirCapInsets) {
    // A picture and the inset in pixels that is taken from each of its four sides.
    struct Slice {
        const char* atlas;
        const char* frame;
        int inset;
    };
    const Slice slices[] = {{"img/common_ui.plist", "mask.9.png", 2},
                            {"img/ui_game.plist", "game/tips_bg.png", 20}};
    for (const Slice& s : slices) {
        auto root = loadPlist(full(s.atlas));
        ASSERT_TRUE(root && root->get("frames"));
        const PlistValue* f = root->get("frames")->get(s.frame);
        ASSERT_TRUE(f) << s.frame;
        std::vector<int> size = plistNumbers(f->get("sourceSize")->text);
        ASSERT_EQ(size.size(), 2u);
        // Strictly greater, so that at least one pixel is left between the insets to stretch: an
        // inset of 20 needs 41 pixels or more.
        EXPECT_GT(size[0], 2 * s.inset) << s.frame;
        EXPECT_GT(size[1], 2 * s.inset) << s.frame;
    }
}
