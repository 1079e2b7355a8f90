package com.brel.gamesdk.AdSdk;

import org.hostapp.desktop.DesktopHost;

/**
 * Simulated ads: each kind loads after a configurable delay; the rewarded "video" reports viewed
 * (or canceled) a few seconds after it is shown, and the next one then loads; a full-screen ad
 * reports closed. Reports reach the
 * game on its frame thread.
 */
public final class AdSdk {
    private static volatile boolean initialised;
    private static volatile boolean rewardLoaded;
    private static volatile boolean fullLoaded;
    private static volatile boolean bannerLoaded;
    private static volatile boolean bannerVisible;

    private AdSdk() {}

    public static void initAds() {
        DesktopHost.report(DesktopHost.seconds("ads.init.delay", 0.5), () -> {
            initialised = true;
            onAdInitializedNative();
        });
    }

    public static boolean hasInitedAds() { return initialised; }

    public static void loadRewardAd() {
        loadRewardedVideo();
    }

    private static void loadRewardedVideo() {
        String outcome = DesktopHost.string("ads.reward.load", "ok");
        double delay = DesktopHost.seconds("ads.reward.loadDelay", 2.0);
        if (outcome.equals("ok")) {
            DesktopHost.report(delay, () -> {
                rewardLoaded = true;
                onRewardAdLoadedNative();
            });
        } else if (outcome.equals("fail")) {
            DesktopHost.report(delay, AdSdk::onRewardAdLoadFailedNative);
        }
    }

    public static boolean isRewardAdLoaded() { return rewardLoaded; }

    public static void showRewardAd() {
        if (!rewardLoaded) return;
        rewardLoaded = false;
        String outcome = DesktopHost.string("ads.reward.show", "viewed");
        double delay = DesktopHost.seconds("ads.reward.showDelay", 3.0);
        DesktopHost.log("rewarded video playing");
        // As the SDK's wrapper on a phone, the next video loads once this one has reported.
        boolean reload = DesktopHost.bool("ads.reward.reload", true);
        if (outcome.equals("viewed")) DesktopHost.report(delay, () -> {
            onRewardAdViewedNative();
            if (reload) loadRewardedVideo();
        });
        else if (outcome.equals("canceled")) DesktopHost.report(delay, () -> {
            onRewardAdCanceledNative();
            if (reload) loadRewardedVideo();
        });
    }

    public static void loadFullAd() {
        if (!DesktopHost.string("ads.full.load", "ok").equals("ok")) return;
        DesktopHost.report(DesktopHost.seconds("ads.full.loadDelay", 1.0), () -> {
            fullLoaded = true;
            onFullAdLoadedNative();
        });
    }

    public static boolean isFullAdLoaded() { return fullLoaded; }

    public static void showFullAd() {
        if (!fullLoaded) return;
        fullLoaded = false;
        DesktopHost.log("full-screen ad showing");
        DesktopHost.report(DesktopHost.seconds("ads.full.closeDelay", 2.0), AdSdk::onFullAdClosedNative);
    }

    public static void loadBannerAd() {
        if (!DesktopHost.string("ads.banner.load", "ok").equals("ok")) return;
        DesktopHost.report(DesktopHost.seconds("ads.banner.loadDelay", 1.0), () -> {
            bannerLoaded = true;
            onBannerAdLoadedNative();
        });
    }

    public static boolean isBannerLoaded() { return bannerLoaded; }

    public static void showBannerAd(boolean visible) {
        bannerVisible = visible && bannerLoaded;
        DesktopHost.log("banner " + (bannerVisible ? "shown" : "hidden"));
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
