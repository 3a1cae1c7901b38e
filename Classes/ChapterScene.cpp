#include "ChapterScene.h"

#include "ChapterSceneManager.h"
#include "GameAudioEngine.h"
#include "GameScene.h"
#include "Session.h"
#include "StrengthData.h"
#include "TweenUtil.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

ChapterScene* ChapterScene::create() { return initAndAutorelease(new ChapterScene()); }

ChapterScene::ChapterScene() { ChapterSceneManager::instance()->setChapterScene(this); }

ChapterScene::~ChapterScene() {
    ChapterSceneManager* manager = ChapterSceneManager::instance();
    if (manager->getChapterScene() == this) manager->setChapterScene(nullptr);
}

bool ChapterScene::init() {
    if (!BaseScene::init()) return false;
    initBackground();
    initDisplayView();
    return true;
}

void ChapterScene::initBackground() {
    if (Sprite* background = Sprite::createWithFile("res/bg/main_bg.jpg")) {
        background->setPosition({gameState_->getScreenWidth() / 2, gameState_->getScreenHeight() / 2});
        addChild(background);
    }
}

void ChapterScene::initDisplayView() {}

void ChapterScene::showStrendthWindow() { strendthWindowRequested = true; }
void ChapterScene::hideStrendthWindow() { strendthWindowRequested = false; }

void ChapterScene::onEnter() {
    BaseScene::onEnter();
    handleEntry();
}

void ChapterScene::handleEntry() {
    ChapterSceneManager* manager = ChapterSceneManager::instance();
    if (manager->getISShowStrendth()) {
        showStrendthWindow();
        manager->setISShowStrendth(false);
    } else if (manager->getISStartGame()) {
        manager->setISStartGame(false);
        startGameConfirm();
    } else if (manager->getISShowSelSmallChapter()) {
        hideStrendthWindow();
        initDisplayView();
    }
}

void ChapterScene::startGameConfirm() {
    if (WriteData::instance()->x_HP <= 0) return;
    GameAudioEngine::sharedEngine()->soundMenu1();
    startGame();
}

void ChapterScene::startGame() {
    if (!WriteData::instance()->updateHP(-1, true)) logLine("deduct HP error");
    TweenUtil::reduceHpEffect(this, {gameState_->getScreenWidth() / 2, gameState_->getScreenHeight() / 2 + 100},
                              makeCallback(this, &ChapterScene::addHPCallbackHandler), kLifeEffectDelay);
}

void ChapterScene::addHPCallbackHandler() {
    StrengthData::sharedStaticData()->clearStrengthEffect();
    ChapterSceneManager* manager = ChapterSceneManager::instance();
    manager->setChapterScene(nullptr);
    manager->setISShowSelSmallChapter(false);
    if (GameScene* level = GameScene::create()) Director::instance().pushScene(level);
}
