#pragma once

#include <string>

namespace eng::desktop {

// How many rasteriser threads Mesa's software GL (llvmpipe) should start for frames of
// `pixels` on a machine of `cores`: one per 65,536 pixels (four for a 360 x 720 window), at least
// one, at most one a core. By default llvmpipe starts one a core, and every flush wakes them all
// however small the frame; for a phone-sized window most of them only wake, meet and sleep again.
int rasterThreadsFor(long pixels, unsigned cores);

// Sets LP_NUM_THREADS for this process from the frame's size unless the environment already has
// it (the user's value stands); returns what was done, as a log line. Only a software GL reads
// the variable; a hardware driver ignores it.
std::string applyRasterThreads(int width, int height, unsigned cores);

// applyRasterThreads on this machine's cores, logged, once a process (later calls do nothing).
// Must run before the first GL driver starts: Mesa reads the variable when it makes its screen,
// and the process keeps its GL context to the end.
void chooseRasterThreads(int width, int height);

}  // namespace eng::desktop
