package com.brel.gamesdk.General;

import org.hostapp.testing.Doubles;

/** Test double: records each call and answers what the test scripted. */
public final class GeneralSdk {
    private GeneralSdk() {}

    public static boolean checkChromeBook() {
        Doubles.record("GeneralSdk.checkChromeBook");
        return Doubles.bool("GeneralSdk.checkChromeBook");
    }

    public static void doRate() {
        Doubles.record("GeneralSdk.doRate");
    }

    public static void doShareText(String a0) {
        Doubles.record("GeneralSdk.doShareText", a0);
    }

    public static void copyToClipboard(String a0) {
        Doubles.record("GeneralSdk.copyToClipboard", a0);
    }

    public static void doAlert(String a0) {
        Doubles.record("GeneralSdk.doAlert", a0);
    }

    public static int getTotalMemory() {
        Doubles.record("GeneralSdk.getTotalMemory");
        return Doubles.integer("GeneralSdk.getTotalMemory");
    }

    public static int getAvailableMemory() {
        Doubles.record("GeneralSdk.getAvailableMemory");
        return Doubles.integer("GeneralSdk.getAvailableMemory");
    }

    public static native boolean isNewUser();
    public static native void onImageSaved();
    public static native void onRemoteConfigLoaded();
}
