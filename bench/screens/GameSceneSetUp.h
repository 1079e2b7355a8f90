#pragma once

#include "engine/base/Geometry.h"

// The game scene the benchmarks measure: a saved board one move from a clear, the tutorial done,
// what the splash loads loaded, settled for a second. Shared so that every figure is of one scene.
namespace gamescene {

// One cell of the board in design units, and the middle of row 2's two-wide block (the block
// whose move one column to the left starts the clear).
constexpr float kCell = 78;
const eng::Vec2 kClearMoveStart(48 + 7 * kCell, 250 + 2 * kCell + kCell / 2);

// The saved settings that open that board: written into this process's settings store.
void writeSavedBoard();
// That scene in this process's engine, `size` pixels and design units alike, on a manual clock,
// after 60 frames; the Director's draw function is the caller's (set before or after).
void open(eng::Size size);
// Frames of 1/60 s through the Director, drawn to the end (glFinish).
void frames(int count);

}  // namespace gamescene
