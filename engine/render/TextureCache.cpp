/*
 * Hands out one shared texture per asset file, keyed by full path. A request tries the cached
 * textures, then a declared page that loads its files together, then a texture of its own; both
 * ways of loading get their pixels from take. Decoding can run ahead on worker threads, and an
 * atomic claim on each prefetch decides who does it. The maps carry no lock, so they belong to the
 * calling thread, while a worker's job uses only its own Prefetch.
 */
#include "engine/render/TextureCache.h"

#include <exception>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/DecodeWorkers.h"
#include "engine/render/Image.h"
#include "engine/render/TexturePage.h"

namespace eng {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// Falls back to the name itself when no file is found, so a tag given to addTexture still finds
// its texture.
std::string TextureCache::keyFor(const std::string& filename) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(filename);
    return full.empty() ? filename : full;
}

TextureCache::Decoded TextureCache::decodeFile(const std::string& path) {
    Decoded decoded;
    decoded.image = Image::loadFile(path, &decoded.error);
    if (!decoded.image.empty())
        decoded.image.premultiplyAlpha();
    return decoded;
}

void TextureCache::prefetchImage(const std::string& filename) {
    std::string full = FileUtils::getInstance().fullPathForFilename(filename);
    if (full.empty() || _textures.at(full) || _prefetched.count(full))
        return;
    startWorkers();
    auto prefetch = std::make_shared<Prefetch>();
    prefetch->path = full;
    std::future<Decoded> decoded = prefetch->decoded.get_future();
    // The worker touches nothing shared: a path in, pixels or an error out.
    _workers->post([prefetch] {
        // exchange returns the old value, so just one claimant sees false; true here means take or
        // discardPrefetched got there first.
        if (prefetch->claimed.exchange(true))
            return;
        try {
            prefetch->decoded.set_value(decodeFile(prefetch->path));
        } catch (...) {  // the addImage that takes it meets it, as if it had decoded the file itself
            prefetch->decoded.set_exception(std::current_exception());
        }
    });
    _prefetched.emplace(std::move(full), std::make_pair(std::move(prefetch), std::move(decoded)));
}

void TextureCache::startWorkers() {
    if (!_workers)
        _workers = std::make_unique<DecodeWorkers>(DecodeWorkers::defaultThreads());
}

void TextureCache::holdDecoding() {
    startWorkers();
    _workers->hold();
}

void TextureCache::resumeDecoding() {
    if (_workers)
        _workers->release();
}

void TextureCache::discardPrefetched() {
    // Waiting on a decode that has already finished returns at once. A job still queued shares
    // ownership of its Prefetch, so it can run after the clear, see the claim and return.
    for (auto& [path, pending] : _prefetched) {
        // Not started: no worker will. Started: its worker is still reading or decoding.
        if (pending.first->claimed.exchange(true))
            pending.second.wait();
    }
    _prefetched.clear();
}

TextureCache::Decoded TextureCache::take(const std::string& key, const std::string& filename) {
    Decoded decoded;
    if (auto pending = _prefetched.find(key); pending != _prefetched.end()) {
        Prefetch& prefetch = *pending->second.first;
        // True means a worker has claimed it, so get() blocks until its pixels or exception
        // arrive. False means this call has just claimed it and decodes here, and the queued job
        // will do nothing. Neither way adds to _decodedInPlace.
        decoded = prefetch.claimed.exchange(true) ? pending->second.second.get() : decodeFile(prefetch.path);
        _prefetched.erase(pending);
    } else {
        ++_decodedInPlace;
        decoded.image = Image::loadAsset(filename, &decoded.error);
        if (!decoded.image.empty())
            decoded.image.premultiplyAlpha();
    }
    if (decoded.image.empty())
        log("TextureCache::addImage: cannot load \"%s\": %s", filename.c_str(), decoded.error.c_str());
    return decoded;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string key = keyFor(filename);
    if (Texture2D* cached = _textures.at(key))
        return cached;
    if (auto page = _pageOf.find(key); page != _pageOf.end()) {
        loadPage(page->second);
        if (Texture2D* loaded = _textures.at(key))
            return loaded;
        return nullptr;  // logged by loadPage
    }
    Image image = take(key, filename).image;
    // Nothing is stored for a failure, so the next addImage tries the file again.
    if (image.empty())
        return nullptr;
    Texture2D* texture =
        Texture2D::createWithPixels(std::move(image.pixels), image.width, image.height, true);
    if (texture) {
        texture->setSourceFile(key);
        _textures.insert(key, texture);
    }
    return texture;
}

void TextureCache::sharePage(const std::vector<std::string>& files) {
    std::vector<std::pair<std::string, std::string>> page;
    for (const std::string& file : files) {
        std::string key = keyFor(file);
        if (!_pageOf.count(key))
            page.emplace_back(file, std::move(key));
    }
    if (page.size() < 2)
        return;  // declared before, or a page of one
    // _pages.size() is the index the page gets from the push_back below, so the keys are mapped
    // first: with 3 pages declared, these map to 3.
    for (const auto& [file, key] : page)
        _pageOf[key] = _pages.size();
    _pages.push_back(std::move(page));
}

void TextureCache::loadPage(size_t page) {
    // Wider than most pictures and within what every GLES 2 phone takes.
    constexpr int kPageSize = 2048;
    std::vector<TexturePage::Picture> pictures;
    std::vector<std::string> keys;
    for (const auto& [file, key] : _pages[page]) {
        // When some textures of a page were removed, only those are loaded again, on a new page if
        // at least two fit.
        if (_textures.at(key))
            continue;
        Image image = take(key, file).image;
        // A failed file enters neither vector, so pictures, keys and placed keep matching indexes.
        if (image.empty())
            continue;
        pictures.push_back({key, std::move(image)});
        keys.push_back(key);
    }
    std::vector<Texture2D*> placed = TexturePage::pack(pictures, kPageSize, kPageSize);
    for (size_t i = 0; i < pictures.size(); ++i) {
        Texture2D* texture = placed[i];
        // pack empties only the images it placed, so the pixels of this one are still here to
        // move.
        if (!texture) {  // on its own, as addImage would have made it
            Image& image = pictures[i].image;
            texture = Texture2D::createWithPixels(std::move(image.pixels), image.width, image.height, true);
            if (!texture)
                continue;
            texture->setSourceFile(keys[i]);
        }
        _textures.insert(keys[i], texture);
    }
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    _textures.insert(key, texture);
}

Texture2D* TextureCache::getTextureForKey(const std::string& filename) const {
    if (Texture2D* t = _textures.at(filename))
        return t;
    return _textures.at(keyFor(filename));
}

void TextureCache::removeTextureForKey(const std::string& filename) {
    if (!_textures.erase(filename))
        _textures.erase(keyFor(filename));
}

size_t TextureCache::removeUnusedTextures() {
    std::vector<std::string> unused;
    // A count of 1 is the cache's own reference. The keys are gathered first because erasing while
    // iterating would disturb the loop.
    for (const auto& [key, texture] : _textures)
        if (texture->getReferenceCount() == 1)
            unused.push_back(key);
    for (const std::string& key : unused)
        _textures.erase(key);
    discardPrefetched();
    return unused.size();
}

void TextureCache::removeAllTextures() {
    _textures.clear();
    discardPrefetched();
}

}  // namespace eng
