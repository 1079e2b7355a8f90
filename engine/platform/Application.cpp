/*
 * Tracks the latest application made and supplies default background hooks that stop and start the
 * Director.
 */
#include "engine/platform/Application.h"

#include "engine/base/Director.h"

namespace eng {
namespace {
Application* s_application = nullptr;
}

Application::Application() {
    s_application = this;
}

Application::~Application() {
    // Destroying an older application must not clear the pointer to a newer one.
    if (s_application == this)
        s_application = nullptr;
}

Application* Application::getInstance() {
    return s_application;
}

void Application::applicationDidEnterBackground() {
    Director::getInstance().stopAnimation();
}

void Application::applicationWillEnterForeground() {
    Director::getInstance().startAnimation();
}

}  // namespace eng
