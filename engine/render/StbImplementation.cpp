// stb_image and stb_image_write compiled into the engine (Debian's headers), so the phone
// library carries no stb of its own to ship beside it.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
