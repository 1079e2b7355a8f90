#include "engine/render/GlyphCache.h"

namespace eng {

GlyphCache& GlyphCache::getInstance() {
    static GlyphCache* cache = new GlyphCache();  // never destroyed: labels may outlive statics
    return *cache;
}

const GlyphCache::Entry* GlyphCache::find(const text::GlyphKey& key) {
    // Another rasterizer numbers its fonts and glyphs its own way: nothing kept is its glyph.
    // The slots stay taken, since labels laid out before still draw from them.
    if (_generation != text::textRasterizerGeneration()) {
        _entries.clear();
        _generation = text::textRasterizerGeneration();
    }
    auto known = _entries.find(key);
    if (known != _entries.end())
        return &known->second;
    text::GlyphImage glyph = text::rasterizeGlyph(key);
    ++_rasterized;
    if (glyph.failed)
        return nullptr;
    Entry entry;
    if (!glyph.image.empty()) {
        TextAtlas& atlas = TextAtlas::getInstance();
        if (!atlas.store(entry.slot, glyph.image))
            return nullptr;
        entry.left = glyph.left;
        entry.top = glyph.top;
        entry.width = glyph.image.width;
        entry.height = glyph.image.height;
        atlas.imageCoordinates(entry.slot, entry.width, entry.height, entry.u0, entry.v0, entry.u1, entry.v1);
    }
    return &_entries.emplace(key, entry).first->second;
}

}  // namespace eng
