#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefMap.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

class DecodeWorkers;

// Textures decoded from asset files, shared by full path.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of an asset file (PNG or JPEG, premultiplied at load); null with one log line
    // per name when it is missing or cannot be decoded.
    Texture2D* addImage(const std::string& filename);
    // Starts decoding an asset file on one of a few worker threads (DecodeWorkers; oldest
    // request first), so that the later addImage of the same name only has to take the pixels.
    // Nothing is cached or logged until that addImage, which waits for the worker if it is still
    // busy, or decodes the file itself if no worker has started it: the outcome is the same
    // whenever and wherever it is decoded. A name already cached, already prefetched or missing
    // is left alone.
    void prefetchImage(const std::string& filename);
    // Makes the decode workers now and keeps them from starting what is prefetched from now on
    // until resumeDecoding (what was asked for before still decodes), which any thread may call
    // once this has returned, more than once too. An addImage meanwhile decodes its picture
    // itself, as for one no worker has started.
    void holdDecoding();
    void resumeDecoding();
    // Drops the prefetched images nobody asked for: those not started are never decoded, those
    // being decoded are waited for.
    void discardPrefetched();
    size_t prefetchedCount() const { return _prefetched.size(); }
    // How many addImage calls decoded on the caller's thread (nothing prefetched for them).
    size_t decodedInPlaceCount() const { return _decodedInPlace; }
    // The files (asset names) share one page (TexturePage) from the first addImage of any of
    // them that is not cached: that call takes them all (decoded ahead where prefetched), so
    // pictures drawn in turn are one batch. Those already cached, or not fitting on the page,
    // stay textures of their own. The declaration stays across removeAllTextures.
    void sharePage(const std::vector<std::string>& files);
    // Forgets every page declared (textures already on pages stay as they are).
    void forgetSharedPages() {
        _pages.clear();
        _pageOf.clear();
    }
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
    void startWorkers();

    struct Decoded {
        Image image;
        std::string error;
    };
    static Decoded decodeFile(const std::string& path);
    // The pixels of `filename` (full path `key`): the prefetched ones, or decoded now.
    Decoded take(const std::string& key, const std::string& filename);
    // Loads every file of the page declared at `page` that is not cached yet.
    void loadPage(size_t page);

    // One picture asked for ahead: whoever claims it first (a worker, or the addImage that
    // wants it) decodes it; a claim by discardPrefetched means nobody does.
    struct Prefetch {
        std::string path;
        std::atomic<bool> claimed{false};
        std::promise<Decoded> decoded;
    };

    Map<std::string, Texture2D*> _textures;
    // By full path, like the textures; with their futures (a worker's claim sets the value).
    std::unordered_map<std::string, std::pair<std::shared_ptr<Prefetch>, std::future<Decoded>>> _prefetched;
    size_t _decodedInPlace = 0;
    // Declared pages: their files as asked for and by full path.
    std::vector<std::vector<std::pair<std::string, std::string>>> _pages;
    std::unordered_map<std::string, size_t> _pageOf;
    // Last, so they stop (and drop what they have not started) before the rest goes.
    std::unique_ptr<DecodeWorkers> _workers;
};

}  // namespace eng
