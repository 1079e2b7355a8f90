#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/assetgen/Surface.h"

namespace assetgen {

struct FrameArt {
    std::string name;
    Surface image;
};

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

// Everything the generator writes, rooted at one output folder. Files are written at once;
// sprite frames are collected per atlas and packed by writeAtlases().
class AssetTree {
public:
    explicit AssetTree(std::string root) : _root(std::move(root)) {}

    const std::string& root() const { return _root; }
    // Full path for a file of the tree; creates its folder. Records the file as written.
    std::string pathFor(const std::string& relative);

    void writePng(const std::string& relative, const Surface& image);
    void writeJpeg(const std::string& relative, const Surface& image, int quality);
    void writeText(const std::string& relative, const std::string& text);
    void copyFile(const std::string& relative, const std::string& source);

    void addFrame(const std::string& atlas, const std::string& name, const Surface& image);
    // Packs every atlas into one texture, writes "<atlas stem>.png" beside the plist.
    void writeAtlases(int maxSize);

    const std::vector<std::string>& files() const { return _files; }
    const std::map<std::string, std::vector<FrameArt>>& atlases() const { return _atlases; }

private:
    void writeAtlas(const std::string& plist, std::vector<FrameArt>& frames, int maxSize);

    std::string _root;
    std::mutex _mutex;
    std::vector<std::string> _files;
    std::map<std::string, std::vector<FrameArt>> _atlases;
};

std::string plistHeader();
std::string xmlEscape(const std::string& s);

}  // namespace assetgen
