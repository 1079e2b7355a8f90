/*
 * Draws nodes into a frame buffer and shows the result through a child sprite. begin() picks a
 * renderer and leaves it in _active: the running frame's own, given a pushed target, or a private
 * one bound by hand. end() undoes whichever was chosen, so the two calls must pair up with the
 * drawing in between. render() wraps that sequence for one node, while newImage() and saveToFile()
 * read the finished pixels back.
 */
#include "engine/nodes/RenderTexture.h"

#include "engine/base/Redraw.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace eng {

RenderTexture::RenderTexture() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    return makeAutoreleased<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
    _target = std::make_unique<FrameBuffer>();
    if (!_target->create(width, height)) {
        log("RenderTexture::init: no %dx%d target (is there a GL context?)", width, height);
        return false;
    }
    setContentSize(Size(float(width), float(height)));
    _sprite = Sprite::createWithTexture(_target->texture());
    if (!_sprite)
        return false;
    // GL fills the texture bottom row first.
    _sprite->setFlippedY(true);
    // A sprite's anchor is its middle, so half the size on both axes makes it cover this node
    // exactly.
    _sprite->setPosition(float(width) / 2, float(height) / 2);
    addChild(_sprite);
    return true;
}

void RenderTexture::begin() {
    const Size size(float(_target->width()), float(_target->height()));
    // Drawn into again: a copy saved for a lost context is out of date.
    _target->discardSavedContents();
    // Inside a frame the current renderer is borrowed, and the pushed target is popped again in
    // end().
    if (Renderer* current = Renderer::current()) {
        _active = current;
        _usingOwn = false;
        current->pushTarget(_target->framebuffer(), size, size);
        return;
    }
    if (!_ownRenderer)
        _ownRenderer = std::make_unique<Renderer>();
    // Kept so that end() can put back whatever framebuffer the caller had bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _target->framebuffer());
    _active = _ownRenderer.get();
    _usingOwn = true;
    // Keeps what was drawn before; beginWithClear clears.
    _ownRenderer->beginFrame(Rect(0, 0, size.width, size.height), size, Color4B(0, 0, 0, 0), false);
}

void RenderTexture::beginWithClear(const Color4B& color) {
    begin();
    // glClear obeys both the scissor box and the stencil mask, so a leftover scissor would clear
    // just part of the picture. This has to follow begin(), because the clear acts on the bound
    // framebuffer.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderTexture::end() {
    Redraw::request();
    if (_target && _target->texture())
        _target->texture()->markContentChanged();  // whatever shows it draws again
    // Without a matching begin() there is no target to undo, so the call stops after asking for a
    // redraw.
    if (!_active)
        return;
    if (_usingOwn) {
        _ownRenderer->endFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(_previousFramebuffer));
    } else {
        _active->popTarget();
    }
    _active = nullptr;
}

Renderer& RenderTexture::renderer() {
    // Starts a pass on demand, without clearing; the caller still has to call end().
    if (!_active)
        begin();
    return *_active;
}

void RenderTexture::render(Node& node, const Color4B& clear) {
    beginWithClear(clear);
    node.visit(*_active, AffineTransform::IDENTITY, 0);
    end();
}

Image RenderTexture::newImage() const {
    // The pixels read back have colour multiplied by alpha; dividing it out gives the straight
    // alpha that saveToFile() writes.
    Image image = _target->read();
    image.unpremultiplyAlpha();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) const {
    return newImage().savePNG(path);
}

}  // namespace eng
