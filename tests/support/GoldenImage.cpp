/*
 * Draws a node tree into an off-screen framebuffer and compares the resulting pixels with a stored
 * PNG. renderToImage makes the picture and matchesGolden judges it, returning an assertion result
 * whose message tells how the two differ. A failed render gives an empty image, which
 * matchesGolden turns into a failure of its own. With GAME_UPDATE_GOLDEN set to 1 nothing is
 * compared and the golden is written from the actual image.
 */
#include "tests/support/GoldenImage.h"

#include <cstdlib>
#include <filesystem>

#include "engine/desktop/GLContext.h"
#include "engine/nodes/Node.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"

namespace gametest {

// Built on the first call and shared by later ones; renderToImage asks for it only once a GL
// context exists.
eng::Renderer& goldenRenderer() {
    static eng::Renderer renderer;
    return renderer;
}

eng::Image renderToImage(eng::Node& root, int width, int height, const eng::Color4B& clear) {
    std::string error;
    // The context has to come first, as the framebuffer and all GL calls below need a current one.
    // ADD_FAILURE records the failure yet lets the function return a value, which a fatal
    // assertion can't do here.
    if (!eng::desktop::GLContext::getInstance().ensureOffscreen(&error)) {
        ADD_FAILURE() << "no GL context: " << error;
        return {};
    }
    eng::FrameBuffer target;
    if (!target.create(width, height)) {
        ADD_FAILURE() << "cannot make a " << width << "x" << height << " render target";
        return {};
    }
    // Bound before beginFrame so that the clear and the drawing land in the target, which is then
    // read back before it goes out of scope.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    eng::Renderer& renderer = goldenRenderer();
    renderer.beginFrame(eng::Rect(0, 0, float(width), float(height)), eng::Size(float(width), float(height)),
                        clear, true, eng::Size(float(width), float(height)));
    root.visit(renderer, eng::AffineTransform::IDENTITY, 0);
    renderer.endFrame();
    eng::Image image = target.read();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

eng::Color4B pixelAt(const eng::Image& image, int x, int y) {
    // Outside the picture the answer is transparent black, the same as for a truly transparent
    // pixel inside it.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return eng::Color4B(0, 0, 0, 0);
    const uint8_t* p = image.pixel(x, y);
    return eng::Color4B(p[0], p[1], p[2], p[3]);
}

::testing::AssertionResult matchesGolden(const eng::Image& actual, const std::string& golden,
                                         const GoldenOptions& options) {
    namespace fs = std::filesystem;
    if (actual.empty())
        return ::testing::AssertionFailure() << "nothing was rendered";
    const fs::path goldenPath = fs::path(GAME_TEST_DATA_DIR) / golden;
    const char* update = std::getenv("GAME_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        fs::create_directories(goldenPath.parent_path());
        if (!actual.savePNG(goldenPath.string()))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath;
        return ::testing::AssertionSuccess() << "rewrote " << goldenPath;
    }
    const fs::path actualPath = fs::path(GAME_BINARY_DIR) / "golden-actual" / golden;
    // Runs only when a comparison fails, so a passing test writes no picture. It returns the path,
    // which lets the failure messages save and name the file in one go.
    auto saveActual = [&]() {
        fs::create_directories(actualPath.parent_path());
        actual.savePNG(actualPath.string());
        return actualPath.string();
    };
    std::string error;
    eng::Image expected = eng::Image::loadFile(goldenPath.string(), &error);
    if (expected.empty())
        return ::testing::AssertionFailure()
               << "no golden " << goldenPath << " (" << error << "); actual written to " << saveActual()
               << "; run with GAME_UPDATE_GOLDEN=1 to create it";
    // The loop below reads both images at the same coordinates, so unequal sizes have to stop
    // here.
    if (expected.width != actual.width || expected.height != actual.height)
        return ::testing::AssertionFailure()
               << "size " << actual.width << "x" << actual.height << " differs from golden " << expected.width
               << "x" << expected.height << "; actual written to " << saveActual();
    size_t bad = 0;
    int worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const uint8_t* a = actual.pixel(x, y);
            const uint8_t* e = expected.pixel(x, y);
            int diff = 0;
            // The largest channel difference counts, not the sum: (10, 20, 30, 255) against (12,
            // 20, 25, 255) gives 5.
            for (int c = 0; c < 4; ++c)
                diff = std::max(diff, std::abs(int(a[c]) - int(e[c])));
            if (diff > options.tolerance) {
                // True only while the count is still 0, so the position kept is the first bad
                // pixel, row by row from y = 0.
                if (!bad++)
                    firstX = x, firstY = y;
            }
            worst = std::max(worst, diff);
        }
    }
    // 50 bad pixels in a 100 x 100 image give 0.005, which passes if maxBadFraction is at least
    // that.
    const double fraction = double(bad) / (double(actual.width) * actual.height);
    if (fraction > options.maxBadFraction)
        return ::testing::AssertionFailure()
               << bad << " pixels differ from " << golden << " by more than " << options.tolerance
               << " (worst " << worst << ", first at " << firstX << "," << firstY << "); actual written to "
               << saveActual();
    return ::testing::AssertionSuccess();
}

}  // namespace gametest
