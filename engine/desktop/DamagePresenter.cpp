/*
 * Reads a rectangle of GL's default framebuffer into a staging buffer, turns it the right way up
 * into an image in shared memory, and has the X server copy it from there to the same place in the
 * window. Creation checks that the display, visual and pixel layout suit this and makes the first
 * image; each present remakes the image if the drawable's size has changed. Both paths go through
 * the same allocation, which drops the old image first. The window's GL context must be current
 * for creating and for presenting.
 */
#include "engine/desktop/DamagePresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/GL.h"

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace eng::desktop {
namespace {

// X errors arrive later and, unhandled, end the process; the attach is checked under this one.
bool g_xFailed = false;
// Xlib hands an error handler no user data and keeps one handler per process, hence the global
// flag.
int noteXError(Display*, XErrorEvent*) {
    g_xFailed = true;
    return 0;
}

bool hostIsLittleEndian() {
    const uint16_t one = 1;
    uint8_t first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

}  // namespace

struct DamagePresenter::Impl {
    // Display and window are borrowed from SDL, so this must be destroyed while both still exist.
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    // Non-null only while a segment is mapped and attached: allocate clears it on each failure, so
    // release never detaches a half-made one.
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool readsBgra = false;
    // Staging for glReadPixels, kept between frames so that rectangles no larger than earlier ones
    // need no new memory.
    std::vector<uint8_t> rows;

    ~Impl() {
        release();
        if (gc)
            XFreeGC(display, gc);
    }

    void release() {
        if (!image)
            return;
        XShmDetach(display, &shm);
        image->data = nullptr;  // the segment's, not Xlib's to free
        XDestroyImage(image);
        image = nullptr;
        shmdt(shm.shmaddr);
        shm = XShmSegmentInfo{};
    }

    // An image of the drawable's size in a new segment the server has attached. False with
    // `why` set when the server cannot share it or its pixels are not 32-bit x8r8g8b8.
    bool allocate(int width, int height, std::string* why) {
        release();
        // Made without pixels first, because the segment's size depends on the bytes_per_line Xlib
        // chooses: 3200 bytes a row and 600 rows need 1,920,000 bytes.
        image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &shm, unsigned(width),
                                unsigned(height));
        if (!image) {
            *why = "no shared image";
            return false;
        }
        if (image->bits_per_pixel != 32 || (image->byte_order == LSBFirst) != hostIsLittleEndian()) {
            *why = "the window's pixels are not 32-bit words in this machine's order";
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        shm.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
        if (shm.shmid < 0) {
            *why = "no shared memory segment";
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        void* mapped = shmat(shm.shmid, nullptr, 0);
        if (mapped == MAP_FAILED) {  // shmat's (void*) -1
            shmctl(shm.shmid, IPC_RMID, nullptr);
            *why = "cannot map the shared memory segment";
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        shm.shmaddr = static_cast<char*>(mapped);
        image->data = shm.shmaddr;
        shm.readOnly = False;
        g_xFailed = false;
        // Flushes out errors of earlier requests to the previous handler, so that they are not
        // taken for a refused attach.
        XSync(display, False);
        auto* previous = XSetErrorHandler(noteXError);
        // XShmAttach only queues the request; the second XSync waits until the server has answered
        // it, so a refusal has set the flag by then. It also means the server holds the segment
        // before its id is removed below.
        const bool attached = XShmAttach(display, &shm) && (XSync(display, False), !g_xFailed);
        XSetErrorHandler(previous);
        // Gone with the last detach, even if the process ends abruptly.
        shmctl(shm.shmid, IPC_RMID, nullptr);
        if (!attached) {
            *why = "the X server refused the shared memory segment";
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
            shmdt(shm.shmaddr);
            shm = XShmSegmentInfo{};
            return false;
        }
        return true;
    }
};

bool DamagePresenter::isLocalDisplay(const std::string& name) {
    // The last colon splits host from display number: ":0.0" gives an empty host and passes,
    // "localhost:10.0" gives "localhost" and fails.
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = name.substr(0, colon);
    // A path (launchd's socket on macOS) is a local socket, as are "" and "unix".
    return host.empty() || host == "unix" || host.front() == '/';
}

std::unique_ptr<DamagePresenter> DamagePresenter::create(SDL_Window* window, std::string* why) {
    SDL_SysWMinfo info;
    // SDL fills in the window info only if told which version of the struct the caller was built
    // with.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        *why = "not an X11 window";
        return nullptr;
    }
    Display* display = info.info.x11.display;
    const char* name = DisplayString(display);
    if (!isLocalDisplay(name ? name : "")) {
        *why = std::string("the display ") + (name ? name : "?") + " is not on this machine";
        return nullptr;
    }
    if (!XShmQueryExtension(display)) {
        *why = "the X server has no MIT-SHM";
        return nullptr;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || !attributes.visual) {
        *why = "cannot read the window's visual";
        return nullptr;
    }
    const Visual* v = attributes.visual;
    // These masks put red in bits 16-23, green in 8-15 and blue in 0-7, the layout present writes.
    if (v->c_class != TrueColor || v->red_mask != 0xff0000 || v->green_mask != 0xff00 ||
        v->blue_mask != 0xff || (attributes.depth != 24 && attributes.depth != 32)) {
        *why = "the window's visual is not 8-bit RGB";
        return nullptr;
    }
    // From here on an early return frees what was made so far through Impl's destructor.
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    impl->window = info.info.x11.window;
    impl->visual = attributes.visual;
    impl->depth = attributes.depth;
    impl->gc = XCreateGC(display, impl->window, 0, nullptr);
    if (!impl->gc) {
        *why = "no graphics context";
        return nullptr;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // At least 1x1, since a drawable may have no size yet; present remakes the image at the real
    // size.
    if (!impl->allocate(std::max(1, w), std::max(1, h), why))
        return nullptr;
    // BGRA bytes are the x8r8g8b8 words of a little-endian machine: rows copy as they are.
    GLint format = 0, type = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &format);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &type);
    impl->readsBgra = format == GL_BGRA_EXT && type == GL_UNSIGNED_BYTE && hostIsLittleEndian();
    glGetError();  // a desktop-GL context may not know the two queries
    return std::unique_ptr<DamagePresenter>(new DamagePresenter(std::move(impl)));
}

DamagePresenter::DamagePresenter(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

DamagePresenter::~DamagePresenter() = default;

bool DamagePresenter::present(const PixelRect& rect, int drawableWidth, int drawableHeight) {
    Impl& d = *_impl;
    // If allocation fails the old image is already gone, so the next call tries again.
    if (!d.image || d.image->width != drawableWidth || d.image->height != drawableHeight) {
        std::string why;
        if (drawableWidth <= 0 || drawableHeight <= 0 || !d.allocate(drawableWidth, drawableHeight, &why))
            return false;
    }
    // Clipping keeps the copy below inside the image. An empty result counts as shown, so the
    // caller need not swap.
    const PixelRect r = rect.intersection({0, 0, drawableWidth, drawableHeight});
    if (r.empty())
        return true;
    const int w = r.x1 - r.x0, h = r.y1 - r.y0;
    d.rows.resize(size_t(w) * size_t(h) * 4);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows must follow each other without padding: 3 pixels are 12 bytes, which an alignment of 8
    // would stretch to 16, past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(r.x0, r.y0, w, h, d.readsBgra ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE, d.rows.data());
    if (bound != 0)
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    // GL's rows run bottom to top, the image's top to bottom.
    const int top = drawableHeight - r.y1;
    for (int row = 0; row < h; ++row) {
        // With a height of 600 and y from 100 to 150, top is 450: the last row read (y 149) goes
        // to image row 450, the first (y 100) to row 499.
        const uint8_t* from = d.rows.data() + size_t(h - 1 - row) * size_t(w) * 4;
        auto* to = reinterpret_cast<uint8_t*>(d.image->data) +
                   size_t(top + row) * size_t(d.image->bytes_per_line) + size_t(r.x0) * 4;
        if (d.readsBgra) {
            std::memcpy(to, from, size_t(w) * 4);
            continue;
        }
        for (int x = 0; x < w; ++x, from += 4) {
            // RGBA bytes 11 22 33 ff become the word 0xff112233. Storing it as a native word is
            // right on either byte order, because allocate accepts only images in the host's
            // order.
            const uint32_t word =
                uint32_t(from[3]) << 24 | uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | from[2];
            std::memcpy(to + size_t(x) * 4, &word, 4);
        }
    }
    // Source and target positions are equal because the image covers the whole drawable. False
    // asks for no completion event; the XSync takes its place.
    XShmPutImage(d.display, d.window, d.gc, d.image, r.x0, top, r.x0, top, unsigned(w), unsigned(h), False);
    // The server reads the segment later: wait for it before the next frame writes there.
    XSync(d.display, False);
    return true;
}

}  // namespace eng::desktop
