#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "engine/desktop/GLContext.h"
#include "engine/nodes/Layer.h"
#include "engine/render/Image.h"
#include "ui/CStrinCfg.h"
#include "ui/ZekSaveToFile.h"

namespace {

namespace fs = std::filesystem;

class SaveToFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::desktop::GLContext::getInstance().ensureOffscreen());
        _savedWritable = eng::FileUtils::getInstance().getWritablePath();
        // One folder per test: ctest runs the cases of this file side by side.
        _folder = fs::path(GAME_BINARY_DIR) / "test-tmp" / "ui-save" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() / "";
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        eng::FileUtils::getInstance().setWritablePath(_folder.string());
        eng::UserDefault::setStorePath("");
        eng::UserDefault::destroyInstance();
        eng::logging::setCapture([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        eng::logging::setCapture({});
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance().setWritablePath(_savedWritable);
        eng::AutoreleasePool::getInstance().clear();
    }
    static eng::Node* redSquare() { return eng::LayerColor::create(eng::Color4B(255, 0, 0, 255), 16, 8); }

    fs::path _folder;
    std::string _savedWritable;
    std::vector<std::string> lines;
};

TEST_F(SaveToFileTest, SavesThePictureAndReplacesThePreviousOne) {
    int done = 0;
    ASSERT_TRUE(zek_SaveToFile(
        redSquare(), [&done] { ++done; }, "first.png", false, false));
    EXPECT_EQ(done, 1);
    const std::string first = (_folder / "first.png").string();
    EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("preSaveImageFile"), first);
    const eng::Image image = eng::Image::loadFile(first);
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);

    ASSERT_TRUE(zek_SaveToFile("second.png", redSquare(), false, false, {}));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(_folder / "second.png"));
}

TEST_F(SaveToFileTest, EmptyNameBecomesTheTime) {
    ASSERT_TRUE(zek_SaveToFile(redSquare(), {}, "", false, false));
    const std::string saved = eng::UserDefault::getInstance().getStringForKey("preSaveImageFile");
    const std::string name = fs::path(saved).filename().string();
    EXPECT_EQ(std::count(name.begin(), name.end(), '_'), 5) << name;
    EXPECT_TRUE(fs::exists(saved));
}

TEST_F(SaveToFileTest, NeverWritesOrDeletesOutsideTheWritableFolder) {
    const fs::path outside = fs::path(GAME_BINARY_DIR) / "test-tmp" / "ui-save-outside.png";
    std::ofstream(outside) << "keep me";
    eng::UserDefault::getInstance().setStringForKey("preSaveImageFile", outside.string());
    EXPECT_FALSE(zek_SaveToFile(redSquare(), {}, "../escape.png", false, false));
    // `_folder` ends with a separator: its parent_path() is the folder itself.
    EXPECT_FALSE(fs::exists(_folder.parent_path().parent_path() / "escape.png"));
    ASSERT_TRUE(zek_SaveToFile(redSquare(), {}, "inside.png", false, false));
    EXPECT_TRUE(fs::exists(outside)) << "a stored path outside the folder is not deleted";
    fs::remove(outside);
}

TEST_F(SaveToFileTest, ReportsTheAlbumCopyWhenAsked) {
    // Without a Java side the copy fails: the player is told so.
    ASSERT_TRUE(zek_SaveToFile(redSquare(), {}, "album.png", true, true));
    const std::string expected = std::string("MessageBox: : ") + getLocalString("saveFaild");
    bool told = false;
    for (const std::string& line : lines) {
        told = told || line == expected;
    }
    EXPECT_TRUE(told) << expected;
}

}  // namespace
