#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/AssetTree.h"

namespace assetgen {

// Words drawn on pictures, per language file stem (read from the string tables).
struct WordTable {
    std::vector<std::string> stems;
    // key -> stem -> text
    std::string text(const std::string& key, const std::string& stem) const;
    std::string language(const std::string& stem) const;  // BCP 47 tag for shaping
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> entries;
};

WordTable readWordTable(const std::string& sourceAssets);

void generateCells(AssetTree& tree);
void generateGameUi(AssetTree& tree);
void generateScreens(AssetTree& tree);
void generateWorded(AssetTree& tree, const WordTable& words);
void generateFonts(AssetTree& tree);
void generateAnimations(AssetTree& tree);
void generateParticles(AssetTree& tree);
void generateSounds(AssetTree& tree, const std::string& workDir, const std::string& lame);
void copyData(AssetTree& tree, const std::string& sourceAssets);
void writeContactSheet(const AssetTree& tree, const std::string& path);
void writeScenePreview(const AssetTree& tree, const std::string& path);
void writeAnimationPreview(const AssetTree& tree, const std::string& path);
void writeSplashPreview(const AssetTree& tree, const std::string& path);
void writeOverPreview(const AssetTree& tree, const std::string& path, const std::string& stem);
void writeDialogPreview(const AssetTree& tree, const std::string& path, const std::string& stem);

}  // namespace assetgen
