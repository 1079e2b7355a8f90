package com.brel.gamesdk.General;

import org.hostapp.desktop.DesktopHost;

/** General device services. */
public final class GeneralSdk {
    private GeneralSdk() {}

    public static boolean checkChromeBook() { return false; }
    public static void doRate() { DesktopHost.log("doRate"); }
    public static void doShareText(String text) { DesktopHost.log("doShareText " + text); }
    public static void copyToClipboard(String text) { DesktopHost.log("copyToClipboard " + text); }
    public static void doAlert(String text) { DesktopHost.log("alert " + text); }
    public static int getTotalMemory() { return (int) (Runtime.getRuntime().maxMemory() >> 20); }
    public static int getAvailableMemory() { return (int) (Runtime.getRuntime().freeMemory() >> 20); }

    public static native boolean isNewUser();
    public static native void onImageSaved();
    public static native void onRemoteConfigLoaded();
}
