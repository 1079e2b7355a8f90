package org.hostapp.phone;

/**
 * The phone library's entry points, as the app's Java side declares them (docs/phone.md). The
 * lifecycle and frame calls belong on the GL thread; touches, the back key and low memory may
 * come from any thread (the UI thread's handlers).
 */
public final class PhoneLib {
    private PhoneLib() {}

    /** `assets`: the app package's asset source (PhoneAssets), or a String naming an asset folder. */
    public static native void nativeInit(Object assets, String writablePath, String language, String country,
                                         float density);
    public static native void nativeSurfaceCreated();
    public static native void nativeSurfaceChanged(int width, int height);
    public static native boolean nativeDrawFrame(long frameTimeNanos);
    public static native void nativeTouchBegan(int pointerId, float x, float y);
    public static native void nativeTouchMoved(int pointerId, float x, float y);
    public static native void nativeTouchEnded(int pointerId, float x, float y);
    public static native void nativeTouchCancelled(int pointerId, float x, float y);
    public static native void nativeBackPressed();
    public static native void nativeLowMemory();
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeDestroy();

    /** A replayed run, before nativeInit: the random generators' seed (0 to 4294967295). */
    public static native void nativeSetSeed(long seed);
    /** A replayed run, before nativeInit: the game's clock reads this at frame time 0. */
    public static native void nativeSetClock(double epochSeconds);
}
