#pragma once

#include <cstdint>

namespace eng {
class Node;
class FiniteTimeAction;
class Scale9Sprite;
}  // namespace eng

// The look every dialog shares.

// The pop-in: a scale to 1.05 in 0.15 s, then to 1.0 in 0.1 s.
eng::FiniteTimeAction* zek_CreatePopInAction();
void zek_RunPopIn(eng::Node* node);

// The dimming mask: the 9-slice frame "mask.9.png" (cap insets 2, 2, 2, 2) sized to the window,
// anchored in its middle, with the given opacity. Null (logged) when the frame is missing.
eng::Scale9Sprite* zek_CreateDialogMask(uint8_t opacity);

inline constexpr const char* kDialogMaskFrame = "mask.9.png";
inline constexpr uint8_t kDialogMaskOpacity = 150;
// Dialogs go above the screen at this z-order.
inline constexpr int kDialogZOrder = 101;
