#pragma once

#include <string>
#include <vector>

#include "board/CellParam.h"
#include "engine/base/Ref.h"

namespace eng {
class Node;
}
class GameBoard;

// What the game scene and the board share across a game and across launches: the saved board
// ("gameInfo"), the tutorial state, the current board and game layer, the playing-time stamp.
// The board and the layer are not owned: each is forgotten as soon as it leaves the scene.
class GameLayerData : public eng::Ref {
public:
    static GameLayerData* getInstance();
    // Drops the instance; the next getInstance() reads the settings store again.
    static void purgeInstance();
    // The instance when one exists, without creating it.
    static GameLayerData* existingInstance() { return _instance; }

    virtual GameBoard* getGameBoard() const { return gameBoard; }
    virtual void setGameBoard(GameBoard* board) { gameBoard = board; }
    virtual eng::Node* getGameLayer() const { return gameLayer; }
    virtual void setGameLayer(eng::Node* layer);
    virtual bool getIsToturialGuided() const { return isToturialGuided; }
    virtual void setIsToturialGuided(bool guided);
    virtual int getTutorialStep() const { return tutorialStep; }
    virtual void setTutorialStep(int step) { tutorialStep = step; }
    virtual int getSavedGameScore() const { return savedGameScore; }
    virtual void setSavedGameScore(int score) { savedGameScore = score; }
    virtual bool getIsGameOver() const { return isGameOver; }
    virtual void setIsGameOver(bool over) { isGameOver = over; }
    virtual int getHistoryTime() const { return historyTime; }
    virtual void setHistoryTime(int time) { historyTime = time; }

    const std::vector<CellParam>& getSavedCells() const { return savedCells; }
    const std::vector<CellParam>& getSavedPreview() const { return savedPreview; }

    void saveGameInfo();
    void loadGameInfo();
    void cleanGameInfo();
    bool hasGameSaveStatus() const;

    // The "gameInfo" text for a score, blocks, preview and game-over flag.
    static std::string formatGameInfo(int score, const std::vector<CellParam>& blocks,
                                      const std::vector<CellParam>& preview, bool over);

    // Called by the watcher node when the game layer leaves the scene or dies.
    void forgetGameLayer(const eng::Node* layer);

    ~GameLayerData() override;

protected:
    GameLayerData();

private:
    static GameLayerData* _instance;

    GameBoard* gameBoard = nullptr;
    eng::Node* gameLayer = nullptr;
    eng::Node* layerWatch = nullptr;  // child of gameLayer, not owned
    bool isToturialGuided = false;
    int tutorialStep = 0;
    int savedGameScore = 0;
    bool isGameOver = false;
    std::vector<CellParam> savedCells;
    std::vector<CellParam> savedPreview;
    int historyTime = 0;
};

namespace board {
// Appends to `blocks` and `preview` the new records that fit the grid and the tables and lie on
// no place already taken; returns why each other one was left out ("block 2: overlap").
std::vector<std::string> keepUsableRecords(std::vector<CellParam>& blocks,
                                           const std::vector<CellParam>& newBlocks,
                                           std::vector<CellParam>& preview,
                                           const std::vector<CellParam>& newPreview);
}  // namespace board
