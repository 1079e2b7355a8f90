#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Texture2D;

// The textures one batch draws from, each on a texture unit of its own (slot i on unit i).
//
// A frame of a few pictures taking turns (a background, bars, a sheet, a font, particles) would
// otherwise be a batch for every change of texture, and each costs the driver a draw and a
// re-validation of its state. With slots, consecutive submissions of up to `capacity` textures
// are one draw: every vertex carries the slot of its texture, and the fragment shader samples
// that slot's texture. A batch of one texture keeps no per-vertex slots and draws as before.
//
// A GLES 2 shader picks a sampler by a chain of tests, which a software rasteriser (llvmpipe)
// runs whole for every pixel: each slot costs a texture sample per pixel of the batch. So the
// renderer mixes textures only in batches of little area, with a shader for each slot count.
class TextureSlots {
public:
    // The most slots a batch takes; a driver offering fewer texture units gets fewer.
    static constexpr size_t kMaxSlots = 4;

    TextureSlots() = default;
    ~TextureSlots() { clear(); }
    TextureSlots(const TextureSlots&) = delete;
    TextureSlots& operator=(const TextureSlots&) = delete;

    // How many textures one batch may hold (1 to kMaxSlots; 1 turns slots off).
    void setCapacity(size_t capacity);
    size_t capacity() const { return _capacity; }

    // Empties the set and takes `texture` (retained) as slot 0; forgets the vertices' slots.
    void reset(Texture2D* texture);
    // Releases every texture.
    void clear();

    // The slot `texture` has in the set; -1 when it has none.
    int find(const Texture2D* texture) const;
    // Gives `texture` (retained) the next slot; -1 when the set is full. The `vertexCount` vertices
    // already in the batch belong to the textures added before: when a second texture comes they
    // get slot 0 written out.
    int add(Texture2D* texture, size_t vertexCount);

    size_t count() const { return _count; }
    Texture2D* operator[](size_t slot) const { return _textures[slot]; }
    // More than one texture: the batch needs the slot shader and its per-vertex slots.
    bool mixed() const { return _count > 1; }

    // Appends `count` vertices of `slot` (only while mixed).
    void addVertices(int slot, size_t count) {
        if (mixed())
            _vertexSlots.insert(_vertexSlots.end(), count, uint8_t(slot));
    }
    const std::vector<uint8_t>& vertexSlots() const { return _vertexSlots; }

    // The slot shader's fragment stage for `slots` (2 to kMaxSlots) textures (u_texture0 ... on units 0 ...):
    // the texel of the vertex's slot (v_slot) times the vertex colour, as the one-texture shader does.
    static std::string fragmentShader(size_t slots);

private:
    Texture2D* _textures[kMaxSlots] = {};
    size_t _count = 0;
    size_t _capacity = 1;
    std::vector<uint8_t> _vertexSlots;
};

}  // namespace eng
