#include "engine/render/TextureCache.h"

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

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string key = keyFor(filename);
    if (Texture2D* cached = _textures.at(key))
        return cached;
    std::string error;
    Image image = Image::loadAsset(filename, &error);
    if (image.empty()) {
        log("TextureCache::addImage: cannot load \"%s\": %s", filename.c_str(), error.c_str());
        return nullptr;
    }
    image.premultiplyAlpha();
    Texture2D* texture = Texture2D::createWithRGBA(image.pixels.data(), image.width, image.height, true);
    if (texture)
        _textures.insert(key, texture);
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

void TextureCache::removeAllTextures() {
    _textures.clear();
}

void TextureCache::forgetGLObjects() {
    for (const auto& key : _textures.keys())
        _textures.at(key)->forgetGLObjects();
}

}  // namespace eng
