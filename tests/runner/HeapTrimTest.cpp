#include "engine/desktop/HeapTrim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// A frame's worth of small blocks freed at the top of the heap stays there for the next frame
// instead of going back to the system (and being faulted in again).
TEST(HeapTrim, FreedMemoryAtTheTopOfTheHeapIsKept) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "glibc's own allocator only";
#else
    eng::desktop::keepHeapBetweenFrames();
    std::vector<void*> blocks;
    blocks.reserve(1024);
    for (int i = 0; i < 1024; ++i) {  // 4 MiB, below the size glibc maps on its own
        blocks.push_back(std::malloc(4096));
        std::memset(blocks.back(), 1, 4096);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        std::free(*it);
    EXPECT_GE(mallinfo2().keepcost, size_t(3) << 20);
#endif
}
