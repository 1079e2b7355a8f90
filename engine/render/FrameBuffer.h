#pragma once

#include "engine/render/Image.h"

namespace eng {

class Texture2D;

// An off-screen colour + stencil target backed by a texture. Needs a current GL context.
class FrameBuffer {
public:
    FrameBuffer() = default;
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // False (with a log line) when the GL objects cannot be made.
    bool create(int width, int height);
    void destroy();

    unsigned framebuffer() const { return _framebuffer; }
    // The colour texture (premultiplied), rows bottom to top as GL draws them.
    Texture2D* texture() const { return _texture; }
    int width() const { return _width; }
    int height() const { return _height; }
    // The pixels, rows top to bottom.
    Image read() const;

private:
    unsigned _framebuffer = 0;
    unsigned _stencil = 0;
    Texture2D* _texture = nullptr;
    int _width = 0;
    int _height = 0;
};

// Reads a rectangle of the bound framebuffer (bottom-left origin) into an image, rows top to
// bottom. The pixels are what GL blended: premultiplied.
Image readFramebufferPixels(int x, int y, int width, int height);

}  // namespace eng
