#pragma once

#include <memory>

#include "engine/desktop/Application.h"

// The application the `game` executable runs.
std::unique_ptr<eng::Application> createApplication();
