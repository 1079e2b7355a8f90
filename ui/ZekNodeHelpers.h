#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class ParticleSystemQuad;
}  // namespace eng

// Small chores on nodes: centring, filling the window, a white flash, visibility.

// The angle of the line from a to b in degrees, from the slope (so within -90..90); 0 when the
// points coincide.
float zek_GetPointAngle(const eng::Vec2& a, const eng::Vec2& b);
// Puts `path` in front of the file search paths.
void zek_SetFirstSearchPath(const std::string& path);
// Places `node` at the centre of the reference's content size (the window's when null).
void zek_ToNodeCenter(eng::Node* node, eng::Node* reference);
void zek_ToNodeWidthCenter(eng::Node* node, eng::Node* reference);
void zek_ToNodeHeightCenter(eng::Node* node, eng::Node* reference);
// Scales `node` so that its content covers the window's size in pixels.
void zek_ToWinSize(eng::Node* node);
std::string toStr(int value);
// Local calendar time of now (the engine's clock).
std::tm zek_GetTimeInfo();
// A white full-screen flash on the running scene: its opacity falls by `step` every frame and,
// once below 2 x step, `done` runs and the flash goes away. A new flash restarts a running one.
void zek_DoFlash(int step, std::function<void()> done);
// A particle system from `file`, placed and scaled, added to `parent` at z-order 10000; null
// when there is no parent or the file cannot be read.
eng::ParticleSystemQuad* add_particle(const std::string& file, eng::Node* parent, const eng::Vec2& position,
                                      float scale);
// The node and every ancestor are visible; false for null.
bool isVisibleInScene(const eng::Node* node);
// The device speaks simplified or traditional Chinese.
bool isChinese();
