/*
 * Packs label images onto shelves of fixed-size pages and keeps the textures of those pages
 * current. store() reuses a slot or has allocate() find one, then write() changes the CPU copy and
 * queues the rectangle. pageTexture() sends what is queued, so a label has to be stored before its
 * page's texture is fetched for the draw. Freed spans return to their shelf for reuse, while
 * shelves and pages stay once made.
 */
#include "engine/render/TextAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Redraw.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

constexpr int kBorder = 1;       // transparent pixels around each image: no bleeding when filtered
constexpr int kWidthStep = 16;   // slot widths are reserved in these steps
constexpr int kHeightSlack = 8;  // a shelf takes images up to this much lower than itself

// For positive numbers: 50 in steps of 16 gives 64, and 64 stays 64.
int roundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

}  // namespace

TextAtlas& TextAtlas::getInstance() {
    static TextAtlas* atlas = new TextAtlas();  // never destroyed: labels may outlive statics
    return *atlas;
}

bool TextAtlas::store(Slot& slot, const Image& image) {
    // The border counts on both sides, so the largest image that fits a page is 1022 pixels wide
    // or high.
    const int width = image.width + 2 * kBorder, height = image.height + 2 * kBorder;
    if (image.empty() || width > kPageSize || height > kPageSize) {
        release(slot);
        return false;
    }
    // A slot that is large enough is kept however small the new image is; write() clears the rest
    // of it.
    if (!slot.valid() || slot.width < width || slot.height < height) {
        release(slot);
        if (!allocate(width, height, slot))
            return false;
    }
    write(slot, image);
    return true;
}

void TextAtlas::release(Slot& slot) {
    if (!slot.valid())
        return;
    if (size_t(slot.page) < _pages.size()) {
        for (Shelf& shelf : _pages[size_t(slot.page)].shelves) {
            // Each shelf on a page has its own y, so y alone finds the one this slot was cut from.
            if (shelf.y == slot.y) {
                shelf.free.push_back({slot.x, slot.width});
                break;
            }
        }
    }
    // An invalid slot makes a second release do nothing, so the same span is not given back twice.
    slot = Slot();
}

bool TextAtlas::allocate(int width, int height, Slot& slot) {
    const int reserved = std::min(kPageSize, roundUp(width, kWidthStep));
    for (size_t i = 0; i < _pages.size(); ++i) {
        if (allocateOn(_pages[i], int(i), reserved, height, slot))
            return true;
    }
    if (_pages.size() >= kMaxPages)
        return false;
    // Added only after the existing pages had no room. Any size that passed the check in store()
    // fits on an empty page.
    Page page;
    page.pixels.assign(size_t(kPageSize) * kPageSize * 4, 0);
    _pages.push_back(std::move(page));
    return allocateOn(_pages.back(), int(_pages.size() - 1), reserved, height, slot);
}

bool TextAtlas::allocateOn(Page& page, int index, int width, int height, Slot& slot) {
    auto take = [&](Shelf& shelf, int x) {
        // The slot gets the shelf's full height rather than the requested one, so a later image
        // may grow into it and write() clears all of it.
        slot = Slot{index, x, shelf.y, width, shelf.height};
        return true;
    };
    for (Shelf& shelf : page.shelves) {
        // A height of 20 accepts shelves from 20 to 28; higher ones are left for higher images.
        if (shelf.height < height || shelf.height > height + kHeightSlack)
            continue;
        for (size_t s = 0; s < shelf.free.size(); ++s) {
            Span& span = shelf.free[s];
            if (span.width < width)
                continue;
            // Cut from the left end of the span. The position is copied first because the span
            // moves on, and the erase ends the life of the reference.
            const int x = span.x;
            span.x += width;
            span.width -= width;
            if (span.width == 0)
                shelf.free.erase(shelf.free.begin() + long(s));
            return take(shelf, x);
        }
        if (kPageSize - shelf.used >= width) {
            const int x = shelf.used;
            shelf.used += width;
            return take(shelf, x);
        }
    }
    // Up to 4 spare rows: a request for 20 makes a shelf of 24, which then takes heights from 16
    // to 24.
    const int shelfHeight = std::min(kPageSize, height + kHeightSlack / 2);
    if (page.shelvesBottom + shelfHeight > kPageSize)
        return false;
    page.shelves.push_back(Shelf{page.shelvesBottom, shelfHeight, width, {}});
    page.shelvesBottom += shelfHeight;
    slot = Slot{index, 0, page.shelves.back().y, width, shelfHeight};
    return true;
}

void TextAtlas::write(const Slot& slot, const Image& image) {
    Page& page = _pages[size_t(slot.page)];
    const size_t stride = size_t(kPageSize) * 4;
    // The whole reserved rectangle: what an earlier, larger image left there goes.
    for (int row = 0; row < slot.height; ++row)
        std::memset(&page.pixels[size_t(slot.y + row) * stride + size_t(slot.x) * 4], 0,
                    size_t(slot.width) * 4);
    for (int row = 0; row < image.height; ++row)
        std::memcpy(&page.pixels[size_t(slot.y + kBorder + row) * stride + size_t(slot.x + kBorder) * 4],
                    image.pixel(0, row), size_t(image.width) * 4);
    // Queues the whole slot and not just the image, so that leftovers of an earlier image
    // disappear from the GPU as well.
    page.pending.push_back({slot.x, slot.y, slot.width, slot.height});
    Redraw::request();
}

// Needs the size of the stored image, since the slot may be larger. An image 50 wide in a slot at
// x 64 lies from 65 to 115, so u runs from 65/1024 to 115/1024.
void TextAtlas::imageCoordinates(const Slot& slot, int imageWidth, int imageHeight, float& u0, float& v0,
                                 float& u1, float& v1) const {
    const float size = float(kPageSize);
    u0 = float(slot.x + kBorder) / size;
    v0 = float(slot.y + kBorder) / size;
    u1 = float(slot.x + kBorder + imageWidth) / size;
    v1 = float(slot.y + kBorder + imageHeight) / size;
}

Texture2D* TextAtlas::pageTexture(int index) {
    if (index < 0 || size_t(index) >= _pages.size())
        return nullptr;
    Page& page = _pages[size_t(index)];
    if (!page.texture) {
        // The whole page from its CPU copy at its first use.
        page.texture = Texture2D::createWithRGBA(page.pixels.data(), kPageSize, kPageSize, true);
        page.texture->retain();
        // The queued rectangles are part of the page just copied, so sending them again would be
        // wasted.
        page.pending.clear();
        return page.texture;
    }
    // getName() also uploads a texture whose whole image is still due, for instance after a lost
    // context. Without a GL name the rectangles stay queued for a later call.
    if (page.pending.empty() || !page.texture->getName())
        return page.texture;
    const size_t stride = size_t(kPageSize) * 4;
    for (const Region& r : page.pending) {
        // GLES 2 has no row length for uploads: the rectangle is copied together first. The
        // texture's own copy changes too, so a lost context brings back these pixels.
        _scratch.resize(size_t(r.width) * size_t(r.height) * 4);
        for (int row = 0; row < r.height; ++row)
            std::memcpy(&_scratch[size_t(row) * size_t(r.width) * 4],
                        &page.pixels[size_t(r.y + row) * stride + size_t(r.x) * 4], size_t(r.width) * 4);
        page.texture->updateRegion(r.x, r.y, r.width, r.height, _scratch.data());
        ++_subUploads;
    }
    page.pending.clear();
    return page.texture;
}

const std::vector<uint8_t>& TextAtlas::pagePixels(int page) const {
    static const std::vector<uint8_t> none;
    return page >= 0 && size_t(page) < _pages.size() ? _pages[size_t(page)].pixels : none;
}

}  // namespace eng
