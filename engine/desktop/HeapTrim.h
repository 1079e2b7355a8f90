#pragma once

namespace eng::desktop {

// Keeps freed memory at the top of the heap for the next frame instead of handing it back to
// the system. Mesa's llvmpipe takes its frame's bins from the heap while the frame is drawn and
// frees them when it is done; with glibc's default threshold (128 KiB) the heap shrank after
// every frame and each frame paid for page faults on the same memory again. Up to 128 MiB of
// free heap is kept (10,000 sprites free more than 32 MiB a frame); the peak is the same, only
// what a spike freed stays until it is used again. Does nothing outside glibc.
void keepHeapBetweenFrames();

}  // namespace eng::desktop
