/*
 * Checks which Mesa driver file gets chosen for loading early, that a held preload keeps it in
 * memory, and when its symbols may bind first. The choice is steered through environment
 * variables, which belong to the whole process, so each test puts back what it set. Tests that
 * need an installed driver, or a process without preloaded libraries, skip themselves.
 */
#include "engine/desktop/GLDriverPreload.h"

#include <dlfcn.h>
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
    // The temporary directory can outlive a run, and a driver file left there would spoil the
    // check for an empty path.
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
    // The name with its slash is 14 characters. On a shorter path the subtraction would wrap round
    // and substr would throw.
    EXPECT_EQ(path.substr(path.size() - 14), "/swrast_dri.so");
    { GLDriverPreload preload; }
    // Loaded on this thread (with the quicker binding where it applies: a sanitizer's dlopen
    // would abort on it here), and in memory while held.
    {
        GLDriverPreload preload(GLDriverPreload::Where::Here);
        // RTLD_NOLOAD loads nothing: it gives a handle only if the library is already in memory.
        // That handle counts as one more reference, hence the dlclose.
        void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(loaded, nullptr) << path;
        if (loaded)
            dlclose(loaded);
    }
}

TEST_F(DriverPreload, BindsTheDriverFirstUnlessALibraryIsMeantToComeFirst) {
    if (!GLDriverPreload::bindsDriverFirst())
        GTEST_SKIP() << "never here (a sanitizer build, or the tests run with LD_PRELOAD / LD_AUDIT)";
    struct Case {
        const char* variable;
        const char* value;
        bool first;
    };
    const Case cases[] = {
        {"LD_PRELOAD", "", true},
        {"LD_PRELOAD", "libinterposer.so", false},
        {"LD_AUDIT", "libaudit.so", false},
    };
    for (const Case& c : cases) {
        setenv(c.variable, c.value, 1);
        EXPECT_EQ(GLDriverPreload::bindsDriverFirst(), c.first) << c.variable << "=" << c.value;
        unsetenv(c.variable);
    }
}

}  // namespace
