#pragma once

#include <cairo.h>

#include <string>
#include <utility>

namespace assetgen {

// An ARGB32 (premultiplied) Cairo image surface that owns its reference.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height);
    explicit Surface(cairo_surface_t* adopted) : _s(adopted) {}
    Surface(const Surface& o);
    Surface& operator=(const Surface& o);
    Surface(Surface&& o) noexcept : _s(std::exchange(o._s, nullptr)) {}
    Surface& operator=(Surface&& o) noexcept;
    ~Surface();

    cairo_surface_t* get() const { return _s; }
    int width() const;
    int height() const;
    bool empty() const { return _s == nullptr || width() <= 0 || height() <= 0; }

    bool writePng(const std::string& path) const;

private:
    cairo_surface_t* _s = nullptr;
};

// A drawing context on a surface, released at the end of the scope.
class Pen {
public:
    explicit Pen(const Surface& s) : _cr(cairo_create(s.get())) {}
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    ~Pen() { cairo_destroy(_cr); }
    operator cairo_t*() const { return _cr; }

private:
    cairo_t* _cr;
};

}  // namespace assetgen
