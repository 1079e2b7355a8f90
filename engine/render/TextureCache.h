#pragma once

#include <string>

#include "engine/base/RefMap.h"
#include "engine/render/Texture2D.h"

namespace eng {

// Textures decoded from asset files, shared by full path.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of an asset file (PNG or JPEG, premultiplied at load); null with one log line
    // per name when it is missing or cannot be decoded.
    Texture2D* addImage(const std::string& filename);
    // Under `key` (an asset name or any tag); replaces what was there.
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& filename) const;
    void removeTextureForKey(const std::string& filename);
    void removeAllTextures();
    // Every cached texture forgets its GL object (the GL context was destroyed).
    void forgetGLObjects();
    size_t size() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& filename) const;

    Map<std::string, Texture2D*> _textures;
};

}  // namespace eng
