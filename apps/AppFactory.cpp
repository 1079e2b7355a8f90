#include "apps/AppFactory.h"

#include "apps/DemoApp.h"

// The one line to change when the game's application is ready: return std::make_unique<GameApp>().
std::unique_ptr<eng::Application> createApplication() {
    return std::make_unique<DemoApp>();
}
