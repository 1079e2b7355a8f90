// Buttons, panels and pieces of the game-over screen, the revive offer, the dialogs and the
// settings ("img/new_ui.plist", "img/common_ui.plist", "plist/setting_ui.plist").
#include <cmath>
#include <string>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Places.h"
#include "tools/assetgen/Stages.h"

namespace assetgen {

// Draws the controls and ornaments of the game-over screen, the revive offer, the dialogs and the
// settings, each on a transparent surface of its own. Small helpers build the shapes from shared
// button faces, icons and gradients, and generateScreens hands the results to the tree under an
// atlas and a frame name. Those names are what the previews look pictures up by, so a rename has
// to be made in both places. Sizes that decide how much room the words have come from `places`,
// which keeps the art and the text layout in step.
Surface miniGem(int colour, double r);

namespace {

const char* kNewUi = "img/new_ui.plist";
const char* kCommon = "img/common_ui.plist";
const char* kSetting = "plist/setting_ui.plist";

using icons::Icon;

Surface wideButton(int w, int h, Rgb face, int iconOrNone = -1, double iconSize = 0) {
    Surface s(w, h);
    {
        Pen cr(s);
        double lip = std::max(6.0, h * 0.1);
        buttonFace(cr, 1, 1, w - 2, h - 2, std::min(h * 0.36, 40.0), lip, face);
        // The icon is centred on the face above the lip, not on the whole picture: at 132 high its
        // middle is at 59.4 instead of 66.
        if (iconOrNone >= 0)
            icons::draw(cr, Icon(iconOrNone), w / 2.0, (h - lip) / 2.0, iconSize, darken(face, 0.6));
    }
    return s;
}

// Like wideButton, a negative icon number leaves the face bare. The icon is lifted by 4 % of the
// diameter: at 122 it is centred at 56.12 and is 61 in size.
Surface roundButton(int d, Rgb face, int iconOrNone, double iconScale = 0.5) {
    Surface s(d, d);
    {
        Pen cr(s);
        roundButtonFace(cr, d / 2.0, d / 2.0, d - 2, face);
        if (iconOrNone >= 0)
            icons::draw(cr, Icon(iconOrNone), d / 2.0, d / 2.0 - d * 0.04, d * iconScale, darken(face, 0.6));
    }
    return s;
}

// Draws a unit circle under a scale of half the width and half the height, which makes an ellipse
// that just fills the surface; 330 by 44 gives radii of 165 and 22.
Surface groundShadow(int w, int h) {
    Surface s(w, h);
    Pen cr(s);
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0, h / 2.0);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    addStop(p, 0, Rgb{0, 0, 0.05}, 0.55);
    addStop(p, 1, Rgb{0, 0, 0.05}, 0);
    // cairo ties a pattern to the coordinates in force when it becomes the source, so the scale
    // has to come first for the fade to follow the ellipse.
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    return s;
}

// Builds the cup in fixed pixels about the middle line x = 115, from back to front: glow, handles,
// bowl, stem, base and gem. Changing W alone would move the glow but not the cup.
Surface bigTrophy() {
    const int W = 230, H = 220;
    Surface s(W, H);
    {
        Pen cr(s);
        Rgb g = ui::kGold;
        radialGlow(cr, W / 2.0, 90, 110, hex(0xFFE7A0), 0.5);
        cairo_set_line_width(cr, 14);
        setColor(cr, darken(g, 0.3));
        // The handles are two facing half circles, stroked before the bowl so that it is painted
        // over them where they meet. Each stroke clears its path, so no line joins one handle to
        // the other.
        cairo_arc(cr, 62, 70, 30, kPi * 0.5, kPi * 1.5);
        cairo_stroke(cr);
        cairo_arc(cr, 168, 70, 30, -kPi * 0.5, kPi * 0.5);
        cairo_stroke(cr);
        cairo_move_to(cr, 55, 28);
        cairo_line_to(cr, 175, 28);
        cairo_curve_to(cr, 175, 110, 150, 140, 115, 142);
        cairo_curve_to(cr, 80, 140, 55, 110, 55, 28);
        cairo_close_path(cr);
        // The shading runs across the bowl from edge to edge, with its brightest stop at 0.35, or
        // x = 97, left of the middle, which makes the metal look round.
        cairo_pattern_t* p = cairo_pattern_create_linear(55, 0, 175, 0);
        addStop(p, 0, darken(g, 0.2));
        addStop(p, 0.35, lighten(g, 0.55));
        addStop(p, 0.6, g);
        addStop(p, 1, darken(g, 0.35));
        cairo_set_source(cr, p);
        // Keeps the path so that the dark outline can follow the same curve.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColor(cr, darken(g, 0.6));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        roundedRect(cr, 102, 140, 26, 30, 4);
        fillVertical(cr, 140, 170, g, darken(g, 0.35));
        // fillVertical leaves the path in place, as the outlines drawn after it rely on. Clearing
        // the stem's path here keeps the next stroke to the base alone.
        cairo_new_path(cr);
        roundedRect(cr, 70, 168, 90, 30, 8);
        fillVertical(cr, 168, 198, lighten(g, 0.25), darken(g, 0.4));
        setColor(cr, darken(g, 0.6));
        cairo_stroke(cr);
        Surface gem = miniGem(5, 22);
        // Half of the gem's own size is taken off, so it stays centred at (115, 78) whatever size
        // miniGem gives its picture.
        paintAt(cr, gem, 115 - gem.width() / 2.0, 78 - gem.height() / 2.0);
    }
    return s;
}

Surface wing() {
    // The left wing; the screen mirrors it for the right one.
    const int W = 160, H = 130;
    Surface s(W, H);
    {
        Pen cr(s);
        for (int i = 0; i < 5; ++i) {
            // Each feather moves and turns the axes afresh; without the save and restore the turns
            // would add up from one to the next.
            cairo_save(cr);
            cairo_translate(cr, 148, 100);
            cairo_rotate(cr, -kPi * (0.06 + i * 0.11));
            // Feathers get shorter by 16 each, from 140 down to 76, while all of them start from
            // the same root point.
            double len = 140 - i * 16;
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, -len * 0.3, -18, -len * 0.8, -16, -len, 0);
            cairo_curve_to(cr, -len * 0.8, 14, -len * 0.3, 16, 0, 0);
            cairo_close_path(cr);
            fillVertical(cr, -18, 16, Rgb{1, 1, 1}, hex(0xCFE3FF));
            setColor(cr, hex(0x6C7FB8));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    return s;
}

// Lays two four-pointed stars over a glow. The smaller one is turned by an eighth of a circle, so
// its points fall between those of the larger.
Surface sparkleLight(int size) {
    Surface s(size, size);
    Pen cr(s);
    double c = size / 2.0;
    radialGlow(cr, c, c, c, hex(0xFFF3B0), 0.7);
    starPath(cr, c, c, c * 0.95, c * 0.14, 4, 0);
    setColor(cr, Rgb{1, 1, 1}, 0.95);
    cairo_fill(cr);
    starPath(cr, c, c, c * 0.5, c * 0.1, 4, kPi / 4);
    setColor(cr, Rgb{1, 1, 1}, 0.7);
    cairo_fill(cr);
    return s;
}

Surface splash(int size) {
    Surface s(size, size);
    Pen cr(s);
    radialGlow(cr, size / 2.0, size / 2.0, size / 2.0, hex(0xFFD36A), 0.6);
    rays(cr, size / 2.0, size / 2.0, size / 2.0, 12, hex(0xFFF1B8), 0.75);
    return s;
}

// Both states share one box and one size, so they can be swapped in place. The 3-pixel inset
// leaves room for the outer half of the 3-pixel outline.
Surface checkbox(bool ticked) {
    Surface s(48, 48);
    Pen cr(s);
    roundedRect(cr, 3, 3, 42, 42, 10);
    fillVertical(cr, 3, 45, hex(0xFFFFFF), hex(0xDCD3F0));
    cairo_set_line_width(cr, 3);
    setColor(cr, ui::kOutline);
    cairo_stroke(cr);
    if (ticked)
        icons::draw(cr, Icon::Check, 25, 24, 34, hex(0x0E5A24), ui::kGreen);
    return s;
}

// The fill is slightly see-through at 0.92, so a little of whatever lies behind still shows.
Surface textBackground(int w, int h) {
    Surface s(w, h);
    Pen cr(s);
    roundedRect(cr, 1, 1, w - 2, h - 2, 22);
    fillVertical(cr, 1, h - 1, hex(0x120B33), hex(0x1E1450), 0.92);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0.7, 0.6, 1}, 0.45);
    cairo_stroke(cr);
    return s;
}

// The picture grows by 4 pixels for each step of `index`, from 84 at 0 to 100 at 4. The lit and
// unlit versions of one index have the same size and shape and differ only in colour, so one can
// replace the other without a jump.
Surface ratingStar(int index, bool lit) {
    int size = 84 + index * 4;
    Surface s(size, size);
    {
        Pen cr(s);
        double c = size / 2.0;
        starPath(cr, c, c + size * 0.03, size * 0.46, size * 0.21, 5, 0);
        if (lit)
            fillVertical(cr, 0, size, lighten(ui::kGold, 0.5), darken(ui::kGold, 0.15));
        else
            fillVertical(cr, 0, size, hex(0x6A5C9A), hex(0x3C3266));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 4);
        setColor(cr, lit ? darken(ui::kGold, 0.55) : hex(0x1E163E));
        cairo_stroke(cr);
        // A small pale star, up and to the left of the centre, serves as a highlight; it is much
        // fainter when unlit.
        starPath(cr, c - size * 0.06, c - size * 0.04, size * 0.2, size * 0.09, 5, 0);
        setColor(cr, Rgb{1, 1, 1}, lit ? 0.55 : 0.15);
        cairo_fill(cr);
    }
    return s;
}

// Shrinks the 84-pixel star to 72 and sets five of them 76 apart, leaving gaps of 4. The last one
// ends at 8 + 304 + 72 = 384, inside the width of 390.
Surface fiveStars() {
    Surface s(390, 80);
    Pen cr(s);
    for (int i = 0; i < 5; ++i) {
        Surface st = ratingStar(0, true);
        cairo_save(cr);
        cairo_translate(cr, 8 + i * 76, 4);
        cairo_scale(cr, 72.0 / st.width(), 72.0 / st.height());
        paintAt(cr, st, 0, 0);
        cairo_restore(cr);
    }
    return s;
}

// A rule that fades out at both ends: over a width of 460 it is at full strength from 69 to 391.
Surface line(int w, int h, Rgb c) {
    Surface s(w, h);
    Pen cr(s);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    addStop(p, 0, c, 0);
    addStop(p, 0.15, c, 0.9);
    addStop(p, 0.85, c, 0.9);
    addStop(p, 1, c, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return s;
}

Surface solid(int w, int h, Rgb c) {
    Surface s(w, h);
    Pen cr(s);
    setColor(cr, c);
    cairo_paint(cr);
    return s;
}

Surface flashBand() {
    // A slanted band of light swept across buttons and blocks.
    const int W = 90, H = 160;
    Surface s(W, H);
    Pen cr(s);
    cairo_move_to(cr, 34, 0);
    cairo_line_to(cr, 70, 0);
    cairo_line_to(cr, 56, H);
    cairo_line_to(cr, 20, H);
    cairo_close_path(cr);
    // The fade spans the outermost corners, x = 20 to 70, and peaks at 45. It runs straight
    // across, so only the band's edges slant, not its brightest line.
    cairo_pattern_t* p = cairo_pattern_create_linear(20, 0, 70, 0);
    addStop(p, 0, Rgb{1, 1, 1}, 0);
    addStop(p, 0.5, Rgb{1, 1, 1}, 0.85);
    addStop(p, 1, Rgb{1, 1, 1}, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return s;
}

// Twelve dots on a circle of radius 34 grow, brighten and turn from gold to white, giving one
// still picture with a head and a tail.
Surface spinner() {
    const int S = 96;
    Surface s(S, S);
    Pen cr(s);
    for (int i = 0; i < 12; ++i) {
        double a = 2 * kPi * i / 12;
        double x = S / 2.0 + std::cos(a) * 34, y = S / 2.0 + std::sin(a) * 34;
        cairo_arc(cr, x, y, 4 + i * 0.45, 0, 2 * kPi);
        // Dividing by 11 lets the last dot reach pure white and full alpha exactly. Its radius is
        // 8.95, so the ring ends about 43 from the centre, inside the 48 available.
        setColor(cr, mix(ui::kGold, Rgb{1, 1, 1}, i / 11.0), 0.2 + 0.8 * i / 11.0);
        cairo_fill(cr);
    }
    return s;
}

// Drawn by hand because wideButton takes a single icon and this face needs two, with the play sign
// over the video sign and filled with the button's own green.
Surface videoButton() {
    Surface s(330, 132);
    {
        Pen cr(s);
        buttonFace(cr, 1, 1, 328, 130, 44, 12, ui::kGreen);
        icons::draw(cr, Icon::Video, 165, 58, 74, darken(ui::kGreen, 0.6));
        icons::draw(cr, Icon::Play, 154, 58, 26, darken(ui::kGreen, 0.6), ui::kGreen);
    }
    return s;
}

}  // namespace

// Fills three atlases, one group of frames for each. It has to run before the previews, which
// throw on a frame they cannot find.
void generateScreens(AssetTree& tree) {
    // Game-over screen.
    tree.addFrame(kNewUi, "over/play_btn.png", wideButton(330, 132, ui::kGreen, int(Icon::Play), 86));
    tree.addFrame(kNewUi, "over/play_shadow.png", groundShadow(330, 44));
    tree.addFrame(kNewUi, "over/rank.png", roundButton(122, ui::kBlue, int(Icon::Podium)));
    tree.addFrame(kNewUi, "over/rate.png", roundButton(122, hex(0xF5A623), int(Icon::Star)));
    tree.addFrame(kNewUi, "over/share.png", roundButton(122, hex(0xB455E8), int(Icon::Share)));
    tree.addFrame(kNewUi, "over/new_best_cup.png", bigTrophy());
    tree.addFrame(kNewUi, "over/best_splash.png", splash(440));
    tree.addFrame(kNewUi, "over/new_best_wing_left.png", wing());
    tree.addFrame(kNewUi, "over/best_light.png", sparkleLight(84));
    // Revive offer.
    tree.addFrame(kNewUi, "relive/btn_video.png", videoButton());
    // panelTitle uses the same diameter to find the title's room: the button starts at 290 + 240 -
    // 38 = 492, just past the jewel at 491. A diameter above 78 would therefore narrow the titles.
    tree.addFrame(kNewUi, "relive/gem_btn_close.png",
                  roundButton(places::kGemCloseDiameter, ui::kRed, int(Icon::Cross), 0.46));
    // Star-rating prompt.
    tree.addFrame(kNewUi, "rate_intercept/checkbox_no.png", checkbox(false));
    tree.addFrame(kNewUi, "rate_intercept/checkbox_yes.png", checkbox(true));
    tree.addFrame(kNewUi, "rate_intercept/rate_txt_bg.png", textBackground(480, 120));
    // Ten frames, "star_0_0" to "star_4_1": the first number is the place in the row, which also
    // sets the size, and the second is 1 when lit.
    for (int i = 0; i < 5; ++i)
        for (int lit = 0; lit < 2; ++lit)
            tree.addFrame(kNewUi,
                          "rate_intercept/star_" + std::to_string(i) + "_" + std::to_string(lit) + ".png",
                          ratingStar(i, lit == 1));

    // Dialog pieces shared by several screens.
    tree.addFrame(kCommon, "dialog/btn_bottom_grey.png",
                  wideButton(places::kDialogButtonWidth, places::kDialogButtonHeight, ui::kGrey));
    tree.addFrame(kCommon, "dialog/btn_red.png",
                  wideButton(places::kDialogButtonWidth, places::kDialogButtonHeight, ui::kRed));
    tree.addFrame(kCommon, "dialog/close.png",
                  roundButton(places::kDialogCloseDiameter, ui::kRed, int(Icon::Cross), 0.46));
    tree.addFrame(kCommon, "dialog/rate_five.png", fiveStars());
    tree.addFrame(kCommon, "dialog/split.png", line(460, 4, ui::kGold));
    tree.addFrame(kCommon, "dialog/textbox.png",
                  textBackground(places::kTextBoxWidth, places::kTextBoxHeight));
    tree.addFrame(kCommon, "dialog/write_reviews.png",
                  wideButton(places::kReviewButtonWidth, places::kReviewButtonHeight, ui::kGreen));
    tree.addFrame(kCommon, "quit/btn_quit.png", wideButton(240, 110, ui::kRed));
    tree.addFrame(kCommon, "quit/btn_playon.png", wideButton(240, 110, ui::kGreen));
    tree.addFrame(kCommon, "quit/btn_playon2.png", icons::picture(Icon::Check, 64, darken(ui::kRed, 0.6)));
    tree.addFrame(kCommon, "quit/btn_quit2.png", icons::picture(Icon::Play, 64, darken(ui::kGreen, 0.6)));
    tree.addFrame(kCommon, "terms_accept/accept.png", icons::picture(Icon::Check, 72, darken(ui::kRed, 0.6)));
    tree.addFrame(kCommon, "terms_accept/book.png",
                  icons::picture(Icon::Book, 40, hex(0x1F5C8A), hex(0x46C5FA)));
    tree.addFrame(kCommon, "terms_accept/label_line.png", line(300, 3, hex(0x46C5FA)));
    tree.addFrame(kCommon, "mask.9.png", solid(8, 8, Rgb{0, 0, 0}));
    tree.addFrame(kCommon, "flash.png", flashBand());
    tree.addFrame(kCommon, "circle_progress.png", spinner());

    // Settings.
    tree.addFrame(kSetting, "setting/setting_btn_bg.png", roundButton(112, hex(0x5B6CF0), -1));
    // The button is left bare, as its sign and its words are separate frames laid on top, so the
    // words can change with the language.
    tree.addFrame(kSetting, "setting/setting_btn_green.png",
                  wideButton(places::kWideButtonWidth, places::kWideButtonHeight, ui::kGreen));
    tree.addFrame(kSetting, "setting/setting_btn_red.png",
                  wideButton(places::kWideButtonWidth, places::kWideButtonHeight, ui::kRed));
    Rgb signOutline = hex(0x1B1450);
    // wideButtonWords counts on this size: the sign ends at 88 + 32 = 120, which leaves words
    // centred at 255.2 a width of 250.
    tree.addFrame(kSetting, "setting/setting_continue_sign.png",
                  icons::picture(Icon::Play, places::kSignSize, signOutline));
    tree.addFrame(kSetting, "setting/setting_replay_sign.png",
                  icons::picture(Icon::Replay, places::kSignSize, signOutline));
    tree.addFrame(kSetting, "setting/setting_share_sign.png", icons::picture(Icon::Share, 64, signOutline));
    tree.addFrame(kSetting, "setting/setting_soundon_sign.png",
                  icons::picture(Icon::SoundOn, 64, signOutline));
    // The off signs pass a pale grey fill of their own, so on and off differ in colour as well as
    // in icon.
    tree.addFrame(kSetting, "setting/setting_soundoff_sign.png",
                  icons::picture(Icon::SoundOff, 64, signOutline, hex(0xC9C4DD)));
    tree.addFrame(kSetting, "setting/setting_tips_on.png",
                  icons::picture(Icon::BulbOn, 64, signOutline, hex(0xFFF1A8)));
    tree.addFrame(kSetting, "setting/setting_tips_off.png",
                  icons::picture(Icon::BulbOff, 64, signOutline, hex(0xC9C4DD)));
    tree.addFrame(kSetting, "setting/setting_cmp.png", icons::picture(Icon::Shield, 64, signOutline));
    tree.addFrame(kSetting, "setting/setting_line.png", line(200, 3, hex(0xBF828A)));
    tree.addFrame(kSetting, "setting/setting_book.png",
                  icons::picture(Icon::Book, 36, hex(0x5A2A34), hex(0xBF828A)));
}

}  // namespace assetgen
