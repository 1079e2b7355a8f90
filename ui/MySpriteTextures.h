#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One tracked texture and how often sprites asked for it.
struct MySpriteTextureInfo {
    std::string fileName;
    int32_t count = 0;
};

// Keeps the number of distinct textures made through tracked sprites under a limit that
// follows the device's memory: the least-used texture leaves the texture cache when a new one
// would go past it.
class MySpriteTextures {
public:
    // Counts a use of `file`; a new name beyond the limit evicts the least-used texture first.
    static void _pushToMySpriteVector(const std::string& file);
    // Sorts the list by use count, smallest first (not stable).
    static void _quicksort();
    static bool _sortByCount(const MySpriteTextureInfo& a, const MySpriteTextureInfo& b);
    // Removes every listed texture from the texture cache and empties the list.
    static void _clearMySpriteVector();
    // 5 textures up to 512 MB of device memory, 10 up to 2048 MB, 15 above.
    static void _setPhoneMomoryMax(int megabytes);

    static std::vector<MySpriteTextureInfo> _mySpriteVector;
    static int32_t mCurPhoneMomoryMax;
};
