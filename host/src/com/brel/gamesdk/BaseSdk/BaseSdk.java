package com.brel.gamesdk.BaseSdk;

/** The way back into the game: a Runnable given here runs on the game's frame thread. */
public final class BaseSdk {
    private BaseSdk() {}

    public static native void nativeRunOnGLThread(Runnable runnable);
}
