/*
 * Puts the process-wide engine and game singletons into one repeatable state for a benchmark.
 * open() resets the Director, sizes the view and loads resources, then writes the board, reads it
 * back and switches scene. frames() drives that scene onward.
 */
#include "bench/screens/GameSceneSetUp.h"

#include <memory>

#include "board/GameLayerData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/GL.h"
#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/ResInfo.h"
#include "flow/SceneManager.h"

using namespace eng;

namespace gamescene {

namespace {
// In a block such as 2&5&2&6&8&0 the first number is the width, the third the row, and the fourth
// and fifth the columns, 6 up to but not including 8.
const char* const kClearBoard =
    "1234;4&1&0&0&4&0,3&2&0&4&7&0,4&3&1&0&4&0,3&4&1&4&7&0,2&5&2&6&8&0,1&6&3&7&8&0,1&1&4&7&8&0;"
    "2&1&-1&0&2&0,2&2&-1&4&6&0;0";
}  // namespace

void writeSavedBoard() {
    UserDefault::getInstance().setBoolForKey("toturialGuided", true);
    UserDefault::getInstance().setStringForKey("gameInfo", kClearBoard);
}

void open(Size size) {
    FileUtils::getInstance().setAssetRoot(GAME_ASSET_DIR);
    logging::setStderrEnabled(false);
    AudioEngine::useSilentBackend();
    Director& director = Director::getInstance();
    director.reset();
    director.getView().setFrameSize(size);
    GameConfig::setDesignDeviceSize(size);
    GameConfig::getInstance();
    GameConfig::adpativeScreen();
    // What the splash loads, as in a real start.
    for (const ResInfo& entry : startupLoadList())
        loadResource(entry);
    EventDispatcher::getInstance().attachToDirector();
    Clock::set(std::make_unique<ManualClock>(1767000000.0));
    UserDefault::setStorePath("");
    // The old instances go before the board is written, so that nothing from an earlier scene
    // carries over and loadGameInfo() reads this board.
    UserDefault::destroyInstance();
    GameData::destroyInstance();
    GameLayerData::purgeInstance();
    writeSavedBoard();
    GameLayerData::getInstance()->loadGameInfo();
    SceneManager::getInstance()->replaceScene("GameLayer");
    frames(60);
}

void frames(int count) {
    for (int i = 0; i < count; ++i)
        Director::getInstance().mainLoop(1.0f / 60);
    // Waits once for the whole batch, not after each frame.
    glFinish();
}

}  // namespace gamescene
