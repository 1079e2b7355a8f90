#pragma once

#include <memory>

#include "engine/platform/Application.h"

// The application the `game` executable runs (the one line to change to run another).
std::unique_ptr<eng::Application> createApplication();
