package org.hostapp.cpp;

import org.hostapp.testing.Doubles;

/** Test double: records each call and answers what the test scripted. */
public final class FunctionLibrary {
    private FunctionLibrary() {}

    public static void doEventByName(String a0) {
        Doubles.record("FunctionLibrary.doEventByName", a0);
    }

    public static boolean isNetworkConnected() {
        Doubles.record("FunctionLibrary.isNetworkConnected");
        return Doubles.bool("FunctionLibrary.isNetworkConnected");
    }

    public static void initUmeng() {
        Doubles.record("FunctionLibrary.initUmeng");
    }

    public static int getRemoteIntValue(String a0, int a1) {
        Doubles.record("FunctionLibrary.getRemoteIntValue", a0, a1);
        return Doubles.integer("FunctionLibrary.getRemoteIntValue");
    }

    public static void doRate(boolean a0) {
        Doubles.record("FunctionLibrary.doRate", a0);
    }

    public static void doShareText(String a0) {
        Doubles.record("FunctionLibrary.doShareText", a0);
    }

    public static void openWebUrl(String a0) {
        Doubles.record("FunctionLibrary.openWebUrl", a0);
    }

    public static void alert(String a0) {
        Doubles.record("FunctionLibrary.alert", a0);
    }

    public static String getCurrentCountry() {
        Doubles.record("FunctionLibrary.getCurrentCountry");
        return Doubles.string("FunctionLibrary.getCurrentCountry");
    }

    public static String GetInstallApps() {
        Doubles.record("FunctionLibrary.GetInstallApps");
        return Doubles.string("FunctionLibrary.GetInstallApps");
    }

    public static void setBannerIsTop(boolean a0) {
        Doubles.record("FunctionLibrary.setBannerIsTop", a0);
    }

    public static void doShake(int a0) {
        Doubles.record("FunctionLibrary.doShake", a0);
    }

    public static void doShareImage(String a0, String a1, String a2) {
        Doubles.record("FunctionLibrary.doShareImage", a0, a1, a2);
    }

    public static void doEventVaule(String a0, int a1) {
        Doubles.record("FunctionLibrary.doEventVaule", a0, a1);
    }

    public static String GetOnlineParam(String a0) {
        Doubles.record("FunctionLibrary.GetOnlineParam", a0);
        return Doubles.string("FunctionLibrary.GetOnlineParam");
    }

    public static boolean copyToPhoto(String a0, String a1) {
        Doubles.record("FunctionLibrary.copyToPhoto", a0, a1);
        return Doubles.bool("FunctionLibrary.copyToPhoto");
    }

    public static int getCurVersionCode() {
        Doubles.record("FunctionLibrary.getCurVersionCode");
        return Doubles.integer("FunctionLibrary.getCurVersionCode");
    }

    public static native void onInterstitialClosed();
}
