package org.hostapp.cpp.GDPR;

import org.hostapp.desktop.DesktopHost;

/** The second consent class; the same answers as com.brel.gamesdk.GDPR.GdprSdk. */
public final class GdprSdk {
    private GdprSdk() {}

    public static boolean isGDPRCountry() { return DesktopHost.bool("gdpr.country", false); }
    public static void startGDPR() { answerLater(); }
    public static void updateGDPR() { answerLater(); }
    public static int getAdLevels() { return DesktopHost.integer("gdpr.adLevel", 0); }
    public static void setURL(String terms, String privacy) { DesktopHost.log("consent links " + terms + " " + privacy); }

    private static void answerLater() {
        boolean answer = DesktopHost.bool("gdpr.answer", true);
        DesktopHost.report(DesktopHost.seconds("gdpr.delay", 1.0), () -> onGDPRShowed(answer));
    }

    public static native void onGDPRShowed(boolean outcome);
}
