#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

class Texture2D;

// Shared pages for the pixels of text labels, so that labels batch with each other: each label
// keeps a slot (its rasterised image with a transparent border) on a page of 1024 x 1024.
// A slot is written on the CPU copy of its page and sent with a sub-upload of its rectangle at
// the next draw. A page's texture keeps its pixels like any texture made in code, so it comes
// back whole after the GL context is lost. Slots are reserved a little larger than the image (widths in steps
// of 16 pixels, shelves of similar height), so a score that grows by a digit usually stays where it is. Frame
// thread only.
class TextAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr size_t kMaxPages = 4;

    struct Slot {
        int page = -1;
        int x = 0, y = 0;  // the reserved rectangle on the page, pixels from the top-left
        int width = 0, height = 0;
        bool valid() const { return page >= 0; }
    };

    static TextAtlas& getInstance();

    // Writes `image` (premultiplied RGBA) into `slot`, in place when it still fits, else into a
    // new slot (the old one is freed). False, with the slot freed, when no page has room: the
    // caller draws from a texture of its own.
    bool store(Slot& slot, const Image& image);
    void release(Slot& slot);

    // The page's texture with every written slot uploaded; needs the GL context. Null when the
    // page does not exist.
    Texture2D* pageTexture(int page);
    // Texture coordinates of the image stored in `slot` (inside its border).
    void imageCoordinates(const Slot& slot, int imageWidth, int imageHeight, float& u0, float& v0, float& u1,
                          float& v1) const;

    size_t pageCount() const { return _pages.size(); }
    // Sub-uploads done so far (for tests and benchmarks).
    size_t subUploads() const { return _subUploads; }
    // The CPU copy of a page (rows top to bottom), for tests.
    const std::vector<uint8_t>& pagePixels(int page) const;

private:
    TextAtlas() = default;

    struct Span {
        int x, width;
    };
    struct Shelf {
        int y = 0, height = 0;
        int used = 0;            // width taken from the left
        std::vector<Span> free;  // spans given back
    };
    struct Region {
        int x, y, width, height;
    };
    struct Page {
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int shelvesBottom = 0;
        Texture2D* texture = nullptr;  // retained
        std::vector<Region> pending;
    };

    bool allocate(int width, int height, Slot& slot);
    bool allocateOn(Page& page, int index, int width, int height, Slot& slot);
    void write(const Slot& slot, const Image& image);

    std::vector<Page> _pages;
    std::vector<uint8_t> _scratch;
    size_t _subUploads = 0;
};

}  // namespace eng
