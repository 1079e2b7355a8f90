#pragma once

#include <vector>

#include "engine/nodes/Layer.h"
#include "flow/ResInfo.h"

class zekUIProgressBar;

// The first scene: title and progress bar while the load list goes in one entry per frame;
// then the languages and the saved game, the start-up analytics, the terms dialog where it is
// needed, the row tables, and the game scene.
class SplashLayer : public eng::Layer {
public:
    static SplashLayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // Loads the row tables and enters the game scene (at once, or when the tables are ready).
    static void joinGameScene();
    // Starts decoding the pictures the splash shows on worker threads; the application calls
    // it before the window opens, so the first frame does not wait for them.
    static void prefetchViewPictures();

    float getProgress() const { return progress; }
    size_t getLoadIndex() const { return loadIndex; }
    const std::vector<ResInfo>& getLoadList() const { return loadList; }

    SplashLayer() = default;

private:
    void initView();
    void loadingStep(float);
    void updateProgress();
    void finish();

    zekUIProgressBar* progressBar = nullptr;  // child, not retained
    float progress = 0;
    std::vector<ResInfo> loadList;
    size_t loadIndex = 0;
    bool viewBuilt = false;
};
