#pragma once

#include <string>

// What the host's reports do. The exported JNI callbacks forward here, and the fake host and the
// tests call these directly. All run on the frame thread.
namespace hostcb {

// com.brel.gamesdk.AdSdk.AdSdk
void AdSdk_onAdInitializedNative();
void AdSdk_onRewardAdLoadedNative();
void AdSdk_onRewardAdLoadFailedNative();
void AdSdk_onRewardAdViewedNative();
void AdSdk_onRewardAdCanceledNative();
void AdSdk_onFullAdLoadedNative();
void AdSdk_onFullAdLoadFailedNative();
void AdSdk_onFullAdClosedNative();
void AdSdk_onBannerAdLoadedNative();
void AdSdk_onBannerAdClickedNative();
void AdSdk_onBannerAdShownNative();
void AdSdk_onOpenAdLoadedNative();
void AdSdk_onOpenAdClosedNative();
void AdSdk_onOpenAdLoadFailedNative();

// org.hostapp.cpp.ads.AdsJniHelper
void AdsJniHelper_onAdsClicked(const std::string& kind);
void AdsJniHelper_updateRewardAdsState(bool state);
void AdsJniHelper_onRewardedAdViewed();
void AdsJniHelper_onRewardedAdClicked();
void AdsJniHelper_onRewardedAdCanceled();
void AdsJniHelper_onNativeRewardedAdLoaded();
void AdsJniHelper_onBannerHeightMeasured();

// org.hostapp.cpp.FunctionLibrary
void FunctionLibrary_onInterstitialClosed();

// com.brel.gamesdk.GDPR.GdprSdk and org.hostapp.cpp.GDPR.GdprSdk
void GdprSdk_onGDPRShowedNative(bool outcome);
void ManagerGdprSdk_onGDPRShowed(bool outcome);

// org.hostapp.cpp.GameServiceLibrary
void GameServiceLibrary_onFinish();
void GameServiceLibrary_onUnFinished();
void GameServiceLibrary_onGameServiceConnected();

// com.brel.gamesdk.Firebase.FirebaseSdk and com.brel.gamesdk.General.GeneralSdk
void FirebaseSdk_onRemoteConfigLoadedNative();
bool GeneralSdk_isNewUser();
void GeneralSdk_onImageSaved();
void GeneralSdk_onRemoteConfigLoaded();

}  // namespace hostcb
