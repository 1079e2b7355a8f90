#include "engine/render/TextureCache.h"

#include <exception>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/DecodeWorkers.h"
#include "engine/render/Image.h"

namespace eng {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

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
    for (auto& [path, pending] : _prefetched) {
        // Not started: no worker will. Started: its worker is still reading or decoding.
        if (pending.first->claimed.exchange(true))
            pending.second.wait();
    }
    _prefetched.clear();
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string key = keyFor(filename);
    if (Texture2D* cached = _textures.at(key))
        return cached;
    Decoded decoded;
    if (auto pending = _prefetched.find(key); pending != _prefetched.end()) {
        Prefetch& prefetch = *pending->second.first;
        decoded = prefetch.claimed.exchange(true) ? pending->second.second.get() : decodeFile(prefetch.path);
        _prefetched.erase(pending);
    } else {
        ++_decodedInPlace;
        decoded.image = Image::loadAsset(filename, &decoded.error);
        if (!decoded.image.empty())
            decoded.image.premultiplyAlpha();
    }
    Image& image = decoded.image;
    if (image.empty()) {
        log("TextureCache::addImage: cannot load \"%s\": %s", filename.c_str(), decoded.error.c_str());
        return nullptr;
    }
    Texture2D* texture =
        Texture2D::createWithPixels(std::move(image.pixels), image.width, image.height, true);
    if (texture) {
        texture->setSourceFile(key);
        _textures.insert(key, texture);
    }
    return texture;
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
