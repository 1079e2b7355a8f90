#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class ClippingNode;
class Node;
}  // namespace eng

// A light sweep across `node`, clipped to the stencil picture: the sweep fades in at the left,
// crosses the node in `sweepTime`, fades out and waits `pauseTime` (repeating with `repeat`).
// With `useSize` the stencil takes `size` and sits `offsetY` above the node's centre and the
// sweep keeps `sweepScale`; otherwise the sweep is scaled to the node's height. Returns the
// clipping node added to `node` (null without a node).
eng::ClippingNode* createSlashOnNode(eng::Node* node, const std::string& stencilFrame,
                                     const std::string& sweepFrame, float sweepTime, float fadeTime,
                                     bool repeat, float pauseTime, float startDelay, bool useSize = false,
                                     const eng::Size& size = eng::Size::ZERO, float sweepScale = 1.0f,
                                     float offsetY = 0.0f);
