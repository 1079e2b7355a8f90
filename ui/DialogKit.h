#pragma once

#include <cstdint>

#include <string>

namespace eng {
class EventListenerTouchOneByOne;
class Node;
class FiniteTimeAction;
class Scale9Sprite;
class Sprite;
}  // namespace eng

// The look every dialog shares.

// The pop-in: a scale to 1.05 in 0.15 s, then to 1.0 in 0.1 s.
eng::FiniteTimeAction* zek_CreatePopInAction();
void zek_RunPopIn(eng::Node* node);

// The dimming mask: the 9-slice frame "mask.9.png" (cap insets 2, 2, 2, 2) sized to the window,
// anchored in its middle, with the given opacity. Null (logged) when the frame is missing.
eng::Scale9Sprite* zek_CreateDialogMask(uint8_t opacity);

// Adds to `dialog` (placed at the window's origin), at z-order -1, the mask above centred on the
// window or, when its frame is missing, a plain black layer over the window with the same
// opacity (logged): a question that cannot be dimmed by its picture still opens.
eng::Node* zek_AddDialogDim(eng::Node* dialog, uint8_t opacity);

// The start of a stand-alone dialog (a layer of its own): the dim (opacity 150, zek_AddDialogDim),
// then the panel picture (a frame or a file) at (0.5, 0.54) of the window, z-order 1, popping
// in. Returns the panel; null only without a dialog.
eng::Sprite* zek_AddDialogMaskAndPanel(eng::Node* dialog, const std::string& panelName);
// A single-touch listener bound to `dialog` that claims and swallows every touch, so buttons on
// the dialog (drawn above it) still come first and nothing below reacts. The dispatcher keeps it
// until the dialog goes.
eng::EventListenerTouchOneByOne* zek_SwallowAllTouches(eng::Node* dialog);

inline constexpr const char* kDialogMaskFrame = "mask.9.png";
inline constexpr uint8_t kDialogMaskOpacity = 150;
// Dialogs go above the screen at this z-order.
inline constexpr int kDialogZOrder = 101;
