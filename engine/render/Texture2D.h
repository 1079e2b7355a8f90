#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/GLObjects.h"

namespace eng {

// An RGBA8 image on the GPU. Pixels are kept on the CPU until the first draw uploads them, so
// textures can be made before a GL context exists (and in tests that never draw).
//
// A lost GL context (see GLObjects) costs nothing but time: a texture decoded from a file drops
// its pixels once uploaded and decodes the file again; any other texture (labels, pixels made
// in code) keeps its pixels on the CPU for that. Change a texture only through this class, so
// that the kept copy stays what the GPU shows.
//
// Alpha convention: a texture is either premultiplied (colour already multiplied by alpha; every
// image decoded from a file is premultiplied at load) or straight. Draw premultiplied textures
// with BlendFunc::ALPHA_PREMULTIPLIED and premultiplied vertex colours (Renderer::quadColor).
class Texture2D : public Ref, public GLObject {
public:
    enum class Filter { Linear, Nearest };

    // Copies width * height * 4 bytes, rows top to bottom. Null for a bad size.
    static Texture2D* createWithRGBA(const uint8_t* pixels, int width, int height, bool premultiplied);
    // Takes the buffer as it is (width * height * 4 bytes, rows top to bottom), no copy. Null for a
    // bad size or a buffer of another length.
    static Texture2D* createWithPixels(std::vector<uint8_t>&& pixels, int width, int height,
                                       bool premultiplied);
    // Decodes a PNG or JPEG through the texture cache (shared, cached by full path).
    static Texture2D* createWithFile(const std::string& filename);
    ~Texture2D() override;

    bool initWithRGBA(const uint8_t* pixels, int width, int height, bool premultiplied);
    bool init(const uint8_t* pixels, int width, int height, bool premultiplied) {
        return initWithRGBA(pixels, width, height, premultiplied);
    }

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // Width and height in design units (one pixel is one unit).
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    bool hasPremultipliedAlpha() const { return _premultiplied; }

    void setFilter(Filter filter);
    Filter getFilter() const { return _filter; }
    // Replaces the whole image (same size or not); uploaded at the next draw.
    void updateWithRGBA(const uint8_t* pixels, int width, int height);
    // Replaces a rectangle (pixels from the top-left; `pixels` rows top to bottom, width * height
    // * 4 bytes) of a texture that keeps its pixels: the kept copy, and the GPU's by a
    // sub-upload when the texture is there already (needs the GL context then; the texture
    // binding is left as it was). False, with a log line, for a rectangle outside the image or a
    // texture decoded from a file (its file is what a lost context reads again).
    bool updateRegion(int x, int y, int width, int height, const uint8_t* pixels);

    // Counts changes of what the texture shows (pixels, filter, the GL texture it wraps): equal
    // versions of one texture draw the same pixels.
    uint32_t getContentVersion() const { return _contentVersion; }
    // Something drew into the GL texture this wraps (a render target).
    void markContentChanged() { ++_contentVersion; }

    // The GL texture, uploading first when needed; needs a current GL context. 0 on failure.
    unsigned getName();
    // Wraps an existing GL texture (render targets); the texture owns and deletes it. Its maker
    // makes it again after a lost context (adoptGLTexture).
    static Texture2D* createWithGLTexture(unsigned name, int width, int height, bool premultiplied);
    void adoptGLTexture(unsigned name) {
        _name = name;
        ++_contentVersion;
    }

    // The file the pixels were decoded from (premultiplied), read again after a lost context;
    // the pixels are then not kept once uploaded. Empty: the pixels are the source.
    void setSourceFile(const std::string& path) { _sourceFile = path; }
    const std::string& getSourceFile() const { return _sourceFile; }
    // Whether the pixels are on the CPU now (before the first upload, or kept).
    bool hasPixels() const { return !_pixels.empty(); }

    // A picture kept on a shared page (TexturePage) has no GL texture of its own: the renderer
    // draws it from the page, with its texture coordinates moved to its place there.
    Texture2D* getPage() const { return _page; }
    // Texture coordinates of this picture as the page's: u * scale + offset.
    float pageScaleU() const { return _pageScaleU; }
    float pageScaleV() const { return _pageScaleV; }
    float pageOffsetU() const { return _pageOffsetU; }
    float pageOffsetV() const { return _pageOffsetV; }
    // Shows the rectangle of `page` at (x, y) (pixels from its top-left) of this picture's size;
    // its own pixels go.
    void placeOnPage(Texture2D* page, int x, int y);

    Texture2D() = default;

private:
    void forgetGLObjects() override;
    void collectRebuildJobs(std::vector<GLRebuildJob>& jobs) override;
    bool rebuildGLObjects() override;
    bool isTexture() const override { return true; }
    friend class TexturePage;
    // On a worker: the file's bytes read for a rebuild become the pixels.
    void decodeSource();

    void upload();
    void applyFilter();

    int _width = 0;
    int _height = 0;
    bool _premultiplied = true;
    Filter _filter = Filter::Linear;
    unsigned _name = 0;
    bool _dirty = false;
    uint32_t _contentVersion = 0;
    bool _filterDirty = true;
    bool _external = false;  // wraps a GL texture made elsewhere
    bool _lostName = false;  // had a GL name in the context that was lost
    std::vector<uint8_t> _pixels;
    std::string _sourceFile;
    // A rebuild's decoded file (or the reason it failed), filled by a worker.
    std::vector<uint8_t> _sourceBytes;
    std::string _rebuildError;
    bool _dropsPixels = false;   // once uploaded, as a file's texture does (a page of files)
    Texture2D* _page = nullptr;  // retained
    float _pageScaleU = 1, _pageScaleV = 1, _pageOffsetU = 0, _pageOffsetV = 0;
};

}  // namespace eng
