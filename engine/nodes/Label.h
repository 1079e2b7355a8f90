#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Redraw.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAtlas.h"

namespace eng {

class Texture2D;
struct BMFont;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

namespace text {
enum class HAlign;
enum class VAlign;
struct TextStyle;
}  // namespace text

// The text rasteriser's alignment for a label's.
text::HAlign toTextAlign(TextHAlignment align);
text::VAlign toTextAlign(TextVAlignment align);

// A line or box of text. Four kinds:
//  - TrueType: a font file (registered with fontconfig as an application font) or
//  - system font: a family name ("sans");
//    both laid out and drawn by Pango (shaping, bidi, fallback) into one texture;
//  - bitmap font: glyphs of a text BMFont file, with the font's kerning plus an extra spacing;
//  - character map: a strip of equal cells, characters in code order from a first character.
// The content size is the laid-out text (or the box); the anchor is the middle by default.
// Layout happens when the text or style changes, so sizes are right at once.
class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    // Null when the font file is missing or malformed.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT);
    // Null when the image is missing or smaller than one cell.
    static Label* createWithCharMap(const std::string& imageFile, int itemWidth, int itemHeight,
                                    int startChar);
    // A font file or a family, whichever `font` names.
    static Label* createWithFont(const std::string& text, const std::string& font, float fontSize,
                                 const Size& dimensions = Size::ZERO,
                                 TextHAlignment hAlign = TextHAlignment::LEFT,
                                 TextVAlignment vAlign = TextVAlignment::TOP);
    ~Label() override;

    bool initWithFont(const std::string& text, const std::string& font, float fontSize,
                      const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign);
    bool initWithCharMap(const std::string& imageFile, int itemWidth, int itemHeight, int startChar);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    // TrueType and system font: the font (a file or a family) and its size in design units.
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return _font; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // The text's own colour, multiplied with the node's colour and opacity.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // Zero width: no wrapping; zero height: as tall as the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign) { setAlignment(hAlign, _vAlign); }
    void setVerticalAlignment(TextVAlignment vAlign) { setAlignment(_hAlign, vAlign); }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    // Bitmap font and character map: extra units between characters (negative pulls together).
    void setAdditionalKerning(float spacing);
    float getAdditionalKerning() const { return _additionalKerning; }

    void setBlendFunc(const BlendFunc& blend) {
        _blend = blend;
        Redraw::request();
    }

    // TrueType and system font with a box width: at most this many lines, the last one cut with
    // an ellipsis (0: no limit). Fitting a text to its box sets it (engine/nodes/LabelFit.h).
    void setMaxLines(int lines);
    int getMaxLines() const { return _maxLines; }
    // Where the text itself lies in node space: its lines' logical boxes, and the pixels its
    // glyphs cover. Either may reach outside the content box, which then cuts the text.
    const Rect& getTextRect() const { return _textRect; }
    const Rect& getInkRect() const { return _inkRect; }
    // True when an ellipsis stands for text the box could not hold.
    bool isTextCut() const { return _textCut; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

    // Quads drawn: glyphs, or 1 for a TrueType text drawn whole (wrapped, several lines, right
    // to left). For tests and benchmarks.
    size_t getQuadCount() const { return _glyphs.size(); }
    // A TrueType or system-font line whose text changes (setString) is drawn from glyphs kept on
    // the shared text pages, so a new text draws only glyphs not drawn before; once it has been
    // drawn this many times unchanged it is drawn whole again (one quad, the same pixels). Text
    // set at creation, and text that is not one plain line, is drawn whole.
    static constexpr int kDrawsBeforeWhole = 120;
    bool isDrawnFromGlyphs() const { return _fromGlyphs && !_slot.valid() && !_texture; }
    // Where a TrueType label drawn whole has its pixels on the shared text pages (invalid: drawn
    // from cached glyphs, or a texture of its own).
    const TextAtlas::Slot& getAtlasSlot() const { return _slot; }

    Label();

protected:
    enum class Kind { Font, BitmapFont, CharMap };

    void relayout();
    void layoutFont();
    bool layoutFontGlyphs(const text::TextStyle& style);
    void layoutBitmapFont();
    void layoutCharMap();

    // A glyph: its rectangle in node space, its texture coordinates and the text page it is on
    // (-1: the label's own texture).
    struct Glyph {
        Rect rect;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        int page = -1;
    };

    Kind _kind = Kind::Font;
    std::string _text;
    std::string _font;
    float _fontSize = 24;
    Color4B _textColor = Color4B::WHITE;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    float _additionalKerning = 0;
    int _maxLines = 0;
    Rect _textRect, _inkRect;
    bool _textCut = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;

    std::shared_ptr<const BMFont> _bmFont;
    int _cellWidth = 0, _cellHeight = 0, _startChar = 0;

    Texture2D* _texture = nullptr;  // retained; TrueType text only when the atlas had no room
    TextAtlas::Slot _slot;          // TrueType text drawn whole: its pixels on a shared page
    std::vector<Glyph> _glyphs;
    // The quads last drawn, kept while the glyphs, transform and colour stay the same (a text of
    // many glyphs that stands still is copied rather than transformed again).
    bool _fromGlyphs = false;  // see kDrawsBeforeWhole
    int _drawsUnchanged = 0;
    std::vector<Quad> _quads;
    bool _quadsFresh = false;
    AffineTransform _quadsTransform;
    Color3B _quadsColor;
    uint8_t _quadsOpacity = 0;
};

}  // namespace eng
