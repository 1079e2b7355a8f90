// What the built libgame.so holds: the libraries it needs, what it exports, and nothing of the
// desktop or the test kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/phone/ElfFile.h"
#include "tests/phone/ExportedNames.h"

namespace {

bool allowedNeeded(const std::string& name) {
    // The C and C++ runtime, GLES 2 and EGL, and what an app carries in its package.
    static const std::vector<std::string> allowed = {
        "libc.so",      "libm.so",   "libdl.so",      "libstdc++.so",   "libc++_shared.so", "libgcc_s.so",
        "libGLESv2.so", "libEGL.so", "libsqlite3.so", "libtinyxml2.so", "liblog.so"};
    // The dynamic loader and (sanitizer builds only) the sanitizers' runtimes.
    static const std::vector<std::string> runtime = {"ld-linux-", "libasan.so", "libubsan.so", "libtsan.so"};
    auto stem = name.substr(0, name.find(".so") + 3);
    if (std::find(allowed.begin(), allowed.end(), stem) != allowed.end())
        return true;
    for (const std::string& prefix : runtime) {
        if (name.rfind(prefix, 0) == 0 && (prefix == "ld-linux-" || GAME_SANITIZED))
            return true;
    }
    return false;
}

class PhoneLibraryFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(elf.error, ""); }
    // Read once per process: a debug library is large.
    static const phonetest::ElfSymbols& library() {
        static const phonetest::ElfSymbols symbols = phonetest::readElfSymbols(PHONE_LIBRARY);
        return symbols;
    }
    const phonetest::ElfSymbols& elf = library();
};

TEST_F(PhoneLibraryFileTest, NeedsOnlyTheRuntimeGlesAndWhatAnAppShips) {
    ASSERT_FALSE(elf.needed.empty());
    for (const std::string& name : elf.needed)
        EXPECT_TRUE(allowedNeeded(name)) << "libgame.so needs " << name;
}

TEST_F(PhoneLibraryFileTest, ExportsJniOnLoadAndTheJavaFunctionsOnly) {
    std::set<std::string> expected = {"JNI_OnLoad"};
    expected.insert(std::begin(kJavaCallbacks), std::end(kJavaCallbacks));
    expected.insert(std::begin(kPhoneEntryPoints), std::end(kPhoneEntryPoints));
    ASSERT_EQ(std::size(kJavaCallbacks), 32u);
    std::set<std::string> exported(elf.exported.begin(), elf.exported.end());
    // Sanitizer builds export their interceptors' hooks too; those are not ours.
    if (GAME_SANITIZED)
        std::erase_if(exported, [](const std::string& n) { return n.rfind("__", 0) == 0; });
    EXPECT_EQ(exported, expected);
}

TEST_F(PhoneLibraryFileTest, HoldsNothingOfTheDesktopOrTheTestKit) {
    // Class and library names as they show in (mangled) symbol names.
    const std::vector<std::string> foreign = {"FakeHost",
                                              "RecordingAudioBackend",
                                              "SdlMixer",
                                              "MixerLibrary",
                                              "GLContext",
                                              "DesktopRunner",
                                              "Pango",
                                              "pango_",
                                              "SDL_",
                                              "FcConfig",
                                              "FcPattern",
                                              "snd_",
                                              "JNI_CreateJavaVM"};
    for (const std::string& name : elf.all)
        for (const std::string& bad : foreign)
            EXPECT_EQ(name.find(bad), std::string::npos) << name << " in libgame.so";
}

}  // namespace
