#pragma once

// Golden-image checks for drawing tests.
//
//   eng::Image image = gametest::renderToImage(*root, 64, 64);
//   EXPECT_TRUE(gametest::matchesGolden(image, "render/sprites.png"));
//
// renderToImage draws a node tree headless (SDL offscreen + EGL, no display server) into an
// off-screen target of width x height pixels showing world units (0, 0)-(width, height).
// matchesGolden compares with tests/data/<golden> channel by channel within `tolerance`; on a
// mismatch it writes the actual image to <build>/golden-actual/<golden> and says so.
// GAME_UPDATE_GOLDEN=1 (re)writes the golden file instead of comparing: look at it before
// committing it.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace eng {
class Node;
}

namespace gametest {

// The renderer used by renderToImage (its last frame's counters are the render's).
eng::Renderer& goldenRenderer();
// Needs no window; fails the current test when no GL context can be made.
eng::Image renderToImage(eng::Node& root, int width, int height,
                         const eng::Color4B& clear = eng::Color4B(0, 0, 0, 255));

struct GoldenOptions {
    int tolerance = 6;              // per channel, 0..255
    double maxBadFraction = 0.002;  // share of pixels allowed beyond the tolerance (edge AA)
};

::testing::AssertionResult matchesGolden(const eng::Image& actual, const std::string& golden,
                                         const GoldenOptions& options = {});

// The pixel at (x, y) from the top-left, as RGBA.
eng::Color4B pixelAt(const eng::Image& image, int x, int y);

}  // namespace gametest
