#pragma once

#include "ui/BasicLayer.h"

class GameBoard;
class NewGameTopLayer;

// The play screen: background, top bar and board; starts the staged ad loading once the
// tutorial is behind the player, celebrates a new best, and runs the whole end of a game:
// the 3.5 s pause, the revive offer, the analytics, the exit animation, an optional full-screen
// ad and the over screen. The back key opens the quit dialog.
class GameLayer : public BasicLayer {
public:
    static GameLayer* create();
    bool init() override;
    // Starts decoding the pictures the scene opens as files (not from a sheet) on workers.
    static void prefetchPictures();
    ~GameLayer() override;

    void onkeyBack() override;
    virtual GameBoard* getGameBoard() const { return gameBoard; }
    virtual void setGameBoard(GameBoard* board) { gameBoard = board; }
    virtual NewGameTopLayer* getNewGameTopLayer() const { return newGameTopLayer; }
    virtual void setNewGameTopLayer(NewGameTopLayer* bar) { newGameTopLayer = bar; }
    virtual bool getIsGameOver() const { return isGameOver; }
    virtual void setIsGameOver(bool over) { isGameOver = over; }

    void onEnter() override;
    void onExit() override;

    void onGameOverNotified(eng::Ref* object);
    void onGameNewBestNotified(eng::Ref* object);
    void onStartLoadAds(eng::Ref* object);

    void gameOver(bool showFullAd);
    void doShowVideoReviveDialog();
    void onDelayGameOver(float);
    void onGameOverShow(float);
    void loadAds();

    int getReviveTimes() const { return reviveTimes; }

    // Game seconds the over screen waits for the host to report a full-screen ad closed
    // before it opens anyway. Frames stop while the app is in the background, so this only
    // runs out when the game is in front again and the report never came.
    static constexpr float kFullAdCloseTimeout = 15.0f;

    // The packed daily click code: day, then the banner, full-screen and rewarded counts, two
    // decimal digits each (a count is kept at 99 so it cannot spill into its neighbour).
    static int packClickCode(int day, int banner, int full, int reward);
    // The score "first_game_over_%d" reports, and the one "first_over_%d" reports (-1: none).
    static int firstGameOverScore(int score);
    static int firstOverScore(int score);
    // Tests: forget the click counts read at the first ad loading of the process.
    static void resetClickCounts();

    GameLayer() = default;

private:
    void initData();
    void initView();
    void onReviveGranted();
    void openOverScreen();

    GameBoard* gameBoard = nullptr;  // children, not retained
    NewGameTopLayer* newGameTopLayer = nullptr;
    bool isGameOver = false;
    int reviveTimes = 0;
    bool showFullAdOnOver = false;
};
