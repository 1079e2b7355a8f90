#pragma once

// The one place that includes GL: OpenGL ES 2.0 names, which Mesa also serves to desktop GL
// contexts through libglvnd.
#include <GLES2/gl2.h>
