/*
 * Pauses and resumes sound, the application's hook and the Director as one step, with one flag
 * that keeps the calls paired.
 */
#include "engine/platform/Lifecycle.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"

namespace eng::lifecycle {
namespace {
bool s_paused = false;
}

void pause() {
    if (s_paused) {
        log("lifecycle: pause while already paused; ignored");
        return;
    }
    s_paused = true;
    AudioEngine::getInstance().pauseAll();
    // Runs before the hook, so the saved pixels are those from before the application reacts.
    GLObjects::saveContents();
    if (Application* app = Application::getInstance())
        app->applicationDidEnterBackground();
    // Whatever the hook does, no frame runs in the background.
    Director::getInstance().stopAnimation();
}

void resume() {
    if (!s_paused) {
        log("lifecycle: resume without a pause; ignored");
        return;
    }
    s_paused = false;
    if (Application* app = Application::getInstance())
        app->applicationWillEnterForeground();
    // Called even if an overridden hook left the animation stopped, and before the sounds go on.
    Director::getInstance().startAnimation();
    AudioEngine::getInstance().resumeAll();
}

bool isPaused() {
    return s_paused;
}

void reset() {
    s_paused = false;
}

GLRebuildStats contextRecreated() {
    return GLObjects::rebuildAfterContextLoss();
}

}  // namespace eng::lifecycle
