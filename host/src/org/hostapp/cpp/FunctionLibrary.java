package org.hostapp.cpp;

import java.awt.Desktop;
import java.awt.GraphicsEnvironment;
import java.net.URI;
import java.net.URISyntaxException;
import java.util.Map;
import org.hostapp.desktop.DesktopHost;

/** Analytics, network, remote values, rating, sharing, links and alerts of the desktop host. */
public final class FunctionLibrary {
    private FunctionLibrary() {}

    public static void doEventByName(String name) { DesktopHost.events().write(name, Map.of()); }

    public static boolean isNetworkConnected() { return DesktopHost.bool("network", true); }

    public static void initUmeng() { DesktopHost.log("initUmeng"); }

    public static int getRemoteIntValue(String key, int defaultValue) {
        return DesktopHost.integer("remote." + key, defaultValue);
    }

    public static void doRate(boolean flag) { DesktopHost.log("doRate " + flag); }

    public static void doShareText(String text) { DesktopHost.log("doShareText " + text); }

    public static void alert(String text) { DesktopHost.log("alert " + text); }

    public static String getCurrentCountry() { return DesktopHost.string("country", "us"); }

    public static String GetInstallApps() { return DesktopHost.string("installedApps", ""); }

    /** Opens a web link in the desktop's browser: only http(s) URLs, and never through a shell. */
    public static void openWebUrl(String url) {
        DesktopHost.log("openWebUrl " + url);
        try {
            URI uri = new URI(url);
            String scheme = uri.getScheme();
            if (scheme == null || !(scheme.equalsIgnoreCase("http") || scheme.equalsIgnoreCase("https"))) {
                DesktopHost.log("openWebUrl: not a web link, not opened");
                return;
            }
            if (GraphicsEnvironment.isHeadless() || !Desktop.isDesktopSupported()
                    || !Desktop.getDesktop().isSupported(Desktop.Action.BROWSE)) {
                return;
            }
            Desktop.getDesktop().browse(uri);
        } catch (URISyntaxException | java.io.IOException | RuntimeException error) {
            DesktopHost.log("openWebUrl: cannot open: " + error.getMessage());
        }
    }

    public static native void onInterstitialClosed();
}
