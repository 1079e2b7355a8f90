#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

// Plays one rewarded video for whoever asks (the revive offer): waits up to 5 s behind the
// "please wait" overlay when none is loaded yet, and reports viewed or canceled 0.5 s after the
// host's report, on the frame thread; a video that never loads or never reports ends in the
// time-out callback. One instance, created on first use, kept for the process.
class VideoAdsHandler : public eng::Ref {
public:
    using Callback = std::function<void(VideoAdsHandler*)>;

    static VideoAdsHandler* getInstance();
    static VideoAdsHandler* _instance;

    virtual Callback getVideoCancelCallback() const { return videoCancelCallback; }
    virtual void setVideoCancelCallback(Callback callback) { videoCancelCallback = std::move(callback); }
    virtual Callback getVideoRewardedCallback() const { return videoRewardedCallback; }
    virtual void setVideoRewardedCallback(Callback callback) { videoRewardedCallback = std::move(callback); }
    virtual Callback getVideoShowStartCallback() const { return videoShowStartCallback; }
    virtual void setVideoShowStartCallback(Callback callback) {
        videoShowStartCallback = std::move(callback);
    }
    virtual Callback getVideoTimeoutCallback() const { return videoTimeoutCallback; }
    virtual void setVideoTimeoutCallback(Callback callback) { videoTimeoutCallback = std::move(callback); }

    // The two texts are accepted for the callers' sake and play no part.
    void showVideo(Callback onRewarded, Callback onCanceled, Callback onTimeout, const std::string& textA,
                   const std::string& textB);
    // Forgets every callback and pending report, so a late host report reaches nobody.
    void cleanVideoCallbacks();

    // Seconds the overlay waits for a video to load.
    static constexpr int kLoadTimeoutSeconds = 5;
    // Seconds of game time a shown video may take to report viewed or canceled; then the
    // time-out callback runs, once. Long enough for any real video: on a phone the game's frames
    // stop while the video is in front.
    static constexpr int kShowTimeoutSeconds = 60;

private:
    VideoAdsHandler();
    void playVideo();
    void onVideoLoaded();
    void showLoadedVideo();
    void scheduleReport(int which);
    void onDelayedReport(float);
    void onShowTimedOut();

    Callback videoCancelCallback;
    Callback videoRewardedCallback;
    Callback videoShowStartCallback;
    Callback videoTimeoutCallback;
    int videoCallbackNum = 0;
};
