/*
 * Runs the chapter screen: it puts the level grid up as a dialog, opens the booster dialog over it
 * and starts the chosen level. The constructor registers the scene with ChapterSceneManager, whose
 * request flags handleEntry reads when the scene comes on stage. A start goes from
 * startGameConfirm through startGame to addHPCallbackHandler, which unregisters the scene and
 * pushes the level.
 */
#include "ChapterScene.h"

#include "ChapterLayer.h"
#include "ChapterSceneManager.h"
#include "ChapterStrengthLayer.h"
#include "GameAudioEngine.h"
#include "GameScene.h"
#include "Notice.h"
#include "PopLayerFactory.h"
#include "Session.h"
#include "StrengthData.h"
#include "TweenUtil.h"
#include "Util.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace {
constexpr float kDimOpacity = 0.5f;
constexpr int kDialogPriority = 0;
}  // namespace

ChapterScene* ChapterScene::create() { return initAndAutorelease(new ChapterScene()); }

ChapterScene::ChapterScene() { ChapterSceneManager::instance()->setChapterScene(this); }

ChapterScene::~ChapterScene() {
    ChapterSceneManager* manager = ChapterSceneManager::instance();
    // Another scene may have registered itself before this one is destroyed, and its entry must
    // stay.
    if (manager->getChapterScene() == this) manager->setChapterScene(nullptr);
}

bool ChapterScene::init() {
    if (!BaseScene::init()) return false;
    initBackground();
    initDisplayView();
    return true;
}

void ChapterScene::initBackground() {
    WidgetGroup* group = WidgetGroup::create();
    addChild(group);
    if (Sprite* background = Sprite::createWithFile("res/bg/main_bg.jpg")) {
        background->setPosition({gameState_->getScreenWidth() / 2, gameState_->getScreenHeight() / 2});
        Util::coverScreen(background);
        group->addChild(background);
    }
}

bool ChapterScene::isGridShown() const { return chapterLayer && PopLayerFactory::isPopUp(chapterLayer); }

bool ChapterScene::isStrendthWindowShown() const { return strengthLayer && PopLayerFactory::isPopUp(strengthLayer); }

void ChapterScene::initDisplayView() {
    if (isGridShown()) return;
    chapterLayer = ChapterLayer::create();
    if (!chapterLayer) return;
    PopLayerFactory::addPopUp(this, chapterLayer, PopLayerFactory::ModeScaleIn, true, kDimOpacity, kDialogPriority);
    // Over the grid (a dialog itself), beneath the dialogs opened over it.
    TweenUtil::snowy(chapterLayer);
}

void ChapterScene::showStrendthWindow() {
    if (isStrendthWindowShown()) return;
    // The new dialog reads the selected level from the session when it comes on stage, so callers
    // must set that level first.
    strengthLayer = ChapterStrengthLayer::create();
    if (!strengthLayer) return;
    PopLayerFactory::addPopUp(this, strengthLayer, PopLayerFactory::ModeScaleIn, true, kDimOpacity, kDialogPriority);
    // Both dialogs' buttons take touches at the same priority, the grid's first: while the
    // booster dialog covers it, the grid is hidden, so a tap meant for a booster cannot start a
    // level beneath.
    if (chapterLayer) chapterLayer->setVisible(false);
}

void ChapterScene::hideStrendthWindow() {
    if (isStrendthWindowShown()) PopLayerFactory::removePopUp(strengthLayer);
    // Runs even when no window was up, so the grid becomes visible again in either case.
    strendthWindowClosed();
}

void ChapterScene::strendthWindowClosed() {
    strengthLayer = nullptr;
    if (chapterLayer) chapterLayer->setVisible(true);
}

void ChapterScene::onEnter() {
    BaseScene::onEnter();
    handleEntry();
}

// The manager may call this just before popping back here, and onEnter then calls it again;
// clearing the booster and start flags keeps a request from being carried out twice. The grid flag
// stays set until a level starts, and repeating that request changes nothing while the grid is
// shown.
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

// A start is the grid's one answer, whether a card or the level screen asked for it: while one
// is on its way (the life flying off) no card starts another.
bool ChapterScene::startGameConfirm() {
    // Lives are checked before the answer is taken, so a refused start leaves the grid ready for
    // another tap.
    if (WriteData::instance()->x_HP <= 0) {
        Notice::show(Notice::noLives());
        return false;
    }
    if (chapterLayer && PopLayerFactory::isPopUp(chapterLayer) && !chapterLayer->takeAnswer()) return false;
    GameAudioEngine::sharedEngine()->soundMenu1();
    startGame();
    return true;
}

void ChapterScene::startGame() {
    // A failed deduction is only logged; the level still starts.
    if (!WriteData::instance()->updateHP(-1, true)) logLine("deduct HP error");
    TweenUtil::reduceHpEffect(this, {gameState_->getScreenWidth() / 2, gameState_->getScreenHeight() / 2 + 100},
                              makeCallback(this, &ChapterScene::addHPCallbackHandler), kLifeEffectDelay);
}

void ChapterScene::addHPCallbackHandler() {
    // A start by this route carries no boosters, so effects left from an earlier choice are
    // dropped.
    StrengthData::sharedStaticData()->clearStrengthEffect();
    ChapterSceneManager* manager = ChapterSceneManager::instance();
    // With no scene registered, the way back from the level builds a new chapter scene and does
    // not pop to this one.
    manager->setChapterScene(nullptr);
    manager->setISShowSelSmallChapter(false);
    if (GameScene* level = GameScene::create()) Director::instance().pushScene(level);
}
