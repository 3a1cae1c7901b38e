#pragma once
// The one way from the level screen back to the chapter screens. A route leaves its request in a
// flag and brings up a chapter scene (the registered one, by popping back to it, or a new one);
// the chapter scene acts on the flag when it comes on stage.
class ChapterScene;

class ChapterSceneManager {
public:
    static constexpr float kPageTurnTime = 0.5f;   // seconds

    static ChapterSceneManager* instance();

    virtual bool getISShowStrendth() const { return showStrendthFlag; }
    virtual void setISShowStrendth(bool on) { showStrendthFlag = on; }
    virtual bool getISShowSelSmallChapter() const { return showSelSmallChapterFlag; }
    virtual void setISShowSelSmallChapter(bool on) { showSelSmallChapterFlag = on; }
    virtual bool getISStartGame() const { return startGameFlag; }
    virtual void setISStartGame(bool on) { startGameFlag = on; }

    ChapterScene* getChapterScene() const { return chapterScene; }
    void setChapterScene(ChapterScene* scene) { chapterScene = scene; }

    // The chapter's level grid.
    static void showSelSmallChapter();
    // The booster window of the selected level.
    static void showStrendth();
    // The selected level, started at once.
    static void startGame();

protected:
    ChapterSceneManager() = default;
    virtual ~ChapterSceneManager() = default;
    static void bringUpChapterScene();

    ChapterScene* chapterScene = nullptr;   // not owned: the scene stack holds it
    bool showStrendthFlag = false;
    bool showSelSmallChapterFlag = false;
    bool startGameFlag = false;
};
