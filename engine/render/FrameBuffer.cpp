/*
 * Draws into a texture through a framebuffer object with a stencil renderbuffer beside it, and
 * reads the pixels back. Both create() and the rebuild after a lost context go through
 * makeGLObjects(), which tells them apart by whether a texture object already exists. Around a
 * context loss the order is saveGLContents() while the old context is current, then
 * forgetGLObjects(), then rebuildGLObjects() in the new one. Each method that binds the
 * framebuffer puts the caller's binding back.
 */
#include "engine/render/FrameBuffer.h"

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Texture2D.h"

namespace eng {

FrameBuffer::~FrameBuffer() {
    destroy();
}

bool FrameBuffer::create(int width, int height) {
    // Clears _texture too, so makeGLObjects() builds a texture object with the new size; the
    // adopting path passes on only a GL name, no size.
    destroy();
    if (width <= 0 || height <= 0)
        return false;
    if (!makeGLObjects(width, height, nullptr)) {
        // A failed makeGLObjects() leaves its names and size set, so they are freed here.
        destroy();
        return false;
    }
    return true;
}

bool FrameBuffer::makeGLObjects(int width, int height, const uint8_t* pixels) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (_texture) {
        _texture->adoptGLTexture(name);
    } else {
        _texture = Texture2D::createWithGLTexture(name, width, height, true);
        // Balanced by the safeRelease() in destroy().
        _texture->retain();
    }
    glGenRenderbuffers(1, &_stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, _stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _stencil);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE && !pixels) {
        // A new texture's contents are undefined in GLES: start from transparent.
        glDisable(GL_SCISSOR_TEST);
        // glClear obeys the scissor test and the stencil mask, so both are opened up first to
        // reach every pixel and all eight stencil bits.
        glClearColor(0, 0, 0, 0);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    _width = width;
    _height = height;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("FrameBuffer::create: incomplete framebuffer 0x%x for %dx%d", status, width, height);
        return false;
    }
    return true;
}

void FrameBuffer::destroy() {
    if (_framebuffer)
        glDeleteFramebuffers(1, &_framebuffer);
    if (_stencil)
        glDeleteRenderbuffers(1, &_stencil);
    // Zeroed names make a second destroy() harmless, as when the destructor follows a failed
    // create().
    _framebuffer = _stencil = 0;
    safeRelease(_texture);
    _width = _height = 0;
    _saved.clear();
}

void FrameBuffer::discardSavedContents() {
    _saved.clear();
    // clear() alone keeps the capacity, and the copy takes four bytes a pixel: 1 MiB for 512x512.
    _saved.shrink_to_fit();
}

void FrameBuffer::saveGLContents() {
    if (!_framebuffer)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    _saved.resize(size_t(_width) * _height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, _saved.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

void FrameBuffer::forgetGLObjects() {
    // The names died with their context. They are dropped without glDelete calls, which could hit
    // unrelated objects of the new context.
    _framebuffer = _stencil = 0;
    if (_texture)
        _texture->adoptGLTexture(0);
}

bool FrameBuffer::rebuildGLObjects() {
    // A target never created has nothing to rebuild, which counts as success.
    if (!_texture || _width <= 0 || _height <= 0)
        return true;
    // With no saved copy the size is 0, which never matches a positive width and height, so the
    // target is cleared instead.
    const bool restored = _saved.size() == size_t(_width) * _height * 4;
    const bool ok = makeGLObjects(_width, _height, restored ? _saved.data() : nullptr);
    discardSavedContents();
    if (!ok)
        log("FrameBuffer: cannot make the %dx%d target again after a lost GL context", _width, _height);
    return ok;
}

Image FrameBuffer::read() const {
    if (!_framebuffer)
        return {};
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    Image image = readFramebufferPixels(0, 0, _width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return image;
}

Image readFramebufferPixels(int x, int y, int width, int height) {
    Image image;
    if (width <= 0 || height <= 0)
        return image;
    image.width = width;
    image.height = height;
    image.premultiplied = true;
    image.pixels.resize(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // glReadPixels gives the bottom row first.
    image.flipVertically();
    return image;
}

}  // namespace eng
