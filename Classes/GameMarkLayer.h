#pragma once
// The level's head-up display: the title bar with gold, level number, best score, current score
// and the pause button, and the pause and leave-the-level flow that button opens.
#include "BaseLayer.h"
#include "engine/base/Geometry.h"

class AlertDialog;
class GameScene;
class Menu;
class NumberLabelSprite;
class PauseDialog;
class Sprite;

class GameMarkLayer : public BaseLayer {
public:
    static constexpr int kPauseButtonPriority = -128;
    static constexpr int kHomeQuestion = 0;
    static constexpr int kRestartQuestion = 1;

    static GameMarkLayer* create();
    bool init() override;
    ~GameMarkLayer() override;

    void changeLevelLabel(int n);
    void changeGoldLabel(int n);
    void changeScoreLabel(int n);
    void setMaxScoreLabel(int n);
    // World position of the gold icon, where flying gold ends.
    Vec2 getGoldIconPostion() const;
    // World position of the pause button (the keyboard's and controller's pause taps it).
    Vec2 getPauseButtonPosition() const;

    void pauseCallBack(Ref* sender);   // the pause button
    void homeCallBack();               // from the pause dialog
    void restartCallBack();
    void popUpExitDialog(int tag);
    void exitCallBackHandler();        // the question's quit button

    Sprite* getTitleSprite() const { return titleSprite; }
    Sprite* getGoldIcon() const { return goldIcon; }
    NumberLabelSprite* getGoldLabel() const { return goldLabel; }
    NumberLabelSprite* getScoreLabel() const { return scoreLabel; }
    NumberLabelSprite* getBestScoreLabel() const { return bestScoreLabel; }
    NumberLabelSprite* getLevelLabel() const { return levelLabel; }
    PauseDialog* getPauseDialog() const { return pauseDialog; }
    AlertDialog* getExitDialog() const { return exitDialog; }

protected:
    GameMarkLayer() = default;
    GameScene* scene() const;
    void leaveQuestion(int tag);

    Sprite* titleSprite = nullptr;               // children of the layer
    Sprite* goldIcon = nullptr;
    NumberLabelSprite* goldLabel = nullptr;
    NumberLabelSprite* scoreLabel = nullptr;
    NumberLabelSprite* bestScoreLabel = nullptr;
    NumberLabelSprite* levelLabel = nullptr;
    Menu* pauseMenu = nullptr;
    PauseDialog* pauseDialog = nullptr;          // retained: the last one built
    AlertDialog* exitDialog = nullptr;           // retained: the last one built
};
