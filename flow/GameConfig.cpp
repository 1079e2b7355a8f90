/*
 * Works out the design resolution from the view's frame size and hands it to the view. The fields
 * are computed once, when the instance is first requested, so the view needs its real frame size
 * before that.
 */
#include "flow/GameConfig.h"

#include "engine/base/Director.h"

eng::Size GameConfig::s_designDeviceSize{320, 480};

namespace {
// The art is drawn for a 720 x 1280 portrait screen.
constexpr float kArtWidth = 720;
constexpr float kArtHeight = 1280;
}  // namespace

GameConfig* GameConfig::getInstance() {
    static GameConfig* instance = [] {
        auto* config = new GameConfig();
        config->initData();
        return config;
    }();
    return instance;
}

void GameConfig::setDesignDeviceSize(const eng::Size& size) {
    s_designDeviceSize = size;
}

const eng::Size& GameConfig::getDesignDeviceSize() {
    return s_designDeviceSize;
}

void GameConfig::initData() {
    const eng::Size frame = eng::Director::getInstance().getView().getFrameSize();
    float sx = frame.width / kArtWidth;
    // A 1080 x 2400 frame has sx 1.5, so the design height is 1600 and this scale is 1.25.
    designHScale = (frame.height / sx) / kArtHeight;
    bgScale = designHScale;
    float sy = frame.height / kArtHeight;
    if (sx > sy) {
        // Wider than the art: keep the height and widen the design area.
        designWScale = (frame.width / sy) / kArtWidth;
        // A 1536 x 2048 frame has sy 1.6: the design width is 960 and the background scale 1.33,
        // while designHScale stays at 0.75.
        bgScale = designWScale;
        designResolutionSize = {frame.width / sy, kArtHeight};
    } else {
        designResolutionSize = {kArtWidth, frame.height / sx};
    }
}

void GameConfig::adpativeScreen() {
    const eng::Size& size = getInstance()->getDesignResolutionSize();
    eng::Director::getInstance().getView().setDesignResolutionSize(size.width, size.height,
                                                                   eng::ResolutionPolicy::SHOW_ALL);
}
