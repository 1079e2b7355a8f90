#pragma once

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/nodes/Node.h"
#include "engine/render/Image.h"

namespace eng {

class FrameBuffer;
class Renderer;
class Sprite;

// An off-screen picture that nodes are drawn into, shown by its own sprite (a child) and
// readable as an image or a PNG file. Between begin() and end(), visit nodes with renderer():
//
//   rt->beginWithClear(Color4B(0, 0, 0, 0));
//   node->visit(rt->renderer(), AffineTransform::IDENTITY, 0);
//   rt->end();
//
// or rt->render(*node) for the same. Inside a frame it borrows the frame's renderer; outside
// one it draws with its own. Needs a GL context: create() fails (logged) without one.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    bool init(int width, int height);

    void begin();
    void beginWithClear(const Color4B& color);
    void end();
    // Valid between begin() and end().
    Renderer& renderer();
    // Clears, draws `node` with its own transform, ends.
    void render(Node& node, const Color4B& clear = Color4B(0, 0, 0, 0));

    Sprite* getSprite() const { return _sprite; }
    // The picture, rows top to bottom, straight alpha.
    Image newImage() const;
    bool saveToFile(const std::string& path) const;

    RenderTexture();

private:
    std::unique_ptr<FrameBuffer> _target;
    std::unique_ptr<Renderer> _ownRenderer;
    Renderer* _active = nullptr;
    bool _usingOwn = false;
    int _previousFramebuffer = 0;
    Sprite* _sprite = nullptr;
};

}  // namespace eng
