#include "engine/desktop/GLDriverPreload.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using eng::desktop::GLDriverPreload;

namespace {

class DriverPreload : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("LIBGL_DRIVERS_PATH"); }
};

TEST_F(DriverPreload, TheDriverDirectoryMesaIsToldToUseWins) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "preload-drivers";
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / "swrast_dri.so");
    const std::string paths = dir.string() + ":/usr/lib";
    setenv("LIBGL_DRIVERS_PATH", paths.c_str(), 1);
    EXPECT_EQ(GLDriverPreload::driverPath(), "") << "no driver file there: nothing to preload";
    std::ofstream(dir / "swrast_dri.so") << "not a library";
    EXPECT_EQ(GLDriverPreload::driverPath(), (dir / "swrast_dri.so").string());
    // A file that does not load is simply not preloaded.
    { GLDriverPreload preload; }
}

TEST_F(DriverPreload, LoadsAndReleasesTheInstalledDriver) {
    const std::string path = GLDriverPreload::driverPath();
    if (path.empty())
        GTEST_SKIP() << "no Mesa driver beside the GL libraries";
    EXPECT_EQ(path.substr(path.size() - 14), "/swrast_dri.so");
    { GLDriverPreload preload; }
}

}  // namespace
