// One language's worded pictures on the art the screens show them on (a panel's title band
// with its jewels and close button, a button with its sign, the over screen's bar), with the
// free room of each place marked: a reviewer sees at once whether the words keep clear.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Stages.h"
#include "tools/assetgen/Text.h"
#include "tools/assetgen/WordedPictures.h"

namespace assetgen {

namespace {

struct Piece {
    std::string frame;  // a sprite frame, centred at (x, y) from the art's top-left
    double x, y;
};

// What a picture is shown on: `art` (a file when `artIsFile`, else a frame), cut to its top
// `cropHeight` pixels when > 0; the picture's centre from the art's top-left; more pieces.
struct Setting {
    std::string art;
    bool artIsFile;
    int cropHeight;
    double x, y;
    std::vector<Piece> pieces;
};

Setting settingFor(const std::string& prefix) {
    using namespace places;
    auto fromTop = [](const PanelArt& p, double yUpFromCentre) { return p.height / 2.0 - yUpFromCentre; };
    const double gemCloseX = kRevivePanel.width / 2.0 + kGemCloseFromCentreX;
    if (prefix == "setting/setting_lan/setting_title_" || prefix == "relive/lan/continue_") {
        // SettingDialog puts its title at y 314, ReviveDialog at y 310; both close buttons at 313.
        const double y = fromTop(kRevivePanel, prefix == "relive/lan/continue_" ? 310 : 314);
        return {"img/bg_revive.png",
                true,
                150,
                kRevivePanel.width / 2.0,
                y,
                {{"relive/gem_btn_close.png", gemCloseX, fromTop(kRevivePanel, 313)}}};
    }
    if (prefix == "quit/label_quit_title_" || prefix == "tips/label_tips_title_")
        return {"img/bg_dialog_small.png", true, 170, kSmallPanel.width / 2.0, 88, {}};
    if (prefix == "rate_intercept/label_rate_title_" || prefix == "rate_intercept/label_review_title_")
        return {"img/bg_dialog.png",      true, 150,
                kDialogPanel.width / 2.0, 80,   {{"dialog/close.png", double(kDialogPanel.width), 0}}};
    if (prefix == "setting/setting_lan/setting_replay_" ||
        prefix == "setting/setting_lan/setting_continue_") {
        const bool replay = prefix == "setting/setting_lan/setting_replay_";
        const double mid = kWideButtonHeight / 2.0;
        return {replay ? "setting/setting_btn_red.png" : "setting/setting_btn_green.png",
                false,
                0,
                kWideButtonWidth * kWideButtonWordsAt,
                mid,
                {{replay ? "setting/setting_replay_sign.png" : "setting/setting_continue_sign.png",
                  kWideButtonWidth * kWideButtonSignAt, mid}}};
    }
    if (prefix == "rate_intercept/label_btn_disable_rate_")
        return {"dialog/btn_bottom_grey.png", false, 0, kDialogButtonWidth / 2.0,
                kDialogButtonHeight / 2.0,    {}};
    if (prefix == "rate_intercept/label_btn_rate_" || prefix == "rate_intercept/label_btn_close_")
        return {"dialog/btn_red.png", false, 0, kDialogButtonWidth / 2.0, kDialogButtonHeight / 2.0, {}};
    if (prefix == "dialog/write_reviews_")
        return {"dialog/write_reviews.png", false, 0, kReviewButtonWidth / 2.0,
                kReviewButtonHeight / 2.0,  {}};
    if (prefix == "dialog/love_game_")
        return {"dialog/textbox.png", false, 0, kTextBoxWidth / 2.0, kTextBoxHeight / 2.0, {}};
    if (prefix == "over/title_")
        return {"img/board/top_bg.png", true, 0, kTopBarWidth / 2.0, kTopBarHeight / 2.0 + 4, {}};
    return {"", false, 0, 360, 50, {}};  // the over screen's headings stand on the background
}

constexpr int kPad = 40;  // room around the art for pieces that stand over its edge

Surface tileFor(const AssetTree& tree, const WordedPicture& p, const std::string& stem) {
    const Setting s = settingFor(p.prefix);
    Surface art = s.art.empty() ? Surface(720, 100)
                  : s.artIsFile ? generatedFile(tree, s.art)
                                : Surface(generatedFrame(tree, s.art));
    const int artH = s.cropHeight > 0 ? std::min(s.cropHeight, art.height()) : art.height();
    Surface tile(art.width() + 2 * kPad, artH + 2 * kPad);
    Pen cr(tile);
    setColor(cr, hex(0x1B1248));
    cairo_paint(cr);
    cairo_save(cr);
    cairo_rectangle(cr, kPad, kPad, art.width(), artH);
    cairo_clip(cr);
    paintAt(cr, art, kPad, kPad);
    cairo_restore(cr);
    for (const Piece& piece : s.pieces) {
        const Surface& f = generatedFrame(tree, piece.frame);
        paintAt(cr, f, kPad + piece.x - f.width() / 2.0, kPad + piece.y - f.height() / 2.0);
    }
    const Surface& words = generatedFrame(tree, p.prefix + stem + ".png");
    const double left = kPad + s.x - words.width() / 2.0, top = kPad + s.y - words.height() / 2.0;
    paintAt(cr, words, left, top);
    // The free room (cyan) and the picture's box (yellow, red when it leaves the room).
    const bool fits = words.width() <= p.place.maxWidth() && words.height() <= p.place.maxHeight;
    cairo_set_line_width(cr, 1);
    setColor(cr, hex(0x3FE0FF), 0.8);
    for (double x : {p.place.left, p.place.right}) {
        cairo_move_to(cr, kPad + x + 0.5, top - 6);
        cairo_line_to(cr, kPad + x + 0.5, top + words.height() + 6);
    }
    cairo_stroke(cr);
    setColor(cr, fits ? hex(0xFFE066) : hex(0xFF3040), fits ? 0.55 : 1.0);
    cairo_rectangle(cr, left + 0.5, top + 0.5, words.width() - 1, words.height() - 1);
    cairo_stroke(cr);
    return tile;
}

}  // namespace

void writeWordsSheet(const AssetTree& tree, const std::string& path, const std::string& stem) {
    TextStyle caption;
    caption.size = 16;
    caption.bold = false;
    caption.families = "DejaVu Sans";
    caption.outlineWidth = 0;
    caption.shadowAlpha = 0;
    caption.top = caption.bottom = Rgb{0.92, 0.92, 0.92};
    const int sheetW = 1640, gap = 12, captionH = 26;
    struct Placed {
        Surface tile;
        std::string text;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = gap, y = gap, rowH = 0;
    for (const WordedPicture& p : kPictures) {
        Surface tile = tileFor(tree, p, stem);
        const Surface& words = generatedFrame(tree, std::string(p.prefix) + stem + ".png");
        std::string text = std::string(p.prefix) + stem + ": " + std::to_string(words.width()) + " x " +
                           std::to_string(words.height()) + ", room " + std::to_string(p.place.maxWidth()) +
                           " x " + std::to_string(p.place.maxHeight);
        if (x + tile.width() + gap > sheetW) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        const int w = tile.width(), h = tile.height();
        placed.push_back({std::move(tile), text, x, y});
        x += w + gap;
        rowH = std::max(rowH, h + captionH);
    }
    Surface sheet(sheetW, y + rowH + gap);
    Pen cr(sheet);
    setColor(cr, hex(0x2B2B33));
    cairo_paint(cr);
    for (const Placed& p : placed) {
        caption.maxWidth = p.tile.width();
        paintAt(cr, renderText(p.text, caption), p.x, p.y);
        paintAt(cr, p.tile, p.x, p.y + captionH);
    }
    sheet.writePng(path);
}

}  // namespace assetgen
