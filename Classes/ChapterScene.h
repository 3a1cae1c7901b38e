#pragma once
// The chapter screen: the background, the level grid and the booster dialog over it, and the
// handling of ChapterSceneManager's requests each time it comes on stage (start the level again,
// open the booster dialog, show the grid).
#include "BaseScene.h"

class ChapterLayer;
class ChapterStrengthLayer;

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
    // The booster dialog has been taken down: the level grid beneath takes touches again.
    void strendthWindowClosed();
    // Acts on the first request flag that is set: boosters, start, grid.
    void handleEntry();
    // Starts the selected level when a life is left.
    // Spends a life and starts the selected level: false (nothing done) without a life.
    bool startGameConfirm();
    void startGame();
    void addHPCallbackHandler();

    ChapterLayer* getChapterLayer() const { return chapterLayer; }
    ChapterStrengthLayer* getStrengthLayer() const { return strengthLayer; }
    // The level grid / the booster dialog is on screen.
    bool isGridShown() const;
    bool isStrendthWindowShown() const;

protected:
    ChapterScene();
    ChapterLayer* chapterLayer = nullptr;           // not owned: the dialog host holds it
    ChapterStrengthLayer* strengthLayer = nullptr;  // not owned
};
