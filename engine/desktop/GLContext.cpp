#include "engine/desktop/GLContext.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/desktop/DamagePresenter.h"
#include "engine/desktop/EarlyGLContext.h"
#include "engine/desktop/EglWindowContext.h"
#include "engine/desktop/GLDriverPreload.h"
#include "engine/desktop/HeapTrim.h"
#include "engine/render/GL.h"
#include "engine/render/GLObjects.h"
#include "engine/render/Renderer.h"

namespace eng::desktop {
namespace {

void requestAttributes(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // nothing draws with depth: no buffer to clear or test
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
}

}  // namespace

GLContext& GLContext::getInstance() {
    static GLContext context;
    return context;
}

GLContext::~GLContext() = default;

void GLContext::startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    _ownsVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool GLContext::open(const Options& options, std::string* error) {
    if (_pending && !finishOpening(error))
        return false;
    // Another run in the same process (tests): keep the context, give it a new window. Mesa
    // does not free everything of a destroyed context, and textures stay valid this way.
    if (_own && !options.headless) {
        SDL_Window* window = createWindowFor(_own->visualId(), options);
        if (window && attachWindow(window, *_own)) {
            SDL_DestroyWindow(_window);
            _window = window;
            preserveBackBuffer();
            return true;
        }
    } else if (isOpen() && options.headless == _headless) {
        Uint32 flags = SDL_WINDOW_OPENGL | (_headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
        SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (window && SDL_GL_MakeCurrent(window, _context) == 0) {
            SDL_DestroyWindow(_window);
            _window = window;
            preserveBackBuffer();
            return true;
        }
        if (window)
            SDL_DestroyWindow(window);
        SDL_GL_MakeCurrent(_window, _context);
    }
    if (isOpen())
        close();
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what + ": " + SDL_GetError();
        close();
        return false;
    };
    _headless = options.headless;
    if (_headless)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A window's first start spends most of its time connecting to the display and loading the
    // driver, one after the other; the preload lets the two overlap (joined when open returns).
    // (A context made ahead has loaded it already.)
    std::optional<GLDriverPreload> preload;
    if (!_headless && !options.early && !SDL_WasInit(SDL_INIT_VIDEO))
        preload.emplace();
    // On X11, EGL first: GLES's own interface, and it comes up faster than GLX on Mesa (about
    // 25 ms here, when SDL knows before its video starts); GLX when EGL gives no context.
    if (!_headless)
        startVideo();  // quiet: where it does not start, the lines below say why
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return fail(_headless ? "cannot start SDL's offscreen video driver (needs Mesa EGL)"
                                  : "cannot start video");
        _ownsVideo = true;
    }
    // With no display SDL quietly falls back to an invisible driver: say so instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!_headless && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        if (error)
            *error = "no display to open a window on (DISPLAY / WAYLAND_DISPLAY); use --headless";
        close();
        return false;
    }
    // The context made ahead, when there is one, goes to a window made for its config.
    if (options.early && !_headless && driver && std::string(driver) == "x11") {
        // The window is made while the worker may still be drawing in the context.
        if (SDL_Window* window = createWindowFor(options.early->visualId(), options)) {
            _window = window;
            _pending = options.early;
            _pendingOptions = options;
            if (options.takeContextLater)
                return true;
            return finishOpening(error);
        }
    }
    return makeContext(options, error);
}

bool GLContext::finishOpening(std::string* error) {
    if (!_pending)
        return isOpen();
    EarlyGLContext* pending = std::exchange(_pending, nullptr);
    SDL_Window* window = std::exchange(_window, nullptr);
    std::unique_ptr<EglWindowContext> early = pending->take();
    if (early && attachWindow(window, *early)) {
        _window = window;
        _own = early.release();
        _gles = true;
        // The renderer draws with the program the worker compiled, and llvmpipe's code for it.
        Renderer::adoptWarmedProgram(pending->warmed());
    } else if (!early) {
        SDL_DestroyWindow(window);
    }
    return makeContext(_pendingOptions, error);
}

bool GLContext::makeContext(const Options& options, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what + ": " + SDL_GetError();
        close();
        return false;
    };
    const char* driver = SDL_GetCurrentVideoDriver();
    Uint32 flags = SDL_WINDOW_OPENGL | (_headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    bool fellBackToGlx = false;
    for (bool egl : {true, false}) {
        if (_own)
            break;
        fellBackToGlx = !egl;
        if (!egl) {
            // SDL keeps a display that tried EGL on EGL for GLES: its video starts afresh.
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
            if (_ownsVideo) {
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                    return fail("cannot start video");
            } else {
                SDL_GL_UnloadLibrary();
            }
        }
        for (bool gles : {true, false}) {
            requestAttributes(gles);
            _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
            if (!_window)
                continue;
            _context = SDL_GL_CreateContext(_window);
            if (_context) {
                _gles = gles;
                break;
            }
            SDL_DestroyWindow(_window);
            _window = nullptr;
        }
        if (_context || !driver || std::string(driver) != "x11")
            break;
    }
    if (!_context && !_own)
        return fail("cannot create a GL context");
    if (_context)
        SDL_GL_MakeCurrent(_window, _context);
    _egl = !fellBackToGlx && driver && std::string(driver) != "offscreen";
    preserveBackBuffer();
    keepHeapBetweenFrames();
    // Objects made in a context this process closed are made again in this one.
    if (_closedWithObjects) {
        _closedWithObjects = false;
        GLObjects::rebuildAfterContextLoss();
    }
    // Vsync paces windowed frames; headless frames are not paced at all.
    if (_own && !_own->setSwapInterval(1))
        log("GLContext: no vsync (eglSwapInterval failed); frames are paced by sleeping");
    else if (!_own && !_headless && SDL_GL_SetSwapInterval(1) != 0)
        log("GLContext: no vsync (%s); frames are paced by sleeping", SDL_GetError());
    if (_headless)
        SDL_GL_SetSwapInterval(0);
    log("GLContext: %s on %s (%s driver%s%s)", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver(),
        fellBackToGlx ? ", GLX after EGL failed" : "",
        _headless ? "" : (_preserved ? ", picture kept across swaps" : ", picture not kept across swaps"));
    return true;
}

bool GLContext::ensureOffscreen(std::string* error) {
    if (isOpen())
        return true;
    Options options;
    options.width = 64;
    options.height = 64;
    options.headless = true;
    return open(options, error);
}

void GLContext::close() {
    _pending = nullptr;  // its owner drops the context nobody took
    Renderer::adoptWarmedProgram(0);
    _presenter.reset();
    _presenterWindow = 0;
    if (_context || _own) {
        GLObjects::forgetAll();
        _closedWithObjects = GLObjects::count() > 0;
        if (_context)
            SDL_GL_DeleteContext(_context);
        _context = nullptr;
        delete _own;
        _own = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _ownsVideo = false;
    }
}

bool GLContext::replaceContext(std::string* error) {
    Renderer::adoptWarmedProgram(0);  // it goes with the old context
    if (_own && _window) {
        std::string why;
        if (!_own->replaceContext(&why)) {
            if (error)
                *error = "cannot make a new GL context: " + why;
            log("GLContext: cannot make a new GL context: %s", why.c_str());
            return false;
        }
        _own->setSwapInterval(1);
        preserveBackBuffer();
        return true;
    }
    if (!_context || !_window) {
        if (error)
            *error = "no GL context to replace";
        return false;
    }
    SDL_GL_MakeCurrent(_window, nullptr);
    SDL_GL_DeleteContext(_context);
    requestAttributes(_gles);
    _context = SDL_GL_CreateContext(_window);
    if (!_context || SDL_GL_MakeCurrent(_window, _context) != 0) {
        if (error)
            *error = std::string("cannot make a new GL context: ") + SDL_GetError();
        log("GLContext: cannot make a new GL context: %s", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(_headless ? 0 : 1);
    preserveBackBuffer();
    return true;
}

void GLContext::preserveBackBuffer() {
    _preserved = false;
    if (_own) {
        _preserved = _own->preserveBackBuffer();
        return;
    }
    if (_headless || !_egl)
        return;
    // Through SDL's loader: the same EGL library its context came from, and none linked here.
    auto getDisplay = reinterpret_cast<EGLDisplay (*)()>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
    auto getSurface = reinterpret_cast<EGLSurface (*)(EGLint)>(SDL_GL_GetProcAddress("eglGetCurrentSurface"));
    auto setAttribute = reinterpret_cast<EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint)>(
        SDL_GL_GetProcAddress("eglSurfaceAttrib"));
    auto query = reinterpret_cast<EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint*)>(
        SDL_GL_GetProcAddress("eglQuerySurface"));
    if (!getDisplay || !getSurface || !setAttribute || !query)
        return;
    EGLDisplay display = getDisplay();
    EGLSurface surface = getSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE)
        return;
    // Refused (with EGL_BAD_MATCH) when the surface's config lacks EGL_SWAP_BEHAVIOR_PRESERVED_BIT.
    setAttribute(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    EGLint behaviour = 0;
    _preserved = query(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
}

SDL_Window* GLContext::createWindowFor(unsigned long visual, const Options& options) {
    if (!visual)
        return nullptr;
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_SHOWN);
    SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    return window;
}

bool GLContext::attachWindow(SDL_Window* window, EglWindowContext& context) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        context.attach(info.info.x11.window, nullptr))
        return true;
    SDL_DestroyWindow(window);
    return false;
}

Size GLContext::drawableSize() const {
    if (!_window)
        return Size::ZERO;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return Size(float(w), float(h));
}

void GLContext::swapBuffers() {
    swapBuffers(FrameDamage{});
}

void GLContext::swapBuffers(const FrameDamage& damage) {
    if (damage.kind == FrameDamage::Kind::Nothing || !_window)
        return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    if (w != _presentWidth || h != _presentHeight) {
        _presentWidth = w;
        _presentHeight = h;
        _wholeSwapsAtSize = 0;
    }
    // Mesa sizes its back buffer anew only after a swap: the first whole swap at a new size may
    // still send a picture of the old one, the second sends the whole of the new one. Until
    // then a rectangle would land on a window that does not show the buffer it comes from.
    if (damage.kind == FrameDamage::Kind::Region && _wholeSwapsAtSize >= 2) {
        DamagePresenter* presenter = damagePresenter();
        if (presenter && presenter->present(damage.rect, w, h)) {
            ++_rectanglesPresented;
            return;
        }
    }
    if (_own)
        _own->swapBuffers();
    else
        SDL_GL_SwapWindow(_window);
    _wholeSwapsAtSize = std::min(_wholeSwapsAtSize + 1, 2);
}

DamagePresenter* GLContext::damagePresenter() {
    const uint32_t id = SDL_GetWindowID(_window);
    if (id == _presenterWindow)
        return _presenter.get();
    _presenter.reset();
    _presenterWindow = id;
    // Only where the swap itself is a copy through the X socket: Mesa's software rasterisers
    // behind EGL on X11 with a kept back buffer. A GPU's swap is cheap and a read-back stalls it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string gl = renderer ? renderer : "";
    if (_headless || !_egl || !_preserved || !driver || std::string(driver) != "x11" ||
        (gl.find("llvmpipe") == std::string::npos && gl.find("softpipe") == std::string::npos))
        return nullptr;
    std::string why;
    _presenter = DamagePresenter::create(_window, &why);
    if (_presenter)
        log("GLContext: frames drawn in part are shown by their rectangle alone (MIT-SHM)");
    else
        log("GLContext: frames drawn in part are swapped whole (%s)", why.c_str());
    return _presenter.get();
}

}  // namespace eng::desktop
