#include "apps/AppFactory.h"

#include "flow/GameApp.h"

std::unique_ptr<eng::Application> createApplication() {
    return std::make_unique<GameApp>();
}
