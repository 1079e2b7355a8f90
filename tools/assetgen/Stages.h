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
// Every worded picture of one language on the art it is shown on, with its free room marked.
void writeWordsSheet(const AssetTree& tree, const std::string& path, const std::string& stem);

// A frame of the tree's atlases, and a picture file already written into the tree (both throw
// when absent).
const Surface& generatedFrame(const AssetTree& tree, const std::string& name);
Surface generatedFile(const AssetTree& tree, const std::string& name);

}  // namespace assetgen
