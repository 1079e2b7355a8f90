/*
 * Builds the ordered start-up list and turns its entries into cache contents in two passes.
 * prefetchResources walks the whole list once and hands picture names to the texture cache for
 * early decoding; loadResource is then called per entry and sends it to the cache that matches its
 * type. Both passes call shareGameScenePage first, because the shared page has to be declared
 * before any of its pictures is requested. The caches are singletons, so nothing here owns what
 * was loaded.
 */
#include "flow/ResInfo.h"

#include <rapidjson/document.h>

#include <set>

#include "engine/base/FileUtils.h"

#include "engine/nodes/ArmatureDataCache.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "ui/Audio.h"

// The order is 23 sounds, 5 images, 6 sprite sheets and 50 armatures (1 + 7 * 4 + 7 * 3), which
// makes 84. The splash derives its percentage from the list's size, so a new entry needs no other
// constant changed there.
std::vector<ResInfo> startupLoadList() {
    std::vector<ResInfo> list;
    auto add = [&list](int type, std::string name) { list.push_back(ResInfo{type, std::move(name)}); };
    add(ResInfo::kSound, "audio/newGame.mp3");
    add(ResInfo::kSound, "audio/click.mp3");
    for (int i = 0; i <= 5; ++i)
        add(ResInfo::kSound, "audio/blockExplode" + std::to_string(i) + ".mp3");
    for (const char* name :
         {"audio/blockplace.mp3", "audio/blocknew.mp3", "audio/over.mp3", "audio/newRecord.mp3",
          "audio/scoreUpdate.mp3", "audio/overNewRecord.mp3", "audio/effectGood.mp3", "audio/effectGreat.mp3",
          "audio/effectPerfect.mp3", "audio/effectExcellent.mp3", "audio/effectAmazing.mp3",
          "audio/revive_1.mp3", "audio/revive_2.mp3", "audio/rainbowBlast.mp3", "audio/background.mp3"})
        add(ResInfo::kSound, name);
    for (const char* name :
         {"img/num_score_add.png", "img/num_score_add_good.png", "img/num_score_add_great.png",
          "img/num_score_add_pamazing.png", "img/num_score_add_perfect.png"})
        add(ResInfo::kImage, name);
    for (const char* name : {"img/cell_ui.plist", "img/new_ui.plist", "img/common_ui.plist",
                             "img/ui_game.plist", "plist/setting_lan.plist", "plist/setting_ui.plist"})
        add(ResInfo::kSpriteSheet, name);
    add(ResInfo::kArmature, "ani/revive/fuhuo.ExportJson");
    for (int c = 1; c <= 7; ++c) {
        const std::string n = std::to_string(c);
        for (const char* stem : {"gemboom_", "gemboom2_", "gemboom3_", "gemboom4_"})
            add(ResInfo::kArmature, "ani/jewelblast/" + std::string(stem) + n + ".ExportJson");
    }
    for (int c = 1; c <= 7; ++c) {
        const std::string n = std::to_string(c);
        for (const char* stem : {"xingxing_", "xingxing2_", "xingxing3_"})
            add(ResInfo::kArmature, "ani/jewelblast/" + std::string(stem) + n + ".ExportJson");
    }
    return list;
}

namespace {

// Our sheets name their texture after themselves; one named otherwise is simply decoded when
// its entry comes.
void prefetchSheetTexture(const std::string& sheet) {
    // The cut is at the last dot, so "img/cell_ui.plist" asks for "img/cell_ui.png". A name
    // without a dot is skipped.
    const size_t dot = sheet.rfind('.');
    if (dot != std::string::npos)
        eng::TextureCache::getInstance().prefetchImage(sheet.substr(0, dot) + ".png");
}

// Keeps the trailing slash, so a file name can be appended directly: "ani/revive/fuhuo.ExportJson"
// gives "ani/revive/". A name without a slash gives an empty string, which still joins correctly.
std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The armatures of one folder share their atlases: the first file of each folder names them.
void prefetchArmatureAtlases(const std::string& armatureFile) {
    // This parse only looks for atlas names and is thrown away afterwards; the armature cache is
    // still given the file when loadResource reaches the entry.
    rapidjson::Document doc;
    const std::string text = eng::FileUtils::getInstance().getStringFromFile(armatureFile);
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("atlases") || !doc["atlases"].IsArray())
        return;  // the armature cache reports it when the entry comes
    // Atlas names are relative to the armature's own folder, so the folder goes in front before
    // the extension is swapped for ".png". Entries that are not strings are passed over.
    for (const auto& atlas : doc["atlases"].GetArray())
        if (atlas.IsString())
            prefetchSheetTexture(folderOf(armatureFile) + atlas.GetString());
}

}  // namespace

void shareGameScenePage() {
    static bool shared = false;
    // Callers may come here as often as they like: loadResource does so for every entry, and only
    // the first call declares the page.
    if (shared)
        return;
    shared = true;
    // What the game scene draws in turn over its background (the board's sheet, the bars, the
    // score's font, the clear's burst): on one page the board's frame takes a few batches.
    eng::TextureCache::getInstance().sharePage({"img/ui_game.png", "img/cell_ui.png", "img/board/board.png",
                                                "img/board/top_bg.png", "img/sz.png",
                                                "ani/jewelblast/jewelblast.png"});
}

// Sounds and particles match no branch, so they cost nothing until loadResource handles them.
void prefetchResources(const std::vector<ResInfo>& list) {
    shareGameScenePage();
    std::set<std::string> armatureFolders;
    for (const ResInfo& info : list) {
        if (info.type == ResInfo::kImage)
            eng::TextureCache::getInstance().prefetchImage(info.name);
        else if (info.type == ResInfo::kSpriteSheet)
            prefetchSheetTexture(info.name);
        else if (info.type == ResInfo::kArmature && armatureFolders.insert(folderOf(info.name)).second)
            prefetchArmatureAtlases(info.name);
    }
}

void loadResource(const ResInfo& info) {
    shareGameScenePage();
    switch (info.type) {
        case ResInfo::kImage:
            eng::TextureCache::getInstance().addImage(info.name);
            break;
        case ResInfo::kSpriteSheet:
            eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(info.name);
            break;
        case ResInfo::kSound:
            Audio::getInstance()->preloadEffect(info.name);
            break;
        case ResInfo::kArmature:
            eng::ArmatureDataCache::getInstance().addArmatureFileInfo(info.name);
            break;
        case ResInfo::kParticle:
            eng::ParticleSystemQuad::create(info.name);
            break;
        // type is a plain int, so a value outside Kind can arrive; it is ignored.
        default:
            break;
    }
}
