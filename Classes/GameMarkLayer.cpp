/*
 * Shows the level's figures on a title bar and runs the way out of the level. init hangs the
 * displays on the title picture; one whose picture is missing stays null, which the setters allow
 * for. The pause button opens the pause dialog, and its home and restart answers both go through
 * leaveQuestion, which reports the attempt and puts up a question. The question's tag remembers
 * which answer led there, and the quit handler reads it to go home or restart. Each dialog keeps a
 * hold on the running game, so their order of opening and closing matters.
 */
#include "GameMarkLayer.h"

#include <string>

#include "AlertDialog.h"
#include "GameAudioEngine.h"
#include "GameScene.h"
#include "HomeScene.h"
#include "NumberLabelSprite.h"
#include "PauseDialog.h"
#include "PopLayerFactory.h"
#include "Session.h"
#include "StaticData.h"
#include "Util.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/net/Analytics.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Menu.h"

namespace {
constexpr char kTitleFile[] = "res/bg/title.png";
constexpr char kLevelBackgroundFile[] = "res/bg/level_bg.png";
constexpr char kQuestionBackground[] = "res/bg/432X264_bg.png";
constexpr float kSceneChangeTime = 0.5f;   // seconds

const char* digitBackground() { return StaticData::sharedStaticData()->stringFromKey("ct"); }

// Ignores a null child, so the result of a create call can be passed in directly. The position is
// in the parent's own space.
void place(Node* parent, Node* child, Vec2 at) {
    if (!child) return;
    child->setPosition(at);
    parent->addChild(child);
}
}  // namespace

GameMarkLayer* GameMarkLayer::create() { return initAndAutorelease(new GameMarkLayer()); }

GameMarkLayer::~GameMarkLayer() {
    // The two dialogs are retained by this class and not just by the scene tree, so they must be
    // given up here.
    assignRetained(pauseDialog, static_cast<PauseDialog*>(nullptr));
    assignRetained(exitDialog, static_cast<AlertDialog*>(nullptr));
}

bool GameMarkLayer::init() {
    if (!BaseLayer::init()) return false;
    const float w = gameState_->getScreenWidth();
    const float h = gameState_->getScreenHeight();
    Layer* holder = Layer::create();
    addChild(holder);
    titleSprite = Sprite::createWithFile(kTitleFile);
    if (!titleSprite) return true;   // a display without its picture shows nothing, the level still runs
    const Size t = titleSprite->contentSize();
    titleSprite->setPosition({w / 2, h - t.height / 2});
    holder->addChild(titleSprite);

    if (Sprite* plate = Sprite::createWithFrameName("goldbg.png")) {
        // Offsets are measured inside the title picture, so the whole bar moves with it; the gold
        // icon and label are placed inside the plate in the same way.
        place(titleSprite, plate, {47, t.height / 2});
        const Size g = plate->contentSize();
        goldIcon = Sprite::createWithFrameName("gold.png");
        if (goldIcon) goldIcon->setScale(0.8f);
        place(plate, goldIcon, {g.width / 2 - 2, g.height / 2 + 20});
        goldLabel = NumberLabelSprite::create(digitBackground(), "gkf_%d.png", WriteData::instance()->x_gold, 0);
        if (goldLabel) goldLabel->setScale(0.8f);
        place(plate, goldLabel, {g.width / 2, g.height / 2 - 5});
    }
    place(titleSprite, Sprite::createWithFrameName("game_zgdf.png"), {130, t.height / 2 + 18});
    bestScoreLabel = NumberLabelSprite::create(digitBackground(), "score_%d.png", 0, 0);
    place(titleSprite, bestScoreLabel, {132, t.height / 2 - 8});
    levelLabel = NumberLabelSprite::create(kLevelBackgroundFile, "lvid_%d.png", 0, 9);
    place(titleSprite, levelLabel, {t.width / 2, t.height / 2 + 2});
    place(titleSprite, Sprite::createWithFrameName("bgdf.png"), {t.width - 130, t.height / 2 + 18});
    scoreLabel = NumberLabelSprite::create(digitBackground(), "score_%d.png", -1, 0);
    place(titleSprite, scoreLabel, {t.width - 127, t.height / 2 - 8});
    pauseMenu = Util::createMenuByFrameName("pauseBtn.png", "pauseBtn.png", makeCallback(this, &GameMarkLayer::pauseCallBack),
                                            kPauseButtonPriority);
    place(titleSprite, pauseMenu, {t.width - 30, t.height / 2 + 8});
    return true;
}

// Null when the layer has no parent or sits on some other scene, so each caller checks before
// using it.
GameScene* GameMarkLayer::scene() const { return dynamic_cast<GameScene*>(parent()); }

void GameMarkLayer::changeLevelLabel(int n) {
    if (levelLabel) levelLabel->setValue(n);
}
void GameMarkLayer::changeGoldLabel(int n) {
    if (goldLabel) goldLabel->setValue(n);
}
void GameMarkLayer::changeScoreLabel(int n) {
    if (scoreLabel) scoreLabel->setValue(n);
}
void GameMarkLayer::setMaxScoreLabel(int n) {
    if (bestScoreLabel) bestScoreLabel->setValue(n);
}

Vec2 GameMarkLayer::getPauseButtonPosition() const {
    if (!pauseMenu || pauseMenu->children().empty()) return {};
    // The button is the menu's first child, so its position is in the menu's space and has to be
    // converted from there.
    return pauseMenu->convertToWorldSpace(pauseMenu->children().front()->position());
}

Vec2 GameMarkLayer::getGoldIconPostion() const {
    // Without the icon a fixed spot near the top left stands in: on a screen 800 high that is (60,
    // 765).
    if (!goldIcon) return {60, gameState_->getScreenHeight() - 35};
    const Size s = goldIcon->contentSize();
    // Half the unscaled content size is the picture's centre in its own space; the conversion to
    // world space brings in the 0.8 scale.
    return goldIcon->convertToWorldSpace({s.width / 2, s.height / 2});
}

void GameMarkLayer::pauseCallBack(Ref*) {
    // A second tap while the dialog is up does nothing; otherwise a new dialog would be built over
    // the first.
    if (pauseDialog && PopLayerFactory::isPopUp(pauseDialog)) return;
    GameScene* game = scene();
    if (game && game->isDecided()) return;   // a won or lost level has nothing to pause
    GameAudioEngine::sharedEngine()->soundMenu1();
    PauseDialog* dialog = PauseDialog::create();
    if (!dialog) return;
    // The dialog keeps the hold, so play stays stopped for as long as the dialog has it.
    if (game) dialog->keepHold(game->holdPlay("pause dialog"));
    // A fresh dialog is built for each pause and takes the place of the one retained before.
    assignRetained(pauseDialog, dialog);
    dialog->setPercent(game ? game->getCompletePercent() : 0);
    dialog->setHomeCallFunc(this, &GameMarkLayer::homeCallBack);
    dialog->setRestartCallFunc(this, &GameMarkLayer::restartCallBack);
    PopLayerFactory::addPopUp(this, dialog, PopLayerFactory::ModeSlideDown, true, 0.5f,
                              PopLayerFactory::kDefaultTouchPriority);
}

void GameMarkLayer::homeCallBack() { leaveQuestion(kHomeQuestion); }
void GameMarkLayer::restartCallBack() { leaveQuestion(kRestartQuestion); }

// Leaving counts as a failed attempt: both reports go out as soon as the question opens.
void GameMarkLayer::leaveQuestion(int tag) {
    Analytics::instance().levelFail(std::to_string(gameState_->getSelectedSmallLevel()));
    if (GameScene* game = scene()) game->sendMaxgateStatistics(game->getCompletePercent());
    // The question holds the level before the pause dialog lets go of it.
    popUpExitDialog(tag);
    if (pauseDialog) PopLayerFactory::removePopUp(pauseDialog);
}

void GameMarkLayer::popUpExitDialog(int tag) {
    if (exitDialog && PopLayerFactory::isPopUp(exitDialog)) return;
    AlertDialog* dialog = AlertDialog::create();
    if (!dialog) return;
    assignRetained(exitDialog, dialog);
    // The tag travels with the dialog, and exitCallBackHandler reads it back to learn whether to
    // go home or restart.
    dialog->setTag(tag);
    dialog->setBackground(kQuestionBackground);
    dialog->setMessage("xin_wxts.png", "prompt_exit_to_home.png");
    dialog->setPositiveButton("quit.png", this, &GameMarkLayer::exitCallBackHandler);
    // The question takes its own hold, independent of the pause dialog's, which ends when that
    // dialog is removed.
    if (GameScene* game = scene()) dialog->keepHold(game->holdPlay("leave question"));
    PopLayerFactory::addPopUp(this, dialog, PopLayerFactory::ModeScaleIn, true, 0.5f,
                              PopLayerFactory::kDefaultTouchPriority);
}

void GameMarkLayer::exitCallBackHandler() {
    // Going home is the answer when there is no question dialog to ask for its tag.
    const int tag = exitDialog ? exitDialog->tag() : kHomeQuestion;
    if (tag == kHomeQuestion) {
        GameAudioEngine::sharedEngine()->musicEnterGame();
        // If the home scene cannot be created, the current scene stays.
        if (HomeScene* home = HomeScene::create())
            Director::instance().replaceAllScenes(TurnOffTilesTransition::create(kSceneChangeTime, home));
    } else if (tag == kRestartQuestion) {
        if (GameScene* game = scene()) game->restart();
    }
}
