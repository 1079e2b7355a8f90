#pragma once

#include "engine/render/GLObjects.h"

namespace eng::lifecycle {

// What every platform does when the app leaves and comes back (a phone's pause and resume, a
// window minimised and restored), on the frame thread.

// The app goes to the background, its GL context still current: the sounds hold where they are,
// render targets keep a copy of their pixels in case the context goes with the pause, the
// application's background hook runs, and the frames stop. A second pause before a resume is
// logged and changes nothing.
void pause();
// The app is back: the application's foreground hook runs, the frames go on (the first counts no
// time, so game time goes on where it stopped) and the held sounds go on. A resume without a
// pause is logged and changes nothing.
void resume();
bool isPaused();
// Forgets a pause without resuming (a run ends while paused; tests).
void reset();

// The surface came back with a new GL context (a phone after a pause): every GL object is made
// again, so the next frame is the one the lost context would have drawn. On the GL thread, with
// the new context current.
GLRebuildStats contextRecreated();

}  // namespace eng::lifecycle
