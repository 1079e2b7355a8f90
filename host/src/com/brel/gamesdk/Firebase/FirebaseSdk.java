package com.brel.gamesdk.Firebase;

import android.os.Bundle;
import java.util.Map;
import org.hostapp.desktop.DesktopHost;

/** Typed analytics events into the events file, and remote values from the host config. */
public final class FirebaseSdk {
    private FirebaseSdk() {}

    public static void logEvent(String name) { DesktopHost.events().write(name, Map.of()); }

    public static void logEvent(String name, Bundle params) { DesktopHost.events().write(name, params.asMap()); }

    public static int getIntRemoteConfig(String key) { return DesktopHost.integer("remote." + key, 0); }

    public static int getDoubleRemoteConfig(String key) { return DesktopHost.integer("remote." + key, 0); }

    public static String getStringRemoteConfig(String key) { return DesktopHost.string("remote." + key, ""); }

    public static native void onRemoteConfigLoadedNative();
}
