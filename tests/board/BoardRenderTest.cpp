// The board drawn with the game's real assets: mid-clear and at game over.
#include <filesystem>

#include "engine/base/FileUtils.h"

#include "engine/nodes/ArmatureDataCache.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/GoldenImage.h"

namespace {
// Adds the real atlases, animations and background to the board fixture, so that whole frames can
// be compared with stored pictures.
class BoardRender : public BoardFixture {
protected:
    void SetUp() override {
        // Comes first because it resets the director and starts the scene; the view settings and
        // the background below build on both.
        BoardFixture::SetUp();
        const std::string assets = GAME_BINARY_DIR "/assets";
        ASSERT_TRUE(std::filesystem::exists(assets + "/img/cell_ui.plist"))
            << "the asset tree is built by the 'assets' target into " << assets;
        savedRoot = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(assets);
        // Frame and design size are equal, so one design unit is one pixel of the picture and no
        // borders appear.
        director().getView().setFrameSize(eng::Size(720, 1280));
        director().getView().setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
        auto& frames = eng::SpriteFrameCache::getInstance();
        // Loaded before a test creates its board, so the block pictures can be found by frame name
        // when the cells are made.
        for (const char* atlas : {"img/cell_ui.plist", "img/ui_game.plist", "img/common_ui.plist",
                                  "ani/jewelblast/jewelblast.plist"})
            ASSERT_TRUE(frames.addSpriteFramesWithFile(atlas)) << atlas;
        // The directory is walked by its full path, but each file is registered by its path
        // relative to the asset root set above.
        for (const auto& entry : std::filesystem::directory_iterator(assets + "/ani/jewelblast"))
            if (entry.path().extension() == ".ExportJson")
                eng::ArmatureDataCache::getInstance().addArmatureFileInfo("ani/jewelblast/" +
                                                                          entry.path().filename().string());
        // The game scene's background, for a faithful picture.
        eng::Node* background = eng::Sprite::create("img/bg_game.jpg");
        ASSERT_NE(background, nullptr);
        background->setPosition(360, 640);
        director().getRunningScene()->addChild(background, -1);
    }
    // The caches and the asset root outlive the test, so they are emptied and restored here, or
    // later tests would find this one's pictures.
    void TearDown() override {
        eng::ArmatureDataCache::getInstance().removeAll();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::FileUtils::getInstance().setAssetRoot(savedRoot);
        BoardFixture::TearDown();
    }
    // The middle of the 720 x 1280 view: a board of 624 x 780 then covers 48 to 672 across and 250
    // to 1030 up.
    GameBoard* centredBoard(const std::vector<CellParam>& blocks, const std::vector<CellParam>& preview) {
        GameBoard* board = boardWith(blocks, preview, 120);
        board->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        board->setPosition(360, 640);
        return board;
    }
    std::string savedRoot;
};
}  // namespace

TEST_F(BoardRender, MidClearWithARainbow) {
    // Row 0 lacks column 3 and holds a rainbow at column 4; the rainbow sweeps the block above it.
    GameBoard* board =
        centredBoard({block(3, 1, 0, 0), block(1, 7, 0, 4, SPECIFIC_RAINBOW), block(3, 2, 0, 5),
                      block(1, 6, 1, 2), block(2, 3, 1, 4), block(2, 5, 1, 6), block(3, 4, 2, 4)},
                     {block(2, 4, -1, 1), block(3, 5, -1, 4)});
    // Checks the setup before any picture is compared: without block sprites the golden comparison
    // would fail for a reason that is hard to see.
    ASSERT_NE(board->cellList()[0]->getCellSprite(), nullptr) << "the block pictures are loaded";
    step();
    // One place is 78 pixels, so the block moves from column 2 to column 3. Below it row 0 holds
    // columns 0 to 2 and 4 to 7, and the fall completes the row.
    drag(board, 1, 2, 78);  // the width-1 block falls into column 3 of row 0
    step(6 + 12 + 8 + 30);  // release, fall, and half a second into the rainbow's clear
    eng::Image image = gametest::renderToImage(*director().getRunningScene(), 720, 1280);
    EXPECT_TRUE(gametest::matchesGolden(image, "board/mid_clear.png"));
    // 0.7 s later the blocks burst, the points pop up and the swept block has gone.
    step(42);
    image = gametest::renderToImage(*director().getRunningScene(), 720, 1280);
    EXPECT_TRUE(gametest::matchesGolden(image, "board/blast.png"));
}

TEST_F(BoardRender, GameOverGreysTheBlocks) {
    std::vector<CellParam> blocks;
    // Each of the ten rows holds columns 0 to 2, 4, 5 and 7, so columns 3 and 6 stay open and no
    // row can clear. The remainders keep colours within 1 to 6, and the shifts make the three in a
    // row differ: row 5 gets 6, 2 and 4.
    for (int r = 0; r < 10; ++r) {
        blocks.push_back(block(3, 1 + r % 6, r, 0));
        blocks.push_back(block(2, 1 + (r + 2) % 6, r, 4));
        blocks.push_back(block(1, 1 + (r + 4) % 6, r, 7));
    }
    GameBoard* board = centredBoard(blocks, {block(2, 4, -1, 1)});
    step();
    // Posted by hand in place of a real fall. The game-over notification arrives during this call,
    // so it can be counted before another frame runs.
    eng::NotificationCenter::getInstance().postNotification("cells_down");
    EXPECT_EQ(countPosts("over"), 1);
    // 150 frames are 2.5 s, half a second more than the 2 s the greying and the fade take.
    step(150);  // every block greyed (1.5 s) and faded in (0.5 s)
    EXPECT_TRUE(board->getDisableQueue().empty());
    for (Cell* cell : board->cellList()) {
        ASSERT_NE(cell->getStoneCellSprite(), nullptr);
        // The grey picture's fade ends at 200 of 255, not at full opacity.
        EXPECT_EQ(cell->getStoneCellSprite()->getOpacity(), 200);
    }
    eng::Image image = gametest::renderToImage(*director().getRunningScene(), 720, 1280);
    EXPECT_TRUE(gametest::matchesGolden(image, "board/game_over.png"));
}

TEST_F(BoardRender, TutorialFirstStep) {
    // boardWith() isn't used here because it marks the tutorial as done and loads a saved game,
    // and either would keep the first step from being shown.
    GameLayerData::purgeInstance();
    GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
    board->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    board->setPosition(360, 640);
    director().getRunningScene()->addChild(board);
    data()->setGameBoard(board);
    // 63 + 1 + 30 = 94 frames. The count is exact because the hand is moving: another number of
    // frames would draw it elsewhere and miss the golden picture.
    step(3 * 21 + 1 + 30);  // the two scripted rows, then half a second of the hand's slide
    ASSERT_EQ(countPosts("tutorial_start"), 1);
    eng::Image image = gametest::renderToImage(*director().getRunningScene(), 720, 1280);
    EXPECT_TRUE(gametest::matchesGolden(image, "board/tutorial_step0.png"));
}
