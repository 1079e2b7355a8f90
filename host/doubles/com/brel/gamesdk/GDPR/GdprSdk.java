package com.brel.gamesdk.GDPR;

import org.hostapp.testing.Doubles;

/** Test double: records each call and answers what the test scripted. */
public final class GdprSdk {
    private GdprSdk() {}

    public static boolean isGDPRCountry() {
        Doubles.record("GdprSdk.isGDPRCountry");
        return Doubles.bool("GdprSdk.isGDPRCountry");
    }

    public static void startGDPR() {
        Doubles.record("GdprSdk.startGDPR");
    }

    public static void updateGDPR() {
        Doubles.record("GdprSdk.updateGDPR");
    }

    public static int getAdLevels() {
        Doubles.record("GdprSdk.getAdLevels");
        return Doubles.integer("GdprSdk.getAdLevels");
    }

    public static void setURL(String a0, String a1) {
        Doubles.record("GdprSdk.setURL", a0, a1);
    }

    public static native void onGDPRShowedNative(boolean outcome);
}
