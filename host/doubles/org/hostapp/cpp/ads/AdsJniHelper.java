package org.hostapp.cpp.ads;

import org.hostapp.testing.Doubles;

/** Test double: records each call and answers what the test scripted. */
public final class AdsJniHelper {
    private AdsJniHelper() {}

    public static void forbidBannerAds() {
        Doubles.record("AdsJniHelper.forbidBannerAds");
    }

    public static void forbidFullAds() {
        Doubles.record("AdsJniHelper.forbidFullAds");
    }

    public static void forbidRewardAds() {
        Doubles.record("AdsJniHelper.forbidRewardAds");
    }

    public static void getRewardAdsState() {
        Doubles.record("AdsJniHelper.getRewardAdsState");
    }

    public static native void onAdsClicked(String kind);
    public static native void updateRewardAdsState(boolean state);
    public static native void onRewardedAdViewed();
    public static native void onRewardedAdClicked();
    public static native void onRewardedAdCanceled();
    public static native void onNativeRewardedAdLoaded();
    public static native void onBannerHeightMeasured();
}
