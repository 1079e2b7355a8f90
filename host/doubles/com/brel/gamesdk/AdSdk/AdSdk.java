package com.brel.gamesdk.AdSdk;

import org.hostapp.testing.Doubles;

/** Test double: records each call and answers what the test scripted. */
public final class AdSdk {
    private AdSdk() {}

    public static void initAds() {
        Doubles.record("AdSdk.initAds");
    }

    public static void loadRewardAd() {
        Doubles.record("AdSdk.loadRewardAd");
    }

    public static void showRewardAd() {
        Doubles.record("AdSdk.showRewardAd");
    }

    public static void loadFullAd() {
        Doubles.record("AdSdk.loadFullAd");
    }

    public static void showFullAd() {
        Doubles.record("AdSdk.showFullAd");
    }

    public static void loadBannerAd() {
        Doubles.record("AdSdk.loadBannerAd");
    }

    public static boolean hasInitedAds() {
        Doubles.record("AdSdk.hasInitedAds");
        return Doubles.bool("AdSdk.hasInitedAds");
    }

    public static boolean isRewardAdLoaded() {
        Doubles.record("AdSdk.isRewardAdLoaded");
        return Doubles.bool("AdSdk.isRewardAdLoaded");
    }

    public static boolean isFullAdLoaded() {
        Doubles.record("AdSdk.isFullAdLoaded");
        return Doubles.bool("AdSdk.isFullAdLoaded");
    }

    public static boolean isBannerLoaded() {
        Doubles.record("AdSdk.isBannerLoaded");
        return Doubles.bool("AdSdk.isBannerLoaded");
    }

    public static void showBannerAd(boolean a0) {
        Doubles.record("AdSdk.showBannerAd", a0);
    }

    public static native void onAdInitializedNative();
    public static native void onRewardAdLoadedNative();
    public static native void onRewardAdLoadFailedNative();
    public static native void onRewardAdViewedNative();
    public static native void onRewardAdCanceledNative();
    public static native void onFullAdLoadedNative();
    public static native void onFullAdLoadFailedNative();
    public static native void onFullAdClosedNative();
    public static native void onBannerAdLoadedNative();
    public static native void onBannerAdClickedNative();
    public static native void onBannerAdShownNative();
    public static native void onOpenAdLoadedNative();
    public static native void onOpenAdClosedNative();
    public static native void onOpenAdLoadFailedNative();
}
