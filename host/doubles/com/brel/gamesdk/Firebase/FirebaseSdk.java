package com.brel.gamesdk.Firebase;

import org.hostapp.testing.Doubles;

/** Test double: records each call and answers what the test scripted. */
public final class FirebaseSdk {
    private FirebaseSdk() {}

    public static void logEvent(String a0) {
        Doubles.record("FirebaseSdk.logEvent", a0);
    }

    public static void logEvent(String a0, android.os.Bundle a1) {
        Doubles.record("FirebaseSdk.logEvent", a0, a1.asMap());
    }

    public static int getIntRemoteConfig(String a0) {
        Doubles.record("FirebaseSdk.getIntRemoteConfig", a0);
        return Doubles.integer("FirebaseSdk.getIntRemoteConfig");
    }

    public static String getStringRemoteConfig(String a0) {
        Doubles.record("FirebaseSdk.getStringRemoteConfig", a0);
        return Doubles.string("FirebaseSdk.getStringRemoteConfig");
    }

    public static int getDoubleRemoteConfig(String a0) {
        Doubles.record("FirebaseSdk.getDoubleRemoteConfig", a0);
        return Doubles.integer("FirebaseSdk.getDoubleRemoteConfig");
    }

    public static native void onRemoteConfigLoadedNative();
}
