// The phone host's GL view, off screen: the JVM here has no GLSurfaceView, so its GL thread
// makes an EGL context current through these static natives of org.hostapp.phone.OffscreenGL,
// drops it and makes a new one as a phone does when the app goes to the background, and reads
// the frame the library drew into a PNG exactly as the runner's screenshot writes it.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <jni.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Image.h"

namespace {

// One context at a time, made and used on the calling (GL) thread.
struct Offscreen {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config{};
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    int width = 0;
    int height = 0;
};
Offscreen s_gl;

// Mesa's surfaceless platform needs no display server; the default display where it is absent.
bool openDisplay() {
    if (s_gl.display != EGL_NO_DISPLAY)
        return true;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        eng::log("OffscreenGL: no EGL display (error 0x%x)", unsigned(eglGetError()));
        return false;
    }
    // What a GLSurfaceView of the app asks for: GLES 2, 8-bit RGBA and an 8-bit stencil.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES2_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_ALPHA_SIZE,
                             8,
                             EGL_STENCIL_SIZE,
                             8,
                             EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, &s_gl.config, 1, &count) || count < 1) {
        eng::log("OffscreenGL: no EGL config with RGBA8 and an 8-bit stencil");
        eglTerminate(display);
        return false;
    }
    s_gl.display = display;
    return true;
}

void destroyContext() {
    if (s_gl.display == EGL_NO_DISPLAY)
        return;
    eglMakeCurrent(s_gl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (s_gl.context != EGL_NO_CONTEXT)
        eglDestroyContext(s_gl.display, s_gl.context);
    if (s_gl.surface != EGL_NO_SURFACE)
        eglDestroySurface(s_gl.display, s_gl.surface);
    s_gl.context = EGL_NO_CONTEXT;
    s_gl.surface = EGL_NO_SURFACE;
}

bool createContext(int width, int height) {
    if (width <= 0 || height <= 0) {
        eng::log("OffscreenGL: a surface of %d x %d pixels; none made", width, height);
        return false;
    }
    if (!openDisplay())
        return false;
    destroyContext();
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    s_gl.surface = eglCreatePbufferSurface(s_gl.display, s_gl.config, size);
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    s_gl.context = eglCreateContext(s_gl.display, s_gl.config, EGL_NO_CONTEXT, version);
    if (s_gl.surface == EGL_NO_SURFACE || s_gl.context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(s_gl.display, s_gl.surface, s_gl.surface, s_gl.context)) {
        eng::log("OffscreenGL: cannot make a GLES 2 context current (error 0x%x)", unsigned(eglGetError()));
        destroyContext();
        return false;
    }
    s_gl.width = width;
    s_gl.height = height;
    return true;
}

std::string utf8(JNIEnv* env, jstring text) {
    if (!text)
        return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars)
        env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace

extern "C" {

// static native boolean create(int width, int height): a context and surface of that size,
// current on the calling thread.
JNIEXPORT jboolean JNICALL Java_org_hostapp_phone_OffscreenGL_create(JNIEnv*, jclass, jint width,
                                                                     jint height) {
    return createContext(width, height) ? JNI_TRUE : JNI_FALSE;
}

// static native boolean recreate(): the context is lost (every GL object in it is gone) and a
// new, empty one of the same size takes its place.
JNIEXPORT jboolean JNICALL Java_org_hostapp_phone_OffscreenGL_recreate(JNIEnv*, jclass) {
    if (s_gl.context == EGL_NO_CONTEXT) {
        eng::log("OffscreenGL::recreate: no context to lose");
        return JNI_FALSE;
    }
    return createContext(s_gl.width, s_gl.height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_hostapp_phone_OffscreenGL_destroy(JNIEnv*, jclass) {
    destroyContext();
}

// static native boolean screenshot(String file): the surface's pixels as the last frame left
// them, opaque, rows top to bottom, as a PNG.
JNIEXPORT jboolean JNICALL Java_org_hostapp_phone_OffscreenGL_screenshot(JNIEnv* env, jclass, jstring file) {
    const std::string path = utf8(env, file);
    if (s_gl.context == EGL_NO_CONTEXT) {
        eng::log("OffscreenGL::screenshot: no context; \"%s\" not written", path.c_str());
        return JNI_FALSE;
    }
    eng::Image image = eng::readFramebufferPixels(0, 0, s_gl.width, s_gl.height);
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;  // the screen is opaque
    image.premultiplied = false;
    if (!image.savePNG(path)) {
        eng::log("OffscreenGL::screenshot: cannot write \"%s\"", path.c_str());
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

}  // extern "C"
