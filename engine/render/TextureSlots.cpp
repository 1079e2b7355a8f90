#include "engine/render/TextureSlots.h"

#include <algorithm>
#include <string>

#include "engine/render/Texture2D.h"

namespace eng {

void TextureSlots::setCapacity(size_t capacity) {
    _capacity = std::clamp<size_t>(capacity, 1, kMaxSlots);
}

void TextureSlots::clear() {
    for (size_t i = 0; i < _count; ++i)
        _textures[i]->release();
    _count = 0;
    _vertexSlots.clear();
}

void TextureSlots::reset(Texture2D* texture) {
    if (texture)
        texture->retain();  // before the release: it may be the set's only owner
    clear();
    if (texture)
        _textures[_count++] = texture;
}

int TextureSlots::find(const Texture2D* texture) const {
    for (size_t i = 0; i < _count; ++i) {
        if (_textures[i] == texture)
            return int(i);
    }
    return -1;
}

int TextureSlots::add(Texture2D* texture, size_t vertexCount) {
    if (_count >= _capacity || !texture)
        return -1;
    if (_count == 1)
        _vertexSlots.assign(vertexCount, 0);
    texture->retain();
    _textures[_count] = texture;
    return int(_count++);
}

std::string TextureSlots::fragmentShader(size_t slots) {
    slots = std::clamp<size_t>(slots, 1, kMaxSlots);
    std::string source =
        "#ifdef GL_ES\nprecision mediump float;\n#endif\n"
        "varying lowp vec4 v_color;\nvarying mediump vec2 v_texCoord;\nvarying mediump float v_slot;\n";
    for (size_t i = 0; i < slots; ++i)
        source += "uniform sampler2D u_texture" + std::to_string(i) + ";\n";
    // GLSL ES 1.00 indexes samplers by constants only, hence a chain. Every vertex of a primitive
    // has the same slot, so the interpolated value stays within rounding of it.
    source += "void main() {\n    vec4 texel;\n";
    for (size_t i = 0; i < slots; ++i) {
        const std::string sample = "texel = texture2D(u_texture" + std::to_string(i) + ", v_texCoord);\n";
        if (i + 1 == slots)
            source += i == 0 ? "    " + sample : "    else\n        " + sample;
        else
            source += std::string(i == 0 ? "    if" : "    else if") + " (v_slot < " + std::to_string(i) +
                      ".5)\n        " + sample;
    }
    source += "    gl_FragColor = texel * v_color;\n}\n";
    return source;
}

}  // namespace eng
