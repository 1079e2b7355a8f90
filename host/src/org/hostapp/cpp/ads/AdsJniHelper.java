package org.hostapp.cpp.ads;

import org.hostapp.desktop.DesktopHost;

/** Per-kind stop switches and click reports. */
public final class AdsJniHelper {
    private AdsJniHelper() {}

    public static void forbidBannerAds() { DesktopHost.log("banner ads stopped"); }
    public static void forbidFullAds() { DesktopHost.log("full-screen ads stopped"); }
    public static void forbidRewardAds() { DesktopHost.log("rewarded ads stopped"); }

    public static native void onAdsClicked(String kind);
    public static native void updateRewardAdsState(boolean state);
    public static native void onRewardedAdViewed();
    public static native void onRewardedAdClicked();
    public static native void onRewardedAdCanceled();
    public static native void onNativeRewardedAdLoaded();
    public static native void onBannerHeightMeasured();
}
