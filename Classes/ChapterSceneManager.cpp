#include "ChapterSceneManager.h"

#include "ChapterScene.h"
#include "GameAudioEngine.h"
#include "engine/base/Director.h"
#include "engine/scene/Transition.h"

ChapterSceneManager* ChapterSceneManager::instance() {
    static ChapterSceneManager* manager = new ChapterSceneManager();
    return manager;
}

// A registered chapter scene lies under the level on the scene stack: pop back to it. Otherwise
// a new one replaces the running scene and whatever lies beneath it (the chapter scene the level
// was started from, levels a Next pushed): nothing pops back there, and left on the stack they
// would pile up with every level played.
void ChapterSceneManager::bringUpChapterScene() {
    ChapterSceneManager* manager = instance();
    // The menu music at its full volume, also when a won level's jingle had turned it down.
    GameAudioEngine::sharedEngine()->musicEnterGame();
    if (ChapterScene* registered = manager->chapterScene) {
        registered->handleEntry();
        Director::instance().popScene();
        return;
    }
    if (ChapterScene* scene = ChapterScene::create())
        Director::instance().replaceAllScenes(PageTurnTransition::create(kPageTurnTime, scene, false));
}

void ChapterSceneManager::showSelSmallChapter() {
    instance()->setISShowSelSmallChapter(true);
    bringUpChapterScene();
}

void ChapterSceneManager::startGame() {
    instance()->setISStartGame(true);
    bringUpChapterScene();
}

void ChapterSceneManager::showStrendth() {
    ChapterSceneManager* manager = instance();
    manager->setISShowStrendth(true);
    GameAudioEngine::sharedEngine()->musicEnterGame();
    if (manager->chapterScene) {
        Director::instance().popScene();
        return;
    }
    if (ChapterScene* scene = ChapterScene::create()) {
        scene->showStrendthWindow();
        Director::instance().replaceAllScenes(PageTurnTransition::create(kPageTurnTime, scene, false));
    }
}
