#include "engine/base/Redraw.h"

namespace eng {

// Out of line so that a debugger can stop on whatever keeps an idle screen drawing.
void Redraw::request() {
    s_requested = true;
}

}  // namespace eng
