/*
 * Counts requests per texture file in one static list and drops a little-used texture from the
 * cache to make room for a new name.
 */
#include "ui/MySpriteTextures.h"

#include <algorithm>

#include "engine/render/TextureCache.h"

std::vector<MySpriteTextureInfo> MySpriteTextures::_mySpriteVector;
int32_t MySpriteTextures::mCurPhoneMomoryMax = 5;

void MySpriteTextures::_pushToMySpriteVector(const std::string& file) {
    if (file.empty()) {
        return;
    }
    for (MySpriteTextureInfo& info : _mySpriteVector) {
        if (info.fileName == file) {
            ++info.count;
            return;
        }
    }
    // With a limit of 5 and counts 3, 1, 4, 2, 6, a sixth name evicts the file with count 1 and
    // enters with count 1. Among equal counts the choice is unspecified.
    if (!_mySpriteVector.empty() && static_cast<int32_t>(_mySpriteVector.size()) >= mCurPhoneMomoryMax) {
        _quicksort();
        eng::TextureCache::getInstance().removeTextureForKey(_mySpriteVector.front().fileName);
        _mySpriteVector.erase(_mySpriteVector.begin());
    }
    _mySpriteVector.push_back({file, 1});
}

void MySpriteTextures::_quicksort() {
    std::sort(_mySpriteVector.begin(), _mySpriteVector.end(), _sortByCount);
}

bool MySpriteTextures::_sortByCount(const MySpriteTextureInfo& a, const MySpriteTextureInfo& b) {
    return a.count < b.count;
}

void MySpriteTextures::_clearMySpriteVector() {
    for (const MySpriteTextureInfo& info : _mySpriteVector) {
        eng::TextureCache::getInstance().removeTextureForKey(info.fileName);
    }
    _mySpriteVector.clear();
}

void MySpriteTextures::_setPhoneMomoryMax(int megabytes) {
    // Sets only the limit; eviction waits for the next new name.
    mCurPhoneMomoryMax = megabytes <= 512 ? 5 : megabytes <= 2048 ? 10 : 15;
}
