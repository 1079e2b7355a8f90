#include "engine/desktop/HeapTrim.h"

#include <cstdlib>  // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng::desktop {

void keepHeapBetweenFrames() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

}  // namespace eng::desktop
