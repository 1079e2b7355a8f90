// A mock-up of the game scene at the design size, drawn from the generated pictures, so a
// reviewer sees the pieces together as a player would.
#include <stb_image.h>

#include <stdexcept>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Places.h"
#include "tools/assetgen/Stages.h"

namespace assetgen {

// Composes 720 by 1280 mock-ups of the game, settings, game-over and splash screens from the
// generator's own output. Atlas frames are looked up by name in the tree's memory, whatever atlas
// holds them, while loose pictures are read back from disk under the tree's root, so both must
// have been produced before a preview is drawn. Each writer paints from back to front and then
// saves to the path it was given. A picture that cannot be found throws, which ends that preview
// before its file is written.
const Surface& generatedFrame(const AssetTree& tree, const std::string& name) {
    for (const auto& [atlas, frames] : tree.atlases())
        for (const FrameArt& f : frames)
            if (f.name == name)
                return f.image;
    throw std::runtime_error("preview: no frame " + name);
}

// Decodes a written picture into a new cairo surface, converting stb_image's pixel layout to
// cairo's. The caller owns the result, unlike a frame, which is a reference into the tree.
Surface generatedFile(const AssetTree& tree, const std::string& name) {
    std::string path = tree.root() + "/" + name;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, so a JPEG arrives with alpha 255;
    // `n` receives the file's own channel count.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px)
        throw std::runtime_error("preview: cannot read " + path);
    Surface s(w, h);
    // cairo wants a flush before its pixels are touched directly, and the matching mark_dirty
    // after the loop, or it may go on using stale contents.
    cairo_surface_flush(s.get());
    unsigned char* d = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The source rows are packed at w * 4 bytes, but cairo's rows are `stride` bytes
            // apart, which may be more.
            const unsigned char* p = px + (size_t(y) * w + x) * 4;
            unsigned char* q = d + y * stride + x * 4;
            unsigned a = p[3];
            // cairo keeps colours multiplied by alpha, in B, G, R, A byte order on a little-endian
            // machine. RGBA (200, 100, 50, 128) is stored as 25, 50, 100, 128.
            q[0] = (unsigned char)(p[2] * a / 255);
            q[1] = (unsigned char)(p[1] * a / 255);
            q[2] = (unsigned char)(p[0] * a / 255);
            q[3] = (unsigned char)a;
        }
    cairo_surface_mark_dirty(s.get());
    stbi_image_free(px);
    return s;
}

namespace {

const Surface& frame(const AssetTree& tree, const std::string& name) {
    return generatedFrame(tree, name);
}

Surface file(const AssetTree& tree, const std::string& name) {
    return generatedFile(tree, name);
}

// Paints with the centre at (x, y), y measured up from the bottom of the 1280-high screen.
void centred(cairo_t* cr, const Surface& s, double x, double y) {
    // paintAt takes the top left corner with y running down, hence the flip: a picture at y = 636
    // has its middle 644 pixels below the top.
    paintAt(cr, s, x - s.width() / 2.0, 1280 - y - s.height() / 2.0);
}

}  // namespace

// Paints the background, board, blocks, score pieces and praise word, then the plants last so that
// they overlap whatever reaches the edges.
void writeScenePreview(const AssetTree& tree, const std::string& path) {
    Surface scene(720, 1280);
    Pen cr(scene);
    paintAt(cr, file(tree, "img/bg_game.jpg"), 0, 0);
    centred(cr, file(tree, "img/board/board.png"), 360, 636);
    // Some rows of blocks: (row, column, width, colour; 7 = rainbow).
    const int blocks[][4] = {{0, 0, 2, 1}, {0, 2, 1, 3}, {0, 4, 3, 5}, {1, 0, 3, 4},
                             {1, 3, 1, 7}, {1, 5, 2, 6}, {2, 1, 4, 2}, {2, 6, 2, 3},
                             {3, 0, 1, 5}, {3, 2, 2, 1}, {3, 5, 3, 4}, {4, 3, 2, 6}};
    for (const auto& b : blocks) {
        // Width and colour pick the frame: {0, 0, 2, 1} uses "jewel_2_1.png", and {1, 3, 1, 7}
        // uses "jewel_rainbow_1.png", which has no colour number.
        std::string name =
            b[3] == 7 ? "cells/v1/jewel_rainbow_" + std::to_string(b[2]) + ".png"
                      : "cells/v1/jewel_" + std::to_string(b[2]) + "_" + std::to_string(b[3]) + ".png";
        // Cells are 78 pixels square, counted from x = 48 and 255 above the bottom; the extra 78
        // reaches the cell's top edge, which paintAt needs. Row 1, column 3 lands at x = 282, y =
        // 869.
        paintAt(cr, frame(tree, name), 48 + b[1] * 78, 1280 - (255 + b[0] * 78 + 78));
    }
    paintAt(cr, frame(tree, "cells/v1/jewel_disable_2.png"), 48 + 0 * 78, 1280 - (255 + 4 * 78 + 78));
    const Surface& arrow = frame(tree, "cells/v1/tips_arrow_6.png");
    // The added 39 is half a cell, so the arrow is centred on row 4, column 4.
    centred(cr, arrow, 48 + 4 * 78 + 39, 255 + 4 * 78 + 39);
    centred(cr, frame(tree, "game/report_bg.png"), 360, 190);
    centred(cr, file(tree, "img/board/top_bg.png"), 360, 1090 + 65 - 8);
    centred(cr, frame(tree, "game/best_bg.png"), 28 + 150, 1090 + 59);
    centred(cr, frame(tree, "game/cup.png"), 28 + 150 - 125 + 25, 1090 + 64);
    centred(cr, frame(tree, "game/score_bg.png"), 28 + 425, 1090 + 59);
    centred(cr, frame(tree, "game/pause.png"), 28 + 604, 1090 + 61);
    centred(cr, frame(tree, "game/effect/great.png"), 360, 700);
    // `file` returns by value; binding the result to a const reference keeps that surface alive to
    // the end of the function.
    const Surface& top = file(tree, "img/plant_top.png");
    paintAt(cr, top, 0, 0);
    const Surface& bottom = file(tree, "img/plant_bottom.png");
    paintAt(cr, bottom, 0, 1280 - bottom.height());
    scene.writePng(path);
}

// `stem` is the ending of the worded frames' names, so one call shows one set of words; a stem
// without its frames throws.
void writeDialogPreview(const AssetTree& tree, const std::string& path, const std::string& stem) {
    Surface scene(720, 1280);
    Pen cr(scene);
    paintAt(cr, file(tree, "img/bg_game.jpg"), 0, 0);
    setColor(cr, Rgb{0, 0, 0}, 200 / 255.0);
    cairo_paint(cr);
    // The settings dialog, laid out around the window centre (y up).
    const double cx = 360, cy = 640;
    centred(cr, file(tree, "img/bg_revive.png"), cx, cy);
    centred(cr, frame(tree, "setting/setting_lan/setting_title_" + stem + ".png"), cx, cy + 314);
    centred(cr, frame(tree, "relive/gem_btn_close.png"), cx + 240, cy + 313);
    centred(cr, frame(tree, "setting/setting_btn_red.png"), cx, cy + 140);
    // The sign and the words sit where SettingDialog puts them, on the button's middle line.
    const double signX = cx + (places::kWideButtonSignAt - 0.5) * places::kWideButtonWidth;
    // The shares count from the button's left edge, so taking off 0.5 turns them into offsets from
    // its centre: the sign sits at 228 and the words at 395.2.
    const double wordsX = cx + (places::kWideButtonWordsAt - 0.5) * places::kWideButtonWidth;
    centred(cr, frame(tree, "setting/setting_replay_sign.png"), signX, cy + 140);
    centred(cr, frame(tree, "setting/setting_lan/setting_replay_" + stem + ".png"), wordsX, cy + 140);
    centred(cr, frame(tree, "setting/setting_btn_green.png"), cx, cy - 13);
    centred(cr, frame(tree, "setting/setting_continue_sign.png"), signX, cy - 13);
    centred(cr, frame(tree, "setting/setting_lan/setting_continue_" + stem + ".png"), wordsX, cy - 13);
    const char* signs[] = {"setting/setting_soundon_sign.png", "setting/setting_tips_on.png",
                           "setting/setting_share_sign.png", "setting/setting_cmp.png"};
    for (int i = 0; i < 4; ++i) {
        // Four buttons 130 apart, at 165, 295, 425 and 555, which is even about the centre at 360.
        double x = cx - 195 + i * 130;
        centred(cr, frame(tree, "setting/setting_btn_bg.png"), x, cy - 172);
        centred(cr, frame(tree, signs[i]), x, cy - 168);
    }
    centred(cr, frame(tree, "setting/setting_line.png"), cx - 130, cy - 312);
    centred(cr, frame(tree, "setting/setting_line.png"), cx + 130, cy - 312);
    centred(cr, frame(tree, "setting/setting_book.png"), cx - 230, cy - 295);
    centred(cr, frame(tree, "setting/setting_book.png"), cx + 30, cy - 295);
    scene.writePng(path);
}

// Lays the screen out by shares of its height; `y` then steps down from the title bar, through the
// score heading and digits, to the best heading.
void writeOverPreview(const AssetTree& tree, const std::string& path, const std::string& stem) {
    Surface scene(720, 1280);
    Pen cr(scene);
    paintAt(cr, file(tree, "img/bg_game.jpg"), 0, 0);
    const double W = 720, H = 1280;
    double topY = 0.88 * H;
    centred(cr, file(tree, "img/board/top_bg.png"), W / 2, topY);
    centred(cr, frame(tree, "over/title_" + stem + ".png"), W / 2, topY - 4);
    double y = topY - 120;
    centred(cr, frame(tree, "over/score_" + stem + ".png"), W / 2, y);
    // "1234" in the character map.
    Surface digits = file(tree, "img/num_score.png");
    y -= 88;
    const char* score = "1234";
    for (int i = 0; i < 4; ++i) {
        int d = score[i] - '0';
        // A cairo clip can only shrink. Without the save and restore, the second digit's window
        // would be cut by the first one's and show nothing.
        cairo_save(cr);
        // Four digits of 43 pixels are 172 wide, so the row starts 86 left of the centre.
        double x = W / 2 - 86 + i * 43;
        cairo_rectangle(cr, x, H - y - 30, 43, 60);
        cairo_clip(cr);
        // Slides the whole digit strip left until the wanted digit lies under the window. For '3'
        // the window is at x = 360 and the strip starts at 231, so its columns 129 to 172 show.
        cairo_set_source_surface(cr, digits.get(), x - d * 43, H - y - 30);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    y -= 104;
    centred(cr, frame(tree, "over/best_" + stem + ".png"), W / 2, y);
    centred(cr, frame(tree, "game/cup.png"), W / 2 - 145, y - 88);
    centred(cr, frame(tree, "over/play_shadow.png"), W / 2, 0.398 * H - 66);
    centred(cr, frame(tree, "over/play_btn.png"), W / 2, 0.398 * H);
    const char* buttons[] = {"over/rank.png", "over/rate.png", "over/share.png"};
    for (int i = 0; i < 3; ++i) {
        double x = W / 2 - 205 + i * 205;
        centred(cr, frame(tree, "game/blue_bottom_light.png"), x, 0.26 * H - 51);
        centred(cr, frame(tree, buttons[i]), x, 0.26 * H);
    }
    paintAt(cr, file(tree, "img/plant_top.png"), 0, 0);
    const Surface& bottom = file(tree, "img/plant_bottom.png");
    paintAt(cr, bottom, 0, 1280 - bottom.height());
    scene.writePng(path);
}

// Shows the title and a partly filled progress bar over the game background.
void writeSplashPreview(const AssetTree& tree, const std::string& path) {
    Surface scene(720, 1280);
    Pen cr(scene);
    paintAt(cr, file(tree, "img/bg_game.jpg"), 0, 0);
    centred(cr, file(tree, "img/load/title.png"), 360, 0.695 * 1280);
    double loadingY = 0.258 * 1280;
    centred(cr, file(tree, "img/load/loading.png"), 360, loadingY);
    Surface back = file(tree, "img/load/progress_b.png");
    Surface fore = file(tree, "img/load/progress_f.png");
    centred(cr, back, 360, loadingY + 100);
    // The bar at 60 %.
    cairo_save(cr);
    // The same corner that `centred` would work out, needed here because the clip rectangle must
    // start exactly where the bar does.
    double x = 360 - fore.width() / 2.0, y = 1280 - (loadingY + 100) - fore.height() / 2.0;
    // The clip cuts the full bar at 60 % rather than squeezing it, so its left end keeps its
    // shape; the restore frees the plants from the clip.
    cairo_rectangle(cr, x, y, fore.width() * 0.6, fore.height());
    cairo_clip(cr);
    paintAt(cr, fore, x, y);
    cairo_restore(cr);
    paintAt(cr, file(tree, "img/plant_top.png"), 0, 0);
    const Surface& bottom = file(tree, "img/plant_bottom.png");
    paintAt(cr, bottom, 0, 1280 - bottom.height());
    scene.writePng(path);
}

}  // namespace assetgen
