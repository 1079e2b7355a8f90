#pragma once

#include <future>
#include <string>
#include <unordered_map>

#include "engine/base/RefMap.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

// Textures decoded from asset files, shared by full path.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of an asset file (PNG or JPEG, premultiplied at load); null with one log line
    // per name when it is missing or cannot be decoded.
    Texture2D* addImage(const std::string& filename);
    // Starts decoding an asset file on a worker thread, so that the later addImage of the same
    // name only has to take the pixels. Nothing is cached or logged until that addImage, which
    // waits for the worker if it is still busy: the outcome is the same whenever it finishes.
    // A name already cached, already prefetched or missing is left alone.
    void prefetchImage(const std::string& filename);
    // Drops the prefetched images nobody asked for (after their workers finish).
    void discardPrefetched();
    size_t prefetchedCount() const { return _prefetched.size(); }
    // How many addImage calls decoded on the caller's thread (nothing prefetched for them).
    size_t decodedInPlaceCount() const { return _decodedInPlace; }
    // Under `key` (an asset name or any tag); replaces what was there.
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& filename) const;
    void removeTextureForKey(const std::string& filename);
    void removeAllTextures();
    // Drops the textures only this cache holds (a later addImage loads them again) and the
    // prefetched images; how many textures went.
    size_t removeUnusedTextures();
    size_t size() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& filename) const;

    struct Decoded {
        Image image;
        std::string error;
    };
    static Decoded decodeFile(const std::string& path);

    Map<std::string, Texture2D*> _textures;
    // By full path, like the textures.
    std::unordered_map<std::string, std::future<Decoded>> _prefetched;
    size_t _decodedInPlace = 0;
};

}  // namespace eng
