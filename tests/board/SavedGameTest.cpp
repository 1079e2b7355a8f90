/*
 * Checks how a game in progress is turned into one line of text in the settings store and read
 * back, and what survives when that text is broken. The text is "score;blocks;preview;over", and a
 * block is six numbers joined by '&': width, colour, row, head column, end column and kind. Tests
 * either save a board or write the text straight into the store, then load it and look at the
 * saved cells, the preview, the score and the over flag. The data object is purged before many of
 * the loads, so that what is read comes from the store and not from memory.
 */
#include "tests/board/BoardFixture.h"

using SavedGame = BoardFixture;

// The end column is derived as head column + width: the rainbow at column 5 with width 1 gives
// "1&7&0&5&6&1", where 6 = 5 + 1 and the last 1 is the kind.
TEST_F(SavedGame, FormatMatchesTheStoredText) {
    std::vector<CellParam> blocks = {block(2, 3, 0, 0), block(1, 7, 0, 5, SPECIFIC_RAINBOW)};
    CellParam preview = block(3, 6, -1, 4);
    EXPECT_EQ(GameLayerData::formatGameInfo(120, blocks, {preview}, false),
              "120;2&3&0&0&2&0,1&7&0&5&6&1;3&6&-1&4&7&0;0");
    // No block: three fields only; no preview: an empty third field.
    EXPECT_EQ(GameLayerData::formatGameInfo(5, {}, {preview}, true), "5;3&6&-1&4&7&0;1");
    // An empty preview keeps its separator, so this text still has four fields and can be loaded,
    // unlike the text without blocks above.
    EXPECT_EQ(GameLayerData::formatGameInfo(5, blocks, {}, false), "5;2&3&0&0&2&0,1&7&0&5&6&1;;0");
}

TEST_F(SavedGame, SaveOfABoardAndLoadBack) {
    GameBoard* board = boardWith({block(2, 3, 0, 0), block(3, 1, 0, 3), block(1, 2, 1, 0)},
                                 {block(2, 4, -1, 0), block(1, 5, -1, 6)}, 56);
    data()->saveGameInfo();
    EXPECT_EQ(store().getStringForKey("gameInfo"),
              "56;2&3&0&0&2&0,3&1&0&3&6&0,1&2&1&0&1&0;2&4&-1&0&2&0,1&5&-1&6&7&0;0");
    // Drops the object that made the save, so the values checked below can only come from the
    // stored text.
    GameLayerData::purgeInstance();
    data()->loadGameInfo();
    EXPECT_EQ(data()->getSavedGameScore(), 56);
    ASSERT_EQ(data()->getSavedCells().size(), 3u);
    ASSERT_EQ(data()->getSavedPreview().size(), 2u);
    EXPECT_EQ(data()->getSavedPreview()[0].row, -1);
    // The text has no number for fallRow, so the load has to set it; for a preview block it equals
    // the row, -1.
    EXPECT_EQ(data()->getSavedPreview()[0].fallRow, -1);
    EXPECT_TRUE(data()->hasGameSaveStatus());
    (void)board;
}

// Restorable needs at least one kept board block and an over flag that is not set; a preview alone
// is not enough, as the fourth case shows.
TEST_F(SavedGame, MalformedTextsLoadWhatTheyCan) {
    struct Case {
        const char* text;
        int score;
        size_t cells, preview;
        bool over, restorable;
    } cases[] = {
        {"", 0, 0, 0, false, false},
        {"12;1&1&0&0&1&0;0", 0, 0, 0, false, false},  // three fields (no block): nothing
        {"12;1&1&0&0&1&0;;0", 12, 1, 0, false, true},
        {"12;1&1&0&0&1;2&2&-1&0&2&0;0", 12, 0, 1, false, false},  // a five-number piece is skipped
        {"x;1&1&0&0&1&0;;0", 0, 1, 0, false, false},              // score reads as 0
        {"30abc;1&1&0&0&1&0;;1", 30, 1, 0, true, false},          // over: not restored
        {"7;1&1&0&0&1&0,,2&2&0&2&4&0;;0", 7, 2, 0, false, true},  // empty piece skipped
        {"7;1&1&0&0&1&0&9&9;;0;", 7, 1, 0, false, true},          // extra numbers and a final ';'
    };
    for (const Case& c : cases) {
        // Each case starts with a new object, so nothing kept from the previous text can satisfy
        // the checks.
        GameLayerData::purgeInstance();
        store().setStringForKey("gameInfo", c.text);
        data()->loadGameInfo();
        EXPECT_EQ(data()->getSavedGameScore(), c.score) << c.text;
        EXPECT_EQ(data()->getSavedCells().size(), c.cells) << c.text;
        EXPECT_EQ(data()->getSavedPreview().size(), c.preview) << c.text;
        EXPECT_EQ(data()->getIsGameOver(), c.over) << c.text;
        EXPECT_EQ(data()->hasGameSaveStatus(), c.restorable) << c.text;
    }
}

TEST_F(SavedGame, DamagedRecordsAreDroppedAndTheRestIsKept) {
    // Each save holds one good block (row 0, column 0) before the damaged record.
    struct Case {
        // Records are checked against the blocks kept before them. In "2&3&1&0&2&0,2&1&1&1&3&0"
        // both lie in row 1 and share column 1, so the later one goes. The width 5 and width 0
        // records still have end = head + width, which leaves the width as the only thing wrong.
        const char* text;
        size_t cells, preview;
        // Part of the expected log line: the list, the position in it counted from 0, and the
        // check that failed.
        const char* reason;
    } cases[] = {
        {"50;1&1&0&0&1&0,1&1&10&0&1&0;;0", 1, 0, "block 1: row"},      // row 10
        {"50;1&1&0&0&1&0,1&1&-1&1&2&0;;0", 1, 0, "block 1: row"},      // a board block below row 0
        {"50;1&1&0&0&1&0,2&1&0&7&9&0;;0", 1, 0, "block 1: columns"},   // past column 7
        {"50;1&1&0&0&1&0,2&1&1&-1&1&0;;0", 1, 0, "block 1: columns"},  // head left of column 0
        {"50;1&1&0&0&1&0,5&1&1&0&5&0;;0", 1, 0, "block 1: width"},     // width 5
        {"50;1&1&0&0&1&0,0&1&1&0&0&0;;0", 1, 0, "block 1: width"},     // width 0
        {"50;1&1&0&0&1&0,2&0&1&0&2&0;;0", 1, 0, "block 1: colour"},    // colour 0
        {"50;1&1&0&0&1&0,2&8&1&0&2&0;;0", 1, 0, "block 1: colour"},    // colour 8
        {"50;1&1&0&0&1&0,2&1&1&0&2&3;;0", 1, 0, "block 1: kind"},      // kind 3
        {"50;1&1&0&0&1&0,2&1&1&0&3&0;;0", 1, 0, "block 1: columns"},   // end does not match the width
        {"50;1&1&0&0&1&0,2&1&0&0&2&0;;0", 1, 0, "block 1: overlap"},   // on the first block
        {"50;1&1&0&0&1&0,2&3&1&0&2&0,2&1&1&1&3&0;;0", 2, 0, "block 2: overlap"},
        {"50;1&1&0&0&1&0;3&1&-1&6&9&0,1&2&-1&0&1&0;0", 1, 1, "preview 0: columns"},
        {"50;1&1&0&0&1&0;3&1&-1&0&3&0,2&1&-1&2&4&0;0", 1, 1, "preview 1: overlap"},
        // Numbers past the int range read as out of range, not wrapped.
        {"1;3&1&0&2147483647&3&0;;0", 0, 0, "block 0: columns"},
        {"50;1&1&0&0&1&0,1&1&99999999999&0&1&0;;0", 1, 0, "block 1: row"},
        {"50;1&1&0&0&1&0,1&1&1&-99999999999&1&0;;0", 1, 0, "block 1: columns"},
    };
    for (const Case& c : cases) {
        GameLayerData::purgeInstance();
        // Exactly one line is expected per load, so lines of the previous case must not remain.
        logs.clear();
        // The best score shares the store with the save; dropping a record must leave it at 900.
        player()->setBestScoreNum(900);
        store().setStringForKey("gameInfo", c.text);
        data()->loadGameInfo();
        EXPECT_EQ(data()->getSavedCells().size(), c.cells) << c.text;
        EXPECT_EQ(data()->getSavedPreview().size(), c.preview) << c.text;
        // False just for the case whose single block is dropped; one good block is enough to
        // restore the game.
        EXPECT_EQ(data()->hasGameSaveStatus(), c.cells > 0) << c.text;
        ASSERT_EQ(logs.size(), 1u) << c.text;
        EXPECT_NE(logs[0].find("GameLayerData::loadGameInfo dropped"), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find(c.reason), std::string::npos) << logs[0];
        EXPECT_EQ(store().getIntegerForKey("bestScoreNum"), 900) << c.text;
    }
    // The kept block is what the restored board shows.
    GameLayerData::purgeInstance();
    // The second block shares column 1 with the first and the third is in row 12, so only the
    // first, of colour 3, is left for the board.
    store().setStringForKey("gameInfo", "50;2&3&0&0&2&0,2&1&0&1&3&0,1&6&12&0&1&0;;0");
    data()->loadGameInfo();
    data()->setIsToturialGuided(true);
    GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
    director().getRunningScene()->addChild(board);
    ASSERT_EQ(board->cellList().size(), 1u);
    EXPECT_EQ(board->cellList().front()->getCellParam().colour, 3);
}

// The over flag is honoured even when the only block of the save is dropped: the board starts
// empty, and both revive counters and the saved text are cleared.
TEST_F(SavedGame, TheOverFlagOfADamagedSaveStillClearsItsReviveCounters) {
    for (const char* text : {"500;2&1&0&0&2&0;;1", "500;2&0&0&0&2&0;;1"}) {  // sound, and a bad colour
        GameLayerData::purgeInstance();
        store().setIntegerForKey("use_revive_times", 2);
        store().setIntegerForKey("revive_before_score", 500);
        // The counters were written straight to the store, so the instance is dropped to keep
        // values it read earlier from standing in for them.
        GameData::destroyInstance();
        store().setStringForKey("gameInfo", text);
        data()->loadGameInfo();
        EXPECT_TRUE(data()->getIsGameOver()) << text;
        data()->setIsToturialGuided(true);
        GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
        director().getRunningScene()->addChild(board);
        EXPECT_TRUE(board->cellList().empty()) << text;
        EXPECT_EQ(store().getIntegerForKey("use_revive_times"), 0) << text;
        EXPECT_EQ(store().getIntegerForKey("revive_before_score"), 0) << text;
        // The default "unset" tells a stored empty text from a missing key: the entry is emptied,
        // not removed.
        EXPECT_EQ(store().getStringForKey("gameInfo", "unset"), "") << text;
        // The board leaves before the next text is tried, so the second pass does not run with two
        // boards in the scene.
        board->removeFromParent();
        step();
    }
}

// A load replaces the saved lists instead of adding to them: after two loads of the same text
// there is still one block and one preview block.
TEST_F(SavedGame, ASecondLoadCannotStackBlocksOnTheFirst) {
    store().setStringForKey("gameInfo", "40;2&1&0&0&2&0;1&2&-1&3&4&0;0");
    data()->loadGameInfo();
    data()->loadGameInfo();
    EXPECT_EQ(data()->getSavedCells().size(), 1u);
    EXPECT_EQ(data()->getSavedPreview().size(), 1u);
    EXPECT_TRUE(data()->hasGameSaveStatus());
}

TEST_F(SavedGame, CleanForgetsTheBoardAndTheReviveCounters) {
    store().setStringForKey("gameInfo", "40;1&1&0&0&1&0;;1");
    player()->setReviveBeforeScore(33);
    player()->setUseReviveTimes(2);
    data()->loadGameInfo();
    // Makes sure the flag was set by the load, so that the false after the clean is a real change.
    EXPECT_TRUE(data()->getIsGameOver());
    data()->cleanGameInfo();
    EXPECT_EQ(store().getStringForKey("gameInfo", "unset"), "");
    EXPECT_EQ(store().getIntegerForKey("revive_before_score"), 0);
    EXPECT_EQ(store().getIntegerForKey("use_revive_times"), 0);
    EXPECT_FALSE(data()->getIsGameOver());
    EXPECT_EQ(data()->getSavedGameScore(), 0);
}

TEST_F(SavedGame, TutorialFlagIsStored) {
    EXPECT_FALSE(data()->getIsToturialGuided());
    data()->setIsToturialGuided(true);
    // With a new object, the true below has to come from the store.
    GameLayerData::purgeInstance();
    EXPECT_TRUE(data()->getIsToturialGuided());
    EXPECT_TRUE(store().getBoolForKey("toturialGuided"));
}

// The data object keeps plain references to the board and the layer, and each is forgotten on its
// own as its node leaves. No frame runs between a removal and its check, so the reference is
// already gone when removeFromParent returns.
TEST_F(SavedGame, BoardAndLayerAreForgottenWhenTheyLeave) {
    GameBoard* board = boardWith({block(2, 3, 0, 0)});
    eng::Node* layer = eng::Node::create();
    director().getRunningScene()->addChild(layer);
    data()->setGameLayer(layer);
    step();
    EXPECT_EQ(data()->getGameBoard(), board);
    EXPECT_EQ(data()->getGameLayer(), layer);
    board->removeFromParent();
    EXPECT_EQ(data()->getGameBoard(), nullptr);
    EXPECT_EQ(data()->getGameLayer(), layer);
    layer->removeFromParent();
    EXPECT_EQ(data()->getGameLayer(), nullptr);
    step();
}
