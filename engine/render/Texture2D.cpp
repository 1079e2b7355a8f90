#include "engine/render/Texture2D.h"

#include "engine/base/Redraw.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/TextureCache.h"

namespace eng {

Texture2D* Texture2D::createWithRGBA(const uint8_t* pixels, int width, int height, bool premultiplied) {
    return makeAutoreleased<Texture2D>(pixels, width, height, premultiplied);
}

Texture2D* Texture2D::createWithPixels(std::vector<uint8_t>&& pixels, int width, int height,
                                       bool premultiplied) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        pixels.size() != size_t(width) * height * 4) {
        log("Texture2D::createWithPixels: bad size %dx%d for %zu bytes", width, height, pixels.size());
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->_width = width;
    texture->_height = height;
    texture->_premultiplied = premultiplied;
    texture->_pixels = std::move(pixels);
    texture->_dirty = true;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithFile(const std::string& filename) {
    return TextureCache::getInstance().addImage(filename);
}

Texture2D* Texture2D::createWithGLTexture(unsigned name, int width, int height, bool premultiplied) {
    auto* texture = new Texture2D();
    texture->_name = name;
    texture->_width = width;
    texture->_height = height;
    texture->_premultiplied = premultiplied;
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    if (_name)
        glDeleteTextures(1, &_name);
}

bool Texture2D::initWithRGBA(const uint8_t* pixels, int width, int height, bool premultiplied) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log("Texture2D::initWithRGBA: bad size %dx%d", width, height);
        return false;
    }
    _premultiplied = premultiplied;
    updateWithRGBA(pixels, width, height);
    return true;
}

void Texture2D::updateWithRGBA(const uint8_t* pixels, int width, int height) {
    Redraw::request();
    _width = width;
    _height = height;
    _pixels.resize(size_t(width) * height * 4);
    if (pixels)
        std::memcpy(_pixels.data(), pixels, _pixels.size());
    else
        std::fill(_pixels.begin(), _pixels.end(), 0);
    _dirty = true;
}

void Texture2D::setFilter(Filter filter) {
    if (filter != _filter) {
        _filter = filter;
        _filterDirty = true;
    }
}

void Texture2D::forgetGLObjects() {
    _name = 0;
    _dirty = !_pixels.empty();
    _filterDirty = true;
}

unsigned Texture2D::getName() {
    if (_dirty)
        upload();
    if (_filterDirty && _name)
        applyFilter();
    return _name;
}

void Texture2D::upload() {
    _dirty = false;
    if (!_name)
        glGenTextures(1, &_name);
    if (!_name)
        return;
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
    // Non-power-of-two textures in GLES 2 need edge clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _filterDirty = true;
    applyFilter();
    // The GPU has its copy; the pixels stay only if the context may be lost and rebuilt.
    _pixels.clear();
    _pixels.shrink_to_fit();
}

void Texture2D::applyFilter() {
    _filterDirty = false;
    GLint f = _filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

}  // namespace eng
