/*
 * Keeps an RGBA image in step between a CPU buffer and a GL texture. Most changes only mark the
 * image or the filter as dirty, and getName() settles both when a draw asks for the name;
 * updateRegion() can also write to the GPU at once. After a lost context, forgetGLObjects() drops
 * the name, collectRebuildJobs() reads the source file, decodeSource() turns it into pixels on a
 * worker and rebuildGLObjects() uploads them, in that order. A picture placed on a page gives up
 * its pixels and answers with the page's name.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Redraw.h"

#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

namespace eng {

Texture2D* Texture2D::createWithRGBA(const uint8_t* pixels, int width, int height, bool premultiplied) {
    return makeAutoreleased<Texture2D>(pixels, width, height, premultiplied);
}

Texture2D* Texture2D::createWithPixels(std::vector<uint8_t>&& pixels, int width, int height,
                                       bool premultiplied) {
    // The length must match exactly because upload() has GL read width * height * 4 bytes from
    // this buffer: 16x16 needs 1024.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        pixels.size() != size_t(width) * height * 4) {
        log("Texture2D::createWithPixels: bad size %dx%d for %zu bytes", width, height, pixels.size());
        return nullptr;
    }
    // Sets the fields directly, since initWithRGBA() would copy the buffer that is moved in here.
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
    // There are no pixels to restore it from, so the rebuild steps pass it by and its maker
    // supplies a new name.
    texture->_external = true;
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    // The name is 0 after forgetGLObjects(), so a name from a lost context is not deleted in a new
    // one, where it may belong to another texture.
    if (_name)
        glDeleteTextures(1, &_name);
    safeRelease(_page);
}

void Texture2D::placeOnPage(Texture2D* page, int x, int y) {
    // A texture that was its own page would make getName() call itself without end.
    if (page == this || !page)
        return;
    page->retain();
    safeRelease(_page);
    _page = page;
    // A picture 256 wide at x 512 on a page 1024 wide gets scale 0.25 and offset 0.5, so its u of
    // 1 becomes 0.75.
    _pageScaleU = float(_width) / float(page->_width);
    _pageScaleV = float(_height) / float(page->_height);
    _pageOffsetU = float(x) / float(page->_width);
    _pageOffsetV = float(y) / float(page->_height);
    _pixels.clear();
    _pixels.shrink_to_fit();
    // With the buffer gone there is nothing left to upload.
    _dirty = false;
    ++_contentVersion;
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
    ++_contentVersion;
    _width = width;
    _height = height;
    _sourceFile.clear();  // these pixels are the source now
    safeRelease(_page);   // and they are its own
    _pixels.resize(size_t(width) * height * 4);
    // Null gives a fully transparent image. The fill is needed because resize() keeps the old
    // bytes.
    if (pixels)
        std::memcpy(_pixels.data(), pixels, _pixels.size());
    else
        std::fill(_pixels.begin(), _pixels.end(), 0);
    _dirty = true;
}

bool Texture2D::updateRegion(int x, int y, int width, int height, const uint8_t* pixels) {
    if (!pixels || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > _width ||
        y + height > _height) {
        log("Texture2D::updateRegion: %dx%d at (%d, %d) is outside the %dx%d image", width, height, x, y,
            _width, _height);
        return false;
    }
    if (_pixels.empty()) {
        log("Texture2D::updateRegion: \"%s\" keeps no pixels to change", _sourceFile.c_str());
        return false;
    }
    ++_contentVersion;
    const size_t rowBytes = size_t(width) * 4;
    // The kept copy changes first, as a full upload or a rebuild sends that one. Its rows are as
    // long as the image is wide, while the rows given are packed to the rectangle.
    for (int row = 0; row < height; ++row)
        std::memcpy(&_pixels[(size_t(y + row) * _width + x) * 4], pixels + row * rowBytes, rowBytes);
    if (!_name || _dirty)
        return true;  // the whole image goes up at the next draw
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, _name);
    // Rows of 4-byte pixels are multiples of 4 at any width, so no padding is expected between
    // them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    return true;
}

// Makes no GL call, so a filter can be chosen before a context exists; getName() applies it.
void Texture2D::setFilter(Filter filter) {
    if (filter != _filter) {
        _filter = filter;
        ++_contentVersion;
        _filterDirty = true;
    }
}

void Texture2D::forgetGLObjects() {
    _lostName = _lostName || _name != 0;  // forgotten twice (closed, then rebuilt) is still lost
    // Dropped without a GL delete, as the name went with its context.
    _name = 0;
    // Kept pixels are enough for a full upload. Without them the flag must stay off, or getName()
    // would upload from an empty buffer.
    _dirty = !_pixels.empty();
    _filterDirty = true;
}

void Texture2D::collectRebuildJobs(std::vector<GLRebuildJob>& jobs) {
    // Only a texture that was on the GPU and has to come back from its file needs a job. Kept
    // pixels are uploaded as they are, and a placed picture returns with its page.
    if (!_lostName || _external || !_pixels.empty() || _sourceFile.empty() || _page)
        return;
    // The bytes are read here, on the GL thread (the asset source need not be thread-safe); only
    // the decoding runs on a worker.
    _sourceBytes = FileUtils::getInstance().getDataFromFile(_sourceFile);
    // The job holds a plain pointer to this texture, which therefore has to live until the job has
    // run.
    jobs.push_back({_sourceBytes.size(), [this] { decodeSource(); }});
}

void Texture2D::decodeSource() {
    std::string error;
    Image image = Image::decode(_sourceBytes, &error);
    _sourceBytes.clear();
    _sourceBytes.shrink_to_fit();
    // The size must stay the same, because users of the texture may have worked with the old one.
    // An empty image passes on the decoder's message instead.
    if (image.width != _width || image.height != _height) {
        _rebuildError = image.empty() ? error : "the file changed size";
        return;
    }
    image.premultiplyAlpha();
    _pixels = std::move(image.pixels);
}

bool Texture2D::rebuildGLObjects() {
    if (_external || !_lostName)
        return true;  // a wrapped texture comes back with its maker; an unused one at its first draw
    _lostName = false;
    bool ok = true;
    if (_pixels.empty()) {
        log("Texture2D: cannot make \"%s\" (%dx%d) again after a lost GL context: %s; it stays "
            "transparent",
            _sourceFile.c_str(), _width, _height,
            _rebuildError.empty() ? "no pixels kept" : _rebuildError.c_str());
        // Transparent pixels of the old size give the upload a full buffer to read, and the result
        // still reports the failure.
        _pixels.assign(size_t(_width) * _height * 4, 0);
        ok = false;
    }
    _rebuildError.clear();
    // At once rather than at the next draw: the texture was on the GPU before, so it is again.
    upload();
    return ok;
}

unsigned Texture2D::getName() {
    // A placed picture is drawn with the page's filter, not its own.
    if (_page)
        return _page->getName();
    // The upload comes first because it applies the filter too; the second test is for a filter
    // that changed alone.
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
    // Stays bound afterwards, unlike in updateRegion(), so a caller cannot count on its earlier
    // binding.
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
    // Non-power-of-two textures in GLES 2 need edge clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _filterDirty = true;
    applyFilter();
    // The GPU has its copy. A file can be read again after a lost context; other pixels stay.
    if (!_sourceFile.empty() || _dropsPixels) {
        _pixels.clear();
        _pixels.shrink_to_fit();
    }
}

// Needs a GL name, and binds the texture itself because getName() can come here without an upload.
// Both settings use plain modes, as there are no mipmaps to choose from.
void Texture2D::applyFilter() {
    _filterDirty = false;
    GLint f = _filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

}  // namespace eng
