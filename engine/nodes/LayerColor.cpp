/*
 * Draws a layer as one quad with the same colour at its four corners, placed by the transform the
 * tree walk hands down.
 */
#include "engine/nodes/Layer.h"
#include "engine/render/Renderer.h"

namespace eng {

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) {
    // An empty or fully transparent layer submits nothing.
    if (_displayedOpacity == 0 || _contentSize.width <= 0 || _contentSize.height <= 0)
        return;
    Quad quad;
    Renderer::setQuadPositions(quad, transform, Rect(Vec2::ZERO, _contentSize));
    quad.bl.color = quad.br.color = quad.tl.color = quad.tr.color =
        Renderer::quadColor(_displayedColor, _displayedOpacity);
    // Texture coordinates stay 0: the renderer's white texture.
    renderer.submitQuad(nullptr, quad);
}

}  // namespace eng
