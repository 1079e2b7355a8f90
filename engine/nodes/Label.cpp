/*
 * Turns a label's text into textured quads and submits them. Setters that affect layout store the
 * value and call relayout, which rebuilds the glyph list, content size and text extents at once;
 * draw then only transforms those glyphs and caches the resulting quads. Font text is either one
 * rasterised picture, on a shared page or in its own texture, or a set of cached glyphs after
 * setString has changed it, and draw itself switches it back to the picture. Bitmap fonts and
 * character maps produce one quad per character found, from the label's retained texture.
 */
#include "engine/nodes/Label.h"

#include "engine/base/Redraw.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/text/BMFont.h"
#include "engine/text/TextRasterizer.h"

namespace eng {

namespace {

// Characters a bitmap font or character map lacks: one line per font and character.
void logMissingCharacter(const std::string& font, uint32_t code) {
    // The set lives as long as the program, so laying out the same text again adds no further
    // lines.
    static std::set<std::pair<std::string, uint32_t>> logged;
    if (logged.insert({font, code}).second) {
        log("Label: \"%s\" has no character U+%04X; it is skipped", font.c_str(), unsigned(code));
    }
}

// A bitmap-font or character-map layout's working storage, kept from one layout to the next so
// that a label counting a score up every frame allocates nothing (layouts run on the frame thread).
struct LayoutScratch {
    // A line's glyphs run from firstGlyph, an index into the label's glyph list, up to the next
    // line's firstGlyph. An empty line therefore has the same index as the line after it.
    struct Line {
        size_t firstGlyph = 0;
        float width = 0;
    };
    std::u32string codes;
    std::vector<Line> lines;
    // Parallel to the label's glyph list: entry i is the distance of glyph i's top below the top
    // of the text. Both lists must grow together.
    std::vector<float> glyphTop;
};

// Labels laid out on one thread share this storage, so its contents hold only until the next
// layout and must be reset at the start of each.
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
    // The label has not been autoreleased yet, so it can be deleted directly.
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

// Fails before laying anything out when the font cannot be had. A font without a texture is
// accepted: the label still gets its glyph rectangles and size.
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
    // These checks guarantee at least one column and one row, which layoutCharMap relies on when
    // it divides by the column count.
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
    // The text is still empty here, so the content is zero wide and one cell high until setString
    // is called.
    relayout();
    return true;
}

// Setting the same text again returns early, so a caller may do so every frame without restarting
// the count of unchanged draws.
void Label::setString(const std::string& text) {
    if (text == _text) {
        return;
    }
    _text = text;
    // A text that changes is drawn from glyphs until it has stood still for a while.
    _fromGlyphs = _kind == Kind::Font;
    _drawsUnchanged = 0;
    relayout();
}

void Label::setFontName(const std::string& font) {
    // For the other kinds _font holds the file name used in log lines, so it must not be changed
    // here.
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

// Needs a redraw but no layout: the colour enters only in draw, where a changed product makes the
// quads be rebuilt.
void Label::setTextColor(const Color4B& color) {
    Redraw::request();
    _textColor = color;
}

void Label::setDimensions(float width, float height) {
    // Clamping comes before the comparison, so a width of -5 on a label without a box counts as
    // unchanged.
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

// Rebuilds everything that depends on text or style. The glyph list must be emptied first because
// the layouts append to it, and the cached quads are marked stale because they no longer match it.
void Label::relayout() {
    Redraw::request();
    _glyphs.clear();
    _quadsFresh = false;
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
            // The union starts from the first glyph, not from the zero rectangle, which would pull
            // the node's origin into the extent.
            _textRect = i == 0 ? _glyphs[i].rect : _textRect.unionWithRect(_glyphs[i].rect);
        }
        _inkRect = _textRect;
        _textCut = false;
    }
}

// Tries cached glyphs first if the text has changed since creation; if that fails, rasterises the
// whole text into one image and makes a single quad of it. The glyph path sets size, extents and
// glyphs itself, hence the early return.
void Label::layoutFont() {
    text::TextStyle style;
    style.font = _font;
    style.size = _fontSize;
    style.box = _dimensions;
    style.hAlign = toTextAlign(_hAlign);
    style.vAlign = toTextAlign(_vAlign);
    style.maxLines = _maxLines;
    if (_fromGlyphs && layoutFontGlyphs(style))
        return;
    text::RasterizedText raster = text::rasterize(_text, style);
    // Image rows run down from the content's top; node space runs up.
    auto toNode = [&raster](const Rect& r) {
        // In content 30 high, a rectangle 10 high that starts 4 below the top gets y = 30 - 4 - 10
        // = 16.
        return Rect(r.origin.x, raster.size.height - r.origin.y - r.size.height, r.size.width, r.size.height);
    };
    _textRect = _text.empty() ? Rect::ZERO : toNode(raster.logical);
    _inkRect = _text.empty() ? Rect::ZERO : toNode(raster.ink);
    _textCut = raster.cut;
    // On a shared page, so labels batch; a texture of its own only when no page has room.
    if (TextAtlas::getInstance().store(_slot, raster.image)) {
        safeRelease(_texture);
    } else if (_texture) {
        // An existing texture of the label's own is refilled rather than replaced, so its
        // reference stays as it is.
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
        // With content 20.5 high and an image 21 high, y is -0.5: the tops line up and the spare
        // half unit hangs below the content. The coordinates 0 to 1 and the default page -1 suit a
        // texture of the label's own.
        Glyph glyph{Rect(0, raster.size.height - h, w, h), 0, 0, 1, 1};
        if (_slot.valid()) {
            TextAtlas::getInstance().imageCoordinates(_slot, raster.image.width, raster.image.height,
                                                      glyph.u0, glyph.v0, glyph.u1, glyph.v1);
            glyph.page = _slot.page;
        }
        _glyphs.push_back(glyph);
    }
}

// The text from cached glyphs, each where the whole picture would have it and cut where that
// picture's edges would cut it. False when the rasteriser draws this text whole or the pages
// are full.
bool Label::layoutFontGlyphs(const text::TextStyle& style) {
    // Until every glyph has been found only _glyphs is modified, so a false return leaves the old
    // slot and texture for layoutFont to reuse.
    static text::GlyphLayout laid;  // reused: a changed text allocates nothing here
    if (_text.empty() || !text::layoutGlyphs(_text, style, laid))
        return false;
    const text::TextExtents& extents = laid.extents;
    const float height = extents.size.height;
    GlyphCache& cache = GlyphCache::getInstance();
    const float pixel = 1.0f / float(TextAtlas::kPageSize);
    for (const text::GlyphLayout::Placed& placed : laid.glyphs) {
        const GlyphCache::Entry* entry = cache.find(placed.key);
        if (!entry) {
            // Glyphs already placed must go, since layoutFont appends its single quad to this same
            // list.
            _glyphs.clear();
            return false;
        }
        if (!entry->slot.valid())
            continue;
        // With the transparent pixel around it on the page: a label between whole pixels on
        // screen samples its glyphs' edges as it would sample the whole picture.
        const int x = placed.x + entry->left, y = placed.y + entry->top;
        // Grows the glyph by one pixel on each side, then clips it to the picture. A glyph 8 wide
        // at x = 5 covers 4 to 14; at x = 0 it covers 0 to 9, as its left margin falls outside.
        const int x0 = std::max(x - 1, 0), y0 = std::max(y - 1, 0);
        const int x1 = std::min(x + entry->width + 1, laid.width);
        const int y1 = std::min(y + entry->height + 1, laid.height);
        if (x0 >= x1 || y0 >= y1)
            continue;
        Glyph glyph;
        glyph.rect = Rect(float(x0), height - float(y1), float(x1 - x0), float(y1 - y0));
        // Texture coordinates move with the clipped edges, measured from the glyph's unpadded
        // corner: x0 = 4 for x = 5 starts one texel left of entry->u0. Changing the rectangle
        // without these would stretch the glyph.
        glyph.u0 = entry->u0 + float(x0 - x) * pixel;
        glyph.v0 = entry->v0 + float(y0 - y) * pixel;
        glyph.u1 = entry->u0 + float(x1 - x) * pixel;
        glyph.v1 = entry->v0 + float(y1 - y) * pixel;
        glyph.page = entry->slot.page;
        _glyphs.push_back(glyph);
    }
    // All glyphs are placed, so the whole picture can be given up. isDrawnFromGlyphs depends on
    // both the slot and the texture being gone.
    TextAtlas::getInstance().release(_slot);
    safeRelease(_texture);
    _textRect =
        Rect(extents.logical.origin.x, height - extents.logical.origin.y - extents.logical.size.height,
             extents.logical.size.width, extents.logical.size.height);
    _inkRect = Rect(extents.ink.origin.x, height - extents.ink.origin.y - extents.ink.size.height,
                    extents.ink.size.width, extents.ink.size.height);
    _textCut = extents.cut;
    setContentSize(extents.size);
    return true;
}

// Works in two passes: the first places glyphs from a pen position and records line widths, the
// second aligns lines and flips y, which need the widest line and the total height. Lines break
// only at newlines; the box dimensions are not used.
void Label::layoutBitmapFont() {
    const BMFontData& font = _bmFont->data;
    float tw = _texture ? float(_texture->getPixelsWide()) : 1.f;
    float th = _texture ? float(_texture->getPixelsHigh()) : 1.f;

    // Lay out lines with y measured down from the top, then flip into the node's y-up space.
    using Line = LayoutScratch::Line;
    LayoutScratch& scratch = layoutScratch();
    std::vector<Line>& lines = scratch.lines;
    std::vector<float>& glyphTop = scratch.glyphTop;
    // Starting with one line keeps lines.back() valid and gives an empty text the height of one
    // line.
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
            // Clearing the previous character keeps kerning from being applied across the line
            // break.
            previous = 0;
            continue;
        }
        const BMFontData::Glyph* glyph = font.glyph(code);
        if (!glyph) {
            logMissingCharacter(_font, code);
            // A skipped character leaves the pen and the previous character alone, so its two
            // neighbours are kerned as if adjacent.
            continue;
        }
        if (previous) {
            x += float(font.kerning(previous, code)) + _additionalKerning;
        }
        // A glyph may start above its line (a negative yoffset): signed arithmetic.
        float top = float(lines.size() - 1) * float(font.lineHeight) + float(glyph->yoffset);
        Glyph quad;
        // The y of 0 is a placeholder; the second pass replaces it once the total height is known.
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
    // A line's width is the final pen position, so it follows the advances rather than the edges
    // of the quads.
    lines.back().width = x;

    float width = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
    }
    // A negative line height is raised to 0 before the conversion to size_t, which would otherwise
    // turn it into a huge number.
    float height = float(lines.size() * size_t(std::max(0, font.lineHeight)));
    for (size_t l = 0; l < lines.size(); ++l) {
        // Alignment is relative to the widest line. For widths 100 and 60, the shorter line moves
        // by 20 when centred and by 40 when right-aligned.
        float shift = _hAlign == TextHAlignment::CENTER  ? (width - lines[l].width) / 2
                      : _hAlign == TextHAlignment::RIGHT ? width - lines[l].width
                                                         : 0;
        size_t end = l + 1 < lines.size() ? lines[l + 1].firstGlyph : _glyphs.size();
        for (size_t g = lines[l].firstGlyph; g < end; ++g) {
            _glyphs[g].rect.origin.x += shift;
            // With two lines of height 20, a glyph 12 high and offset 3 on the second line has its
            // top at 23, so y = 40 - 23 - 12 = 5.
            _glyphs[g].rect.origin.y = height - glyphTop[g] - _glyphs[g].rect.size.height;
        }
    }
    setContentSize(Size(width, height));
}

// Places cells side by side in one row; a newline gets no special treatment and is looked up like
// other characters.
void Label::layoutCharMap() {
    int columns = _texture->getPixelsWide() / _cellWidth;
    int rows = _texture->getPixelsHigh() / _cellHeight;
    float tw = float(_texture->getPixelsWide()), th = float(_texture->getPixelsHigh());
    float x = 0;
    std::u32string& codes = layoutScratch().codes;
    decodeUtf8(_text, codes);
    for (uint32_t code : codes) {
        // Signed arithmetic makes a character before the first one negative, which the range check
        // rejects. With a start of 48 and 4 columns, code 54 has index 6: column 2, row 1.
        long index = long(code) - _startChar;
        if (index < 0 || index >= long(columns) * rows) {
            logMissingCharacter(_font, code);
            continue;
        }
        // Spacing goes between cells, not before the first: three cells of 10 with spacing 2 come
        // to 34. Skipped characters add none.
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
    // The count rises only while the flag is set, and the draw that reaches the limit already uses
    // the new layout.
    if (_fromGlyphs && ++_drawsUnchanged >= kDrawsBeforeWhole) {
        // The same pixels as one quad: cheaper to draw from now on than a quad per glyph.
        const bool fromGlyphs = isDrawnFromGlyphs();
        _fromGlyphs = false;
        if (fromGlyphs)
            relayout();
    }
    if (_glyphs.empty() || _displayedOpacity == 0) {
        return;
    }
    Color3B color = _displayedColor;
    uint8_t opacity = _displayedOpacity;
    if (_kind == Kind::Font) {
        // Products are computed as int and scaled back to 0 to 255: 128 with 128 gives 64, and 255
        // leaves the other value unchanged. The text colour's alpha scales the opacity in the same
        // way.
        color = Color3B{uint8_t(color.r * _textColor.r / 255), uint8_t(color.g * _textColor.g / 255),
                        uint8_t(color.b * _textColor.b / 255)};
        opacity = uint8_t(opacity * _textColor.a / 255);
    }
    // Must be worked out before the cached values below are overwritten. Glyph changes are covered
    // by relayout clearing _quadsFresh, and the blend mode needs no check because it is passed
    // with each submission.
    const bool same = _quadsFresh && _quads.size() == _glyphs.size() && color == _quadsColor &&
                      opacity == _quadsOpacity && transform.a == _quadsTransform.a &&
                      transform.b == _quadsTransform.b && transform.c == _quadsTransform.c &&
                      transform.d == _quadsTransform.d && transform.tx == _quadsTransform.tx &&
                      transform.ty == _quadsTransform.ty;
    _quads.resize(_glyphs.size());
    _quadsFresh = true;
    _quadsTransform = transform;
    _quadsColor = color;
    _quadsOpacity = opacity;
    // One submission per run of glyphs on the same texture (a text's glyphs are nearly always on
    // one page).
    for (size_t start = 0; start < _glyphs.size();) {
        const int page = _glyphs[start].page;
        size_t end = start + 1;
        while (end < _glyphs.size() && _glyphs[end].page == page)
            ++end;
        Texture2D* texture = page >= 0 ? TextAtlas::getInstance().pageTexture(page) : _texture;
        // The colour depends on whether the texture's alpha is premultiplied, so it is chosen per
        // run; a null texture counts as premultiplied.
        Color4B vertexColor =
            Renderer::quadColor(color, opacity, !texture || texture->hasPremultipliedAlpha());
        // When nothing changed, the loop starts at its end and the quads from the last draw are
        // submitted again.
        for (size_t i = same ? end : start; i < end; ++i) {
            const Glyph& glyph = _glyphs[i];
            Quad& quad = _quads[i];
            Renderer::setQuadPositions(quad, transform, glyph.rect);
            quad.tl.u = quad.bl.u = glyph.u0;
            quad.tr.u = quad.br.u = glyph.u1;
            // v0 goes to the top corners because image rows run downwards while node space runs
            // up.
            quad.tl.v = quad.tr.v = glyph.v0;
            quad.bl.v = quad.br.v = glyph.v1;
            quad.tl.color = quad.tr.color = quad.bl.color = quad.br.color = vertexColor;
        }
        renderer.submitQuads(texture, _quads.data() + start, end - start, _blend);
        start = end;
    }
}

}  // namespace eng
