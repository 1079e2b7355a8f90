/*
 * Manages shared references to a Cairo image surface, with a null pointer as the empty state, and
 * reads its size or saves it as PNG.
 */
#include "tools/assetgen/Surface.h"

namespace assetgen {

Surface::Surface(int width, int height)
    : _s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

// Copies share their pixels: only the reference count goes up, so drawing through one copy shows
// in the others.
Surface::Surface(const Surface& o) : _s(o._s ? cairo_surface_reference(o._s) : nullptr) {}

Surface& Surface::operator=(const Surface& o) {
    if (this != &o) {
        if (_s)
            cairo_surface_destroy(_s);
        _s = o._s ? cairo_surface_reference(o._s) : nullptr;
    }
    return *this;
}

Surface& Surface::operator=(Surface&& o) noexcept {
    if (this != &o) {
        if (_s)
            cairo_surface_destroy(_s);
        _s = std::exchange(o._s, nullptr);
    }
    return *this;
}

Surface::~Surface() {
    if (_s)
        cairo_surface_destroy(_s);
}

int Surface::width() const {
    return _s ? cairo_image_surface_get_width(_s) : 0;
}
int Surface::height() const {
    return _s ? cairo_image_surface_get_height(_s) : 0;
}

bool Surface::writePng(const std::string& path) const {
    if (!_s)
        return false;
    // Completes pending drawing before the pixels are read.
    cairo_surface_flush(_s);
    return cairo_surface_write_to_png(_s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace assetgen
