#pragma once
// The chapter screen: the background of the level grid and the booster window, and the handling
// of ChapterSceneManager's requests each time it comes on stage. This form carries the routes
// the level screen takes back to it (start the level again, open the booster window, show the
// grid); the grid and the booster window themselves are hosted here once they exist.
#include "BaseScene.h"

class ChapterScene : public BaseScene {
public:
    static constexpr float kLifeEffectDelay = 0.4f;   // seconds

    static ChapterScene* create();
    bool init() override;
    ~ChapterScene() override;
    void onEnter() override;

    void initBackground();
    void initDisplayView();
    void showStrendthWindow();
    void hideStrendthWindow();
    // Acts on the first request flag that is set: boosters, start, grid.
    void handleEntry();
    // Starts the selected level when a life is left.
    void startGameConfirm();
    void startGame();
    void addHPCallbackHandler();

    bool isStrendthWindowRequested() const { return strendthWindowRequested; }

protected:
    ChapterScene();
    bool strendthWindowRequested = false;
};
