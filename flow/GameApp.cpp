#include "flow/GameApp.h"

#include <cstdlib>

#include "engine/base/Clock.h"
#include "flow/GameConfig.h"
#include "flow/SceneManager.h"
#include "flow/SplashLayer.h"
#include "platform/CPlatformDelegate.h"

GameApp::GameApp() {
    std::srand(static_cast<unsigned>(eng::Clock::get().nowWholeSeconds()));
    // The platform opens the window after this; the splash's pictures decode meanwhile.
    SplashLayer::prefetchViewPictures();
}

bool GameApp::applicationDidFinishLaunching() {
    // The platform has already opened the view (a 360 x 720 window titled "My Game" by default).
    GameConfig::setDesignDeviceSize({720, 1280});
    GameConfig::getInstance();
    GameConfig::adpativeScreen();
    // The banner is wanted from the very start; loading and showing it is the ad bridge's business.
    CPlatformDelegate::getInstance()->setBannerVisible(true);
    SceneManager::getInstance()->replaceScene("SplashLayer");
    return true;
}
