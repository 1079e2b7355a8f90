package org.hostapp.phone;

/**
 * The phone host's GL surface (libphonehost_gl): the JVM here has no GL view, so the GL thread
 * makes an off-screen EGL context current itself. Every call belongs on that one thread.
 */
final class OffscreenGL {
    private OffscreenGL() {}

    /** A GLES 2 context with 8-bit RGBA and stencil, and a surface of that size, made current. */
    static native boolean create(int width, int height);
    /** The context is lost and a new, empty one of the same size is made current. */
    static native boolean recreate();
    static native void destroy();
    /** The surface's pixels as the last frame left them, as the runner's screenshot writes them. */
    static native boolean screenshot(String file);
}
