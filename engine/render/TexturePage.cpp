/*
 * Packs decoded pictures into one page of pixels and fills the page again after its GL context is
 * lost. pack places the pictures on shelves, copies them in with copyIn and returns a texture for
 * each one placed. For a rebuild, collectRebuildJobs reads the files and queues their decoding;
 * rebuildGLObjects needs those jobs finished, as it copies their results to the same places. The
 * places, file bytes, images and errors share one index.
 */
#include "engine/render/TexturePage.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
// A row of pictures across the page: its top, its height and the width taken so far.
struct Shelf {
    int y = 0, height = 0, used = 0;
};
}  // namespace

std::vector<Texture2D*> TexturePage::pack(std::vector<Picture>& pictures, int width, int maxHeight) {
    std::vector<Texture2D*> placed(pictures.size(), nullptr);
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Tallest first means a later picture is never higher than an open shelf, so only the width
    // decides; equal heights keep their given order.
    std::stable_sort(order.begin(), order.end(), [&pictures](size_t a, size_t b) {
        return pictures[a].image.height > pictures[b].image.height;
    });
    std::vector<Place> places(pictures.size());
    std::vector<bool> fits(pictures.size(), false);
    std::vector<Shelf> shelves;
    int pageHeight = 0;
    size_t fitting = 0;
    for (size_t i : order) {
        const Image& image = pictures[i].image;
        // The border counts on both sides: a 100x50 picture takes 104x54, and on a page 2048 wide
        // nothing wider than 2044 fits.
        const int w = image.width + 2 * kBorder, h = image.height + 2 * kBorder;
        if (image.empty() || w > width || h > maxHeight)
            continue;
        auto shelf = std::find_if(shelves.begin(), shelves.end(),
                                  [&](const Shelf& s) { return s.used + w <= width && h <= s.height; });
        if (shelf == shelves.end()) {
            // Goes on instead of stopping, since a lower picture may still fit: with 48 rows left,
            // h 60 is skipped but h 40 gets a shelf.
            if (pageHeight + h > maxHeight)
                continue;
            shelves.push_back({pageHeight, h, 0});
            pageHeight += h;
            // push_back may move the shelves, so the iterator is taken afresh.
            shelf = shelves.end() - 1;
        }
        // The place is the picture's own corner, inside its border: the first lands at 2,2 and,
        // after a w of 104, the next on that shelf at x 106.
        places[i] = {pictures[i].path, shelf->used + kBorder, shelf->y + kBorder, image.width, image.height};
        shelf->used += w;
        fits[i] = true;
        ++fitting;
    }
    // Returns before any pixels are given up, so the caller can still make separate textures from
    // them.
    if (fitting < 2)
        return placed;
    auto* page = new TexturePage();
    page->_width = width;
    page->_height = pageHeight;
    page->_premultiplied = true;
    page->_pixels.assign(size_t(width) * pageHeight * 4, 0);
    page->_dirty = true;
    page->_dropsPixels = true;
    page->autorelease();
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!fits[i])
            continue;
        Image& image = pictures[i].image;
        page->copyIn(image, places[i].x, places[i].y);
        page->_places.push_back(places[i]);
        auto* picture = new Texture2D();
        picture->_width = image.width;
        picture->_height = image.height;
        picture->autorelease();
        image = Image();
        picture->setSourceFile(places[i].path);
        picture->placeOnPage(page, places[i].x, places[i].y);
        placed[i] = picture;
    }
    return placed;
}

void TexturePage::copyIn(const Image& image, int x, int y) {
    // Each row with its edge pixels repeated kBorder times either side, then the first and
    // last rows repeated above and below.
    const size_t rowBytes = size_t(image.width) * 4;
    auto rowAt = [this](int row) { return &_pixels[(size_t(row) * _width) * 4]; };
    for (int row = 0; row < image.height; ++row) {
        uint8_t* out = rowAt(y + row) + size_t(x) * 4;
        const uint8_t* in = image.pixel(0, row);
        std::memcpy(out, in, rowBytes);
        for (int b = 1; b <= kBorder; ++b) {
            std::memcpy(out - size_t(b) * 4, in, 4);
            std::memcpy(out + rowBytes + size_t(b - 1) * 4, in + rowBytes - 4, 4);
        }
    }
    // The spans include the side borders written above, so copying them also fills the corners; a
    // picture 10 wide gives 40 + 16 = 56 bytes.
    const size_t spanBytes = rowBytes + 2 * kBorder * 4;
    const size_t left = size_t(x - kBorder) * 4;
    for (int b = 1; b <= kBorder; ++b) {
        std::memcpy(rowAt(y - b) + left, rowAt(y) + left, spanBytes);
        std::memcpy(rowAt(y + image.height - 1 + b) + left, rowAt(y + image.height - 1) + left, spanBytes);
    }
}

void TexturePage::collectRebuildJobs(std::vector<GLRebuildJob>& jobs) {
    if (!_lostName || !_pixels.empty())
        return;
    // Read here, on the GL thread; each file is decoded on a worker of its own, and the page is
    // put together again on the GL thread.
    _fileBytes.assign(_places.size(), {});
    _decoded.assign(_places.size(), Image());
    _errors.assign(_places.size(), std::string());
    for (size_t i = 0; i < _places.size(); ++i) {
        _fileBytes[i] = FileUtils::getInstance().getDataFromFile(_places[i].path);
        jobs.push_back({_fileBytes[i].size(), [this, i] {
                            _decoded[i] = Image::decode(_fileBytes[i], &_errors[i]);
                            _fileBytes[i] = {};
                            _decoded[i].premultiplyAlpha();
                        }});
    }
}

bool TexturePage::rebuildGLObjects() {
    bool ok = true;
    if (_lostName && _pixels.empty() && !_decoded.empty()) {
        _pixels.assign(size_t(_width) * _height * 4, 0);
        for (size_t i = 0; i < _places.size(); ++i) {
            const Place& place = _places[i];
            const Image& image = _decoded[i];
            // Another size would spill over a neighbour or fall short of the area its texture
            // shows, so only an exact match is copied.
            if (image.width == place.width && image.height == place.height) {
                copyIn(image, place.x, place.y);
                continue;
            }
            log("TexturePage: cannot make \"%s\" (%dx%d) again after a lost GL context: %s; it stays "
                "transparent",
                place.path.c_str(), place.width, place.height,
                image.empty() ? _errors[i].c_str() : "the file changed size");
            ok = false;
        }
        _decoded.clear();
        _errors.clear();
        _fileBytes.clear();
    }
    // The base rebuild comes first in the &&, so it runs even when a picture failed.
    return Texture2D::rebuildGLObjects() && ok;
}

}  // namespace eng
