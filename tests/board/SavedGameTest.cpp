#include "tests/board/BoardFixture.h"

using SavedGame = BoardFixture;

TEST_F(SavedGame, FormatMatchesTheStoredText) {
    std::vector<CellParam> blocks = {block(2, 3, 0, 0), block(1, 7, 0, 5, SPECIFIC_RAINBOW)};
    CellParam preview = block(3, 6, -1, 4);
    EXPECT_EQ(GameLayerData::formatGameInfo(120, blocks, {preview}, false),
              "120;2&3&0&0&2&0,1&7&0&5&6&1;3&6&-1&4&7&0;0");
    // No block: three fields only; no preview: an empty third field.
    EXPECT_EQ(GameLayerData::formatGameInfo(5, {}, {preview}, true), "5;3&6&-1&4&7&0;1");
    EXPECT_EQ(GameLayerData::formatGameInfo(5, blocks, {}, false), "5;2&3&0&0&2&0,1&7&0&5&6&1;;0");
}

TEST_F(SavedGame, SaveOfABoardAndLoadBack) {
    GameBoard* board = boardWith({block(2, 3, 0, 0), block(3, 1, 0, 3), block(1, 2, 1, 0)},
                                 {block(2, 4, -1, 0), block(1, 5, -1, 6)}, 56);
    data()->saveGameInfo();
    EXPECT_EQ(store().getStringForKey("gameInfo"),
              "56;2&3&0&0&2&0,3&1&0&3&6&0,1&2&1&0&1&0;2&4&-1&0&2&0,1&5&-1&6&7&0;0");
    GameLayerData::purgeInstance();
    data()->loadGameInfo();
    EXPECT_EQ(data()->getSavedGameScore(), 56);
    ASSERT_EQ(data()->getSavedCells().size(), 3u);
    ASSERT_EQ(data()->getSavedPreview().size(), 2u);
    EXPECT_EQ(data()->getSavedPreview()[0].row, -1);
    EXPECT_EQ(data()->getSavedPreview()[0].fallRow, -1);
    EXPECT_TRUE(data()->hasGameSaveStatus());
    (void)board;
}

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

TEST_F(SavedGame, RecordsOutsideTheGridMakeTheSaveUnusable) {
    const char* damaged[] = {
        "50;1&1&10&0&1&0;;0",                          // row 10
        "50;1&1&-1&0&1&0;;0",                          // a board block below row 0
        "50;2&1&0&7&9&0;;0",                           // past column 7
        "50;2&1&0&-1&1&0;;0",                          // head left of column 0
        "50;5&1&0&0&5&0;;0",                           // width 5
        "50;0&1&0&0&0&0;;0",                           // width 0
        "50;2&0&0&0&2&0;;0",                           // colour 0
        "50;2&8&0&0&2&0;;0",                           // colour 8
        "50;2&1&0&0&2&3;;0",                           // kind 3
        "50;2&1&0&0&3&0;;0",                           // end column does not match the width
        "50;2&1&0&0&2&0,2&1&0&1&3&0;;0",               // overlap
        "50;1&1&0&0&1&0;3&1&-1&6&9&0;0",               // preview past column 7
        "50;1&1&0&0&1&0;3&1&-1&0&3&0,2&1&-1&2&4&0;0",  // preview overlap
    };
    for (const char* text : damaged) {
        GameLayerData::purgeInstance();
        logs.clear();
        player()->setBestScoreNum(900);
        store().setStringForKey("gameInfo", text);
        data()->loadGameInfo();
        EXPECT_FALSE(data()->hasGameSaveStatus()) << text;
        EXPECT_TRUE(data()->getSavedCells().empty()) << text;
        ASSERT_EQ(logs.size(), 1u) << text;
        EXPECT_NE(logs[0].find("GameLayerData::loadGameInfo unusable saved board"), std::string::npos);
        EXPECT_EQ(store().getIntegerForKey("bestScoreNum"), 900) << text;
    }
    // And such a save starts a new game: nothing from it reaches the board.
    GameBoard* board = GameBoard::create(eng::Size(624, 780), "img/board/board.png");
    director().getRunningScene()->addChild(board);
    EXPECT_TRUE(board->cellList().empty());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/newGame.mp3"), 0);
}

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
    GameLayerData::purgeInstance();
    EXPECT_TRUE(data()->getIsToturialGuided());
    EXPECT_TRUE(store().getBoolForKey("toturialGuided"));
}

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
