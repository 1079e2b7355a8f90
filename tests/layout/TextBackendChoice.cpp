// LAYOUT_TEXT=java checks the layout with the labels the phone's Java side draws (host.jar's
// PhoneText in a JVM started for it) instead of Pango's. A variant that cannot have the Java
// text fails rather than checking Pango's again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/desktop/JavaText.h"

namespace {

class TextBackendChoice : public ::testing::Environment {
public:
    void SetUp() override {
        const char* wanted = std::getenv("LAYOUT_TEXT");
        if (!wanted || std::string(wanted) != "java")
            return;
        ASSERT_TRUE(eng::desktop::useJavaText(std::string(GAME_BINARY_DIR) + "/host/host.jar"))
            << "LAYOUT_TEXT=java, but the Java text cannot be had";
        std::printf("layout: labels drawn by the Java side\n");
    }
};

[[maybe_unused]] ::testing::Environment* const gChoice =
    ::testing::AddGlobalTestEnvironment(new TextBackendChoice());

}  // namespace
