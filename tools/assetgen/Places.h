#pragma once

// Where the worded pictures are shown, in one place: the measures of the art they sit on (the
// generator draws the panels, buttons and close buttons from these numbers) and the positions
// the screens give them. Each picture is fitted into the free width of its place: between the
// title band's two jewels, left of a close button, right of a button's sign. A layout check
// may read the same numbers for the obstacles' boxes.
//
// Coordinates are the art's own pixels, x from the left; a place is centred on `anchorX`
// because the screens centre the picture there. A screen mirrored for right-to-left reading
// (the sign at 0.8 of a button, the words at 0.42) leaves every room as wide as here.

#include <algorithm>

namespace assetgen::places {

// A dialog panel: rounded, with a header band `kHeaderInset` in from each side whose ends each
// hold a small jewel.
struct PanelArt {
    int width, height;
    double headerCentreFromTop, headerHeight;
};
inline constexpr PanelArt kRevivePanel{580, 760, 70, 92};  // "img/bg_revive.png" (settings, revive)
inline constexpr PanelArt kDialogPanel{580, 680, 72, 92};  // "img/bg_dialog.png" (terms, rating)
inline constexpr PanelArt kSmallPanel{580, 470, 88, 92};   // "img/bg_dialog_small.png" (quit, restart)
inline constexpr double kHeaderInset = 30;
inline constexpr double kOrnamentRadius = 10;  // the jewel's size; its picture is 2.6 r square
inline constexpr int kOrnamentBox = int(kOrnamentRadius * 2.6);

// The left and right edges of the jewels' pictures on a panel.
constexpr double ornamentCentreX(const PanelArt& p, bool right) {
    return right ? p.width - kHeaderInset - p.headerHeight / 2 : kHeaderInset + p.headerHeight / 2;
}
constexpr double leftOrnamentEnd(const PanelArt& p) {
    return ornamentCentreX(p, false) + kOrnamentBox / 2.0;
}
constexpr double rightOrnamentStart(const PanelArt& p) {
    return ornamentCentreX(p, true) - kOrnamentBox / 2.0;
}

// Round close buttons: "relive/gem_btn_close.png" (settings, revive) and "dialog/close.png"
// (rating prompts), diameters in pixels.
inline constexpr int kGemCloseDiameter = 76;
inline constexpr int kDialogCloseDiameter = 72;
// SettingDialog and ReviveDialog put the gem close button at (240, 313) from the panel's centre.
inline constexpr double kGemCloseFromCentreX = 240;

// The settings dialog's two wide buttons ("setting/setting_btn_red.png", "..._green.png"): the
// sign (a 64-pixel picture) at 0.2 of the width, the words at 0.58 (SettingDialog.cpp).
inline constexpr int kWideButtonWidth = 440, kWideButtonHeight = 116;
inline constexpr double kWideButtonSignAt = 0.2, kWideButtonWordsAt = 0.58;
inline constexpr int kSignSize = 64;

// Plain buttons that hold only their words, centred: the rating prompt's
// ("dialog/btn_red.png", "dialog/btn_bottom_grey.png") and the simple prompt's
// ("dialog/write_reviews.png").
inline constexpr int kDialogButtonWidth = 300, kDialogButtonHeight = 100;
inline constexpr int kReviewButtonWidth = 320, kReviewButtonHeight = 100;
// "dialog/textbox.png", which holds the simple prompt's question picture.
inline constexpr int kTextBoxWidth = 500, kTextBoxHeight = 160;

// "img/board/top_bg.png", which holds the over screen's title: a rounded bar `kTopBarInset` in
// from the sides with round ends of `kTopBarRadius`.
inline constexpr int kTopBarWidth = 664, kTopBarHeight = 130;
inline constexpr double kTopBarInset = 6, kTopBarRadius = 40;

// What a designer leaves free: between the words and a jewel, a sign or a close button, and
// between the words and the rounded end of a button or bar.
inline constexpr double kClearance = 10;
inline constexpr double kEdgeMargin = 20;

// A worded picture's place: the picture is centred at `anchorX`, and the free room runs from
// `left` to `right` (the obstacles less the clearance); the picture may be as wide as twice the
// smaller side of that room.
struct Place {
    double anchorX, left, right;
    int maxHeight;
    constexpr int maxWidth() const { return int(2 * std::min(anchorX - left, right - anchorX)); }
};

// A title centred on a panel's header band, between its jewels; with `closeFromCentreX` > 0 a
// close button of `closeDiameter` stands to the right.
constexpr Place panelTitle(const PanelArt& p, double closeFromCentreX = 0, int closeDiameter = 0) {
    double right = rightOrnamentStart(p);
    if (closeFromCentreX > 0)
        right = std::min(right, p.width / 2.0 + closeFromCentreX - closeDiameter / 2.0);
    return Place{p.width / 2.0, leftOrnamentEnd(p) + kClearance, right - kClearance, int(p.headerHeight) - 8};
}

// Words beside the sign of a settings button, up to the button's right end.
constexpr Place wideButtonWords() {
    const double signEnd = kWideButtonWidth * kWideButtonSignAt + kSignSize / 2.0;
    return Place{kWideButtonWidth * kWideButtonWordsAt, signEnd + kClearance, kWideButtonWidth - kEdgeMargin,
                 66};
}

// Words alone on a button, box or bar, centred, `edge` in from both sides.
constexpr Place centredWords(int width, double edge, int maxHeight) {
    return Place{width / 2.0, edge, width - edge, maxHeight};
}

inline constexpr Place kSettingTitle = panelTitle(kRevivePanel, kGemCloseFromCentreX, kGemCloseDiameter);
inline constexpr Place kReviveTitle = panelTitle(kRevivePanel, kGemCloseFromCentreX, kGemCloseDiameter);
// The rating prompt's close button sits on the panel's corner, above the title's band.
inline constexpr Place kRateTitle = panelTitle(kDialogPanel);
inline constexpr Place kQuestionTitle = panelTitle(kSmallPanel);
inline constexpr Place kSettingButtonWords = wideButtonWords();
inline constexpr Place kDialogButtonWords = centredWords(kDialogButtonWidth, kEdgeMargin, 60);
inline constexpr Place kReviewButtonWords = centredWords(kReviewButtonWidth, kEdgeMargin, 60);
inline constexpr Place kTextBoxWords = centredWords(kTextBoxWidth, kEdgeMargin, 74);
// The over screen's title keeps out of the top bar's round ends.
inline constexpr Place kOverTitle = centredWords(kTopBarWidth, kTopBarInset + kTopBarRadius + 6, 96);
// The over screen's "score" and "best" headings stand alone on the screen.
inline constexpr Place kOverHeading = centredWords(720, 190, 66);

}  // namespace assetgen::places
