#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/GLObjects.h"
#include "engine/render/Image.h"

namespace eng {

class Texture2D;

// An off-screen colour + stencil target backed by a texture. Needs a current GL context.
//
// After a lost GL context the target is made again at its size, around the same texture object
// (sprites showing it keep working). Its pixels come back only if they were saved while the old
// context lived (GLObjects::saveContents, the platform's pause); otherwise it comes back
// transparent and its owner draws it again. A saved copy is dropped by the rebuild that puts it
// back, or when the target is drawn into again (discardSavedContents).
class FrameBuffer : public GLObject {
public:
    FrameBuffer() = default;
    ~FrameBuffer() override;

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

    bool hasSavedContents() const { return !_saved.empty(); }
    void discardSavedContents();

private:
    void saveGLContents() override;
    void forgetGLObjects() override;
    bool rebuildGLObjects() override;
    // Makes the GL objects of a width x height target, its texture filled from `pixels` (rows
    // bottom to top) or cleared to transparent.
    bool makeGLObjects(int width, int height, const uint8_t* pixels);

    unsigned _framebuffer = 0;
    unsigned _stencil = 0;
    Texture2D* _texture = nullptr;
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _saved;  // rows bottom to top, as glReadPixels gives them
};

// Reads a rectangle of the bound framebuffer (bottom-left origin) into an image, rows top to
// bottom. The pixels are what GL blended: premultiplied.
Image readFramebufferPixels(int x, int y, int width, int height);

}  // namespace eng
