#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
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
    // The worker touches nothing shared: a path in, pixels or an error out.
    _prefetched.emplace(full, std::async(std::launch::async, decodeFile, full));
}

void TextureCache::discardPrefetched() {
    _prefetched.clear();
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string key = keyFor(filename);
    if (Texture2D* cached = _textures.at(key))
        return cached;
    Decoded decoded;
    if (auto pending = _prefetched.find(key); pending != _prefetched.end()) {
        decoded = pending->second.get();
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
    _prefetched.clear();
    return unused.size();
}

void TextureCache::removeAllTextures() {
    _textures.clear();
    _prefetched.clear();
}

}  // namespace eng
