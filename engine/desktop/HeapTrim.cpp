#include "engine/desktop/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng::desktop {

void keepHeapBetweenFrames() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

}  // namespace eng::desktop
