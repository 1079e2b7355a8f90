#pragma once

namespace eng {

// Whether the picture may have changed since the last drawn frame. Everything the engine
// changes that shows (node transforms, visibility, colour and opacity, children, textures,
// labels, sprite frames, particles, armature poses, progress, clipping, the running scene)
// requests a redraw; the Director draws a frame only when one was requested, so an idle screen
// costs neither drawing nor presenting. Frame thread only.
class Redraw {
public:
    static void request();
    static bool isRequested() { return s_requested; }
    // The frame that was just drawn shows everything requested so far.
    static void clear() { s_requested = false; }

private:
    static inline bool s_requested = true;
};

}  // namespace eng
