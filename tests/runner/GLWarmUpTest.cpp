#include "engine/desktop/GLWarmUp.h"

#include <gtest/gtest.h>

#include "engine/desktop/GLContext.h"
#include "engine/desktop/GLDriverPreload.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"

using eng::desktop::GLDriverPreload;
using eng::desktop::GLWarmUp;

namespace {

// The warm-up runs beside a context in use on this thread (the window's, in the game): it must
// compile and draw in its own context, and leave this one current and drawing.
TEST(GLWarmUp, WarmsUpInItsOwnContextAndLeavesTheCallersAlone) {
    if (GLDriverPreload::driverPath().empty())
        GTEST_SKIP() << "no Mesa driver beside the GL libraries";
    std::string error;
    ASSERT_TRUE(eng::desktop::GLContext::getInstance().ensureOffscreen(&error)) << error;
    const eng::Size size = eng::desktop::GLContext::getInstance().drawableSize();
    for (const bool askFirst : {true, false}) {
        SCOPED_TRACE(askFirst ? "asked whether it warmed up, then released" : "dropped at once");
        {
            GLWarmUp warmUp;
            if (askFirst) {
                EXPECT_TRUE(warmUp.warmed()) << "its programs linked and drew without a GL error";
                warmUp.release();
            }
        }
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const eng::Image picture = eng::readFramebufferPixels(0, 0, int(size.width), int(size.height));
        ASSERT_FALSE(picture.pixels.empty());
        EXPECT_EQ(picture.pixels[0], 0);
        EXPECT_EQ(picture.pixels[1], 255);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

}  // namespace
