// Fonts: the label font installed under the name the game asks for, the two bitmap fonts of
// the score numbers and the character maps of the game-over score.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Stages.h"
#include "tools/assetgen/Text.h"

namespace assetgen {

namespace {

struct Glyph {
    int id;
    std::string drawn;  // what is drawn for it ("*" is shown as a multiplication sign)
};

// Where a font's line box sits on its glyphs.
enum class Line {
    // The font's own: the box runs from the ascent to the descent.
    Natural,
    // The box is the upper half of a digit with its outline, so a label anchored at its bottom
    // edge has the digits' middle there (the top bar stands its numbers on its boxes' middle).
    DigitsMiddleAtBottom,
};

void bitmapFont(AssetTree& tree, const std::string& name, TextStyle style, const std::vector<Glyph>& glyphs,
                Line line) {
    // Room for the outline and the drop shadow around each glyph's ink.
    const int pad = int(std::ceil(style.outlineWidth + style.shadowDy)) + 1, gap = 2;
    std::vector<Surface> pics;
    std::vector<GlyphMetrics> metrics;
    int lineHeight = 0, base = 0, shift = 0;  // shift: added to every glyph's yoffset
    {
        GlyphMetrics m;
        renderGlyph("0", style, pad, m);
        lineHeight = m.lineHeight;
        base = m.baseline;
        if (line == Line::DigitsMiddleAtBottom) {
            // The face's ink, without the padding: its middle goes to the line's bottom.
            const double inkTop = m.inkY + pad, inkHeight = m.inkH - 2 * pad;
            lineHeight = int(std::lround(inkHeight / 2 + style.outlineWidth));
            shift = lineHeight - int(std::lround(inkTop + inkHeight / 2));
            base += shift;
        }
    }
    for (const Glyph& g : glyphs) {
        GlyphMetrics m;
        Surface s = g.drawn == " " ? Surface(1, 1) : renderGlyph(g.drawn, style, pad, m);
        if (g.drawn == " ") {
            GlyphMetrics sp;
            renderGlyph("0", style, pad, sp);
            m = GlyphMetrics{};
            m.advance = sp.advance / 2;
        }
        pics.push_back(s);
        metrics.push_back(m);
    }
    int width = gap, height = 0;
    for (const Surface& s : pics) {
        width += s.width() + gap;
        height = std::max(height, s.height());
    }
    height += 2 * gap;
    Surface page(width, height);
    std::ostringstream fnt;
    // The outline widens every glyph; the advance makes room for most of it.
    int extra = int(std::lround(style.outlineWidth * 1.5));
    fnt << "info face=\"" << name << "\" size=" << int(style.size)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << gap << "," << gap << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << width
        << " scaleH=" << height << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << name << ".png\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    {
        Pen cr(page);
        int x = gap;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const GlyphMetrics& m = metrics[i];
            bool blank = glyphs[i].drawn == " ";
            if (!blank)
                paintAt(cr, pics[i], x, gap);
            fnt << "char id=" << glyphs[i].id << " x=" << (blank ? 0 : x) << " y=" << (blank ? 0 : gap)
                << " width=" << (blank ? 0 : pics[i].width()) << " height=" << (blank ? 0 : pics[i].height())
                << " xoffset=" << m.inkX << " yoffset=" << (blank ? 0 : m.inkY + shift)
                << " xadvance=" << m.advance + (blank ? 0 : extra) << " page=0 chnl=15\n";
            if (!blank)
                x += pics[i].width() + gap;
        }
    }
    tree.writePng("img/" + name + ".png", page);
    tree.writeText("img/" + name + ".fnt", fnt.str());
}

// A strip of equal cells, '0' first.
Surface charMap(TextStyle style, int cellW, int cellH, const std::string& chars) {
    Surface strip(cellW * int(chars.size()), cellH);
    Pen cr(strip);
    for (size_t i = 0; i < chars.size(); ++i) {
        TextStyle t = style;
        for (int attempt = 0; attempt < 20; ++attempt) {
            GlyphMetrics m;
            int pad = int(std::ceil(t.outlineWidth + t.shadowDy)) + 1;
            Surface g = renderGlyph(std::string(1, chars[i]), t, pad, m);
            if ((g.width() > cellW || g.height() > cellH) && attempt < 19) {
                t.size *= 0.94;
                continue;
            }
            paintAt(cr, g, i * cellW + (cellW - g.width()) / 2.0, (cellH - g.height()) / 2.0);
            break;
        }
    }
    return strip;
}

}  // namespace

void generateFonts(AssetTree& tree) {
    // The label font: DejaVu Sans Bold, free under the Bitstream Vera licence, kept beside it.
    tree.copyFile("fonts/arialbd.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    tree.copyFile("fonts/arialbd.LICENSE.txt", "/usr/share/doc/fonts-dejavu-core/copyright");

    std::vector<Glyph> score;
    for (char c : std::string("0123456789+-,.:/x"))
        score.push_back({c, std::string(1, c)});
    score.push_back({'*', "\u00d7"});
    score.push_back({' ', " "});
    TextStyle sz;
    sz.size = 40;
    sz.families = "Noto Sans Display";
    sz.top = hex(0xFFFFFF);
    sz.bottom = hex(0xFFE08A);
    sz.outline = hex(0x3A1450);
    sz.outlineWidth = 4;
    sz.shadowDy = 3;
    sz.language = "en";
    bitmapFont(tree, "sz", sz, score, Line::DigitsMiddleAtBottom);

    TextStyle sz1 = sz;
    sz1.size = 64;
    sz1.top = hex(0xFFF6C8);
    sz1.bottom = hex(0xFF7A1F);
    sz1.outline = hex(0x52200C);
    sz1.outlineWidth = 5;
    // The combo count is placed by its middle; its font keeps its own line.
    bitmapFont(tree, "sz1", sz1, score, Line::Natural);

    TextStyle big = sz;
    big.size = 60;
    big.outlineWidth = 3.5;
    big.shadowDy = 2;
    big.top = hex(0xFFFFFF);
    big.bottom = hex(0xFFD36A);
    tree.writePng("img/num_score.png", charMap(big, 43, 60, "0123456789"));
    struct Tint {
        const char* file;
        uint32_t top, bottom, outline;
    };
    const Tint tints[] = {{"img/num_score_add.png", 0xFFFFFF, 0xE8E4FF, 0x2A1250},
                          {"img/num_score_add_good.png", 0xE9FFE0, 0x47D16B, 0x0C3A18},
                          {"img/num_score_add_great.png", 0xE0F4FF, 0x3A9BFF, 0x0C1D52},
                          {"img/num_score_add_pamazing.png", 0xFFF8D0, 0xFF8A1F, 0x52200C},
                          {"img/num_score_add_perfect.png", 0xFFF1FF, 0xC25CFF, 0x3A0C52}};
    for (const Tint& t : tints) {
        TextStyle s = big;
        s.top = hex(t.top);
        s.bottom = hex(t.bottom);
        s.outline = hex(t.outline);
        tree.writePng(t.file, charMap(s, 43, 60, "0123456789"));
    }
}

}  // namespace assetgen
