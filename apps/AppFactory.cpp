/*
 * Logs a line, then hands the caller sole ownership of a new GameApp.
 */
#include "apps/AppFactory.h"

#include "engine/base/Log.h"
#include "flow/GameApp.h"

std::unique_ptr<eng::Application> createApplication() {
    eng::log("createApplication: a new GameApp");
    return std::make_unique<GameApp>();
}
