package com.brel.gamesdk.GDPR;

import org.hostapp.desktop.DesktopHost;

/** Consent: not a consent region unless configured; the configured answer after a short delay. */
public final class GdprSdk {
    private GdprSdk() {}

    public static boolean isGDPRCountry() { return DesktopHost.bool("gdpr.country", false); }
    public static void startGDPR() { answerLater(); }
    public static void updateGDPR() { answerLater(); }
    public static int getAdLevels() { return DesktopHost.integer("gdpr.adLevel", 0); }
    public static void setURL(String terms, String privacy) { DesktopHost.log("consent links " + terms + " " + privacy); }

    private static void answerLater() {
        boolean answer = DesktopHost.bool("gdpr.answer", true);
        DesktopHost.report(DesktopHost.seconds("gdpr.delay", 1.0), () -> onGDPRShowedNative(answer));
    }

    public static native void onGDPRShowedNative(boolean outcome);
}
