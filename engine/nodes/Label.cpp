#include "engine/nodes/Label.h"

#include "engine/base/Redraw.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/TextAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/text/BMFont.h"
#include "engine/text/TextRasterizer.h"

namespace eng {

namespace {

// Characters a bitmap font or character map lacks: one line per font and character.
void logMissingCharacter(const std::string& font, uint32_t code) {
    static std::set<std::pair<std::string, uint32_t>> logged;
    if (logged.insert({font, code}).second) {
        log("Label: \"%s\" has no character U+%04X; it is skipped", font.c_str(), unsigned(code));
    }
}

// A bitmap-font or character-map layout's working storage, kept from one layout to the next so
// that a label counting a score up every frame allocates nothing (layouts run on the frame thread).
struct LayoutScratch {
    struct Line {
        size_t firstGlyph = 0;
        float width = 0;
    };
    std::u32string codes;
    std::vector<Line> lines;
    std::vector<float> glyphTop;
};

LayoutScratch& layoutScratch() {
    thread_local LayoutScratch scratch;
    return scratch;
}

}  // namespace

text::HAlign toTextAlign(TextHAlignment align) {
    return align == TextHAlignment::CENTER  ? text::HAlign::Center
           : align == TextHAlignment::RIGHT ? text::HAlign::Right
                                            : text::HAlign::Left;
}

text::VAlign toTextAlign(TextVAlignment align) {
    return align == TextVAlignment::CENTER   ? text::VAlign::Center
           : align == TextVAlignment::BOTTOM ? text::VAlign::Bottom
                                             : text::VAlign::Top;
}

Label::Label() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Label::~Label() {
    if (_texture) {
        _texture->release();
    }
    TextAtlas::getInstance().release(_slot);
}

Label* Label::createWithFont(const std::string& text, const std::string& font, float fontSize,
                             const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    if (label->initWithFont(text, font, fontSize, dimensions, hAlign, vAlign)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithFont(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithFont(text, family, fontSize, dimensions, hAlign, vAlign);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign) {
    auto* label = new Label();
    if (label->initWithBMFont(fntFile, text, hAlign)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithCharMap(const std::string& imageFile, int itemWidth, int itemHeight, int startChar) {
    auto* label = new Label();
    if (label->initWithCharMap(imageFile, itemWidth, itemHeight, startChar)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::initWithFont(const std::string& text, const std::string& font, float fontSize,
                         const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    _kind = Kind::Font;
    _text = text;
    _font = font;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlign = hAlign;
    _vAlign = vAlign;
    relayout();
    return true;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign) {
    _bmFont = BMFontCache::getInstance().get(fntFile);
    if (!_bmFont) {
        return false;
    }
    _kind = Kind::BitmapFont;
    _font = fntFile;
    _text = text;
    _hAlign = hAlign;
    _texture = _bmFont->texture;
    if (_texture) {
        _texture->retain();
    }
    relayout();
    return true;
}

bool Label::initWithCharMap(const std::string& imageFile, int itemWidth, int itemHeight, int startChar) {
    Texture2D* texture = TextureCache::getInstance().addImage(imageFile);
    if (!texture || itemWidth <= 0 || itemHeight <= 0 || texture->getPixelsWide() < itemWidth ||
        texture->getPixelsHigh() < itemHeight) {
        log("Label: cannot make a character map from \"%s\" with %d x %d cells", imageFile.c_str(), itemWidth,
            itemHeight);
        return false;
    }
    _kind = Kind::CharMap;
    _font = imageFile;
    _texture = texture;
    _texture->retain();
    _cellWidth = itemWidth;
    _cellHeight = itemHeight;
    _startChar = startChar;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) {
        return;
    }
    _text = text;
    relayout();
}

void Label::setFontName(const std::string& font) {
    if (_kind != Kind::Font || font == _font) {
        return;
    }
    _font = font;
    relayout();
}

void Label::setFontSize(float size) {
    if (_kind != Kind::Font || size == _fontSize) {
        return;
    }
    _fontSize = size;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    Redraw::request();
    _textColor = color;
}

void Label::setDimensions(float width, float height) {
    Size dimensions(std::max(0.0f, width), std::max(0.0f, height));
    if (dimensions == _dimensions) {
        return;
    }
    _dimensions = dimensions;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    if (hAlign == _hAlign && vAlign == _vAlign) {
        return;
    }
    _hAlign = hAlign;
    _vAlign = vAlign;
    relayout();
}

void Label::setAdditionalKerning(float spacing) {
    if (spacing == _additionalKerning) {
        return;
    }
    _additionalKerning = spacing;
    relayout();
}

void Label::setMaxLines(int lines) {
    lines = std::max(0, lines);
    if (lines == _maxLines) {
        return;
    }
    _maxLines = lines;
    relayout();
}

void Label::relayout() {
    Redraw::request();
    _glyphs.clear();
    switch (_kind) {
        case Kind::Font:
            layoutFont();
            break;
        case Kind::BitmapFont:
            layoutBitmapFont();
            break;
        case Kind::CharMap:
            layoutCharMap();
            break;
    }
    if (_kind != Kind::Font) {
        // Glyph quads are the text's extent.
        _textRect = Rect::ZERO;
        for (size_t i = 0; i < _glyphs.size(); ++i) {
            _textRect = i == 0 ? _glyphs[i].rect : _textRect.unionWithRect(_glyphs[i].rect);
        }
        _inkRect = _textRect;
        _textCut = false;
    }
}

void Label::layoutFont() {
    text::TextStyle style;
    style.font = _font;
    style.size = _fontSize;
    style.box = _dimensions;
    style.hAlign = toTextAlign(_hAlign);
    style.vAlign = toTextAlign(_vAlign);
    style.maxLines = _maxLines;
    text::RasterizedText raster = text::rasterize(_text, style);
    // Image rows run down from the content's top; node space runs up.
    auto toNode = [&raster](const Rect& r) {
        return Rect(r.origin.x, raster.size.height - r.origin.y - r.size.height, r.size.width, r.size.height);
    };
    _textRect = _text.empty() ? Rect::ZERO : toNode(raster.logical);
    _inkRect = _text.empty() ? Rect::ZERO : toNode(raster.ink);
    _textCut = raster.cut;
    // On a shared page, so labels batch; a texture of its own only when no page has room.
    if (TextAtlas::getInstance().store(_slot, raster.image)) {
        safeRelease(_texture);
    } else if (_texture) {
        _texture->updateWithRGBA(raster.image.pixels.data(), raster.image.width, raster.image.height);
    } else {
        _texture = Texture2D::createWithRGBA(raster.image.pixels.data(), raster.image.width,
                                             raster.image.height, true);
        if (_texture) {
            _texture->retain();
        }
    }
    setContentSize(raster.size);
    if (!_text.empty() && raster.size.width > 0 && raster.size.height > 0) {
        // The image is whole pixels; the top of the image is the top of the content.
        float w = float(raster.image.width), h = float(raster.image.height);
        Glyph glyph{Rect(0, raster.size.height - h, w, h), 0, 0, 1, 1};
        if (_slot.valid()) {
            TextAtlas::getInstance().imageCoordinates(_slot, raster.image.width, raster.image.height,
                                                      glyph.u0, glyph.v0, glyph.u1, glyph.v1);
        }
        _glyphs.push_back(glyph);
    }
}

void Label::layoutBitmapFont() {
    const BMFontData& font = _bmFont->data;
    float tw = _texture ? float(_texture->getPixelsWide()) : 1.f;
    float th = _texture ? float(_texture->getPixelsHigh()) : 1.f;

    // Lay out lines with y measured down from the top, then flip into the node's y-up space.
    using Line = LayoutScratch::Line;
    LayoutScratch& scratch = layoutScratch();
    std::vector<Line>& lines = scratch.lines;
    std::vector<float>& glyphTop = scratch.glyphTop;
    lines.assign(1, Line{});
    glyphTop.clear();
    decodeUtf8(_text, scratch.codes);
    float x = 0;
    uint32_t previous = 0;
    for (uint32_t code : scratch.codes) {
        if (code == '\n') {
            lines.back().width = x;
            lines.push_back(Line{_glyphs.size(), 0});
            x = 0;
            previous = 0;
            continue;
        }
        const BMFontData::Glyph* glyph = font.glyph(code);
        if (!glyph) {
            logMissingCharacter(_font, code);
            continue;
        }
        if (previous) {
            x += float(font.kerning(previous, code)) + _additionalKerning;
        }
        // A glyph may start above its line (a negative yoffset): signed arithmetic.
        float top = float(lines.size() - 1) * float(font.lineHeight) + float(glyph->yoffset);
        Glyph quad;
        quad.rect = Rect(x + float(glyph->xoffset), 0, float(glyph->width), float(glyph->height));
        quad.u0 = float(glyph->x) / tw;
        quad.v0 = float(glyph->y) / th;
        quad.u1 = float(glyph->x + glyph->width) / tw;
        quad.v1 = float(glyph->y + glyph->height) / th;
        _glyphs.push_back(quad);
        glyphTop.push_back(top);
        x += float(glyph->xadvance);
        previous = code;
    }
    lines.back().width = x;

    float width = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
    }
    float height = float(lines.size() * size_t(std::max(0, font.lineHeight)));
    for (size_t l = 0; l < lines.size(); ++l) {
        float shift = _hAlign == TextHAlignment::CENTER  ? (width - lines[l].width) / 2
                      : _hAlign == TextHAlignment::RIGHT ? width - lines[l].width
                                                         : 0;
        size_t end = l + 1 < lines.size() ? lines[l + 1].firstGlyph : _glyphs.size();
        for (size_t g = lines[l].firstGlyph; g < end; ++g) {
            _glyphs[g].rect.origin.x += shift;
            _glyphs[g].rect.origin.y = height - glyphTop[g] - _glyphs[g].rect.size.height;
        }
    }
    setContentSize(Size(width, height));
}

void Label::layoutCharMap() {
    int columns = _texture->getPixelsWide() / _cellWidth;
    int rows = _texture->getPixelsHigh() / _cellHeight;
    float tw = float(_texture->getPixelsWide()), th = float(_texture->getPixelsHigh());
    float x = 0;
    std::u32string& codes = layoutScratch().codes;
    decodeUtf8(_text, codes);
    for (uint32_t code : codes) {
        long index = long(code) - _startChar;
        if (index < 0 || index >= long(columns) * rows) {
            logMissingCharacter(_font, code);
            continue;
        }
        if (!_glyphs.empty()) {
            x += _additionalKerning;
        }
        long column = index % columns, row = index / columns;  // cells fill rows left to right
        float cx = float(column * _cellWidth), cy = float(row * _cellHeight);
        _glyphs.push_back(Glyph{Rect(x, 0, float(_cellWidth), float(_cellHeight)), cx / tw, cy / th,
                                (cx + float(_cellWidth)) / tw, (cy + float(_cellHeight)) / th});
        x += float(_cellWidth);
    }
    setContentSize(Size(x, float(_cellHeight)));
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) {
    if (_glyphs.empty() || _displayedOpacity == 0) {
        return;
    }
    Color3B color = _displayedColor;
    uint8_t opacity = _displayedOpacity;
    if (_kind == Kind::Font) {
        color = Color3B{uint8_t(color.r * _textColor.r / 255), uint8_t(color.g * _textColor.g / 255),
                        uint8_t(color.b * _textColor.b / 255)};
        opacity = uint8_t(opacity * _textColor.a / 255);
    }
    Texture2D* texture = _slot.valid() ? TextAtlas::getInstance().pageTexture(_slot.page) : _texture;
    Color4B vertexColor = Renderer::quadColor(color, opacity, !texture || texture->hasPremultipliedAlpha());
    _quads.resize(_glyphs.size());
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        const Glyph& glyph = _glyphs[i];
        Quad& quad = _quads[i];
        Renderer::setQuadPositions(quad, transform, glyph.rect);
        quad.tl.u = quad.bl.u = glyph.u0;
        quad.tr.u = quad.br.u = glyph.u1;
        quad.tl.v = quad.tr.v = glyph.v0;
        quad.bl.v = quad.br.v = glyph.v1;
        quad.tl.color = quad.tr.color = quad.bl.color = quad.br.color = vertexColor;
    }
    renderer.submitQuads(texture, _quads.data(), _quads.size(), _blend);
}

}  // namespace eng
