// The level scene's goal and its teaching: the key (taking it wins the level, and a beaten boss
// is carried off the same way), the picture prompts that introduce props, bubble kinds and
// shots the first time they matter, and the tutorial guides of the first levels.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "AlertDialog.h"
#include "GameAudioEngine.h"
#include "GameCenterMarkLayer.h"
#include "GameMainShootLayer.h"
#include "GameMarkLayer.h"
#include "GameScene.h"
#include "PopLayerFactory.h"
#include "Session.h"
#include "TweenUtil.h"
#include "WriteData.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kGuideTag = 103;        // the guide's marker on the head-up display
constexpr int kGuideArrowTag = 104;
constexpr int kGuideTextTag = 200;
constexpr int kSwapGuide = 22;        // asks for a tap on the prepare bubble
constexpr int kTutorialGuides[] = {20, 21, 22, 23};
constexpr char kGuideArrow[] = "res/bg/jiantou.png";
constexpr float kArrowJumpTime = 100;
constexpr float kArrowJumpHeight = 70;
constexpr int kArrowJumps = 40;
constexpr float kArrowGap = 6;   // between the arrow's highest point and a hint text above it
constexpr float kPromptOpacity = 0.5f;

PromptData& prompts() { return Session::sharedSession()->getGameConfig().promptData; }
bool shown(int id) { return WriteData::instance()->isPrompt(id); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// The key

void GameScene::keyEntry() {
    if (isKeyEnter_ || !mainLayer_->getISKeyMap() || !mainLayer_->isKeyStarting()) return;
    isKeyEnter_ = true;
}

bool GameScene::processKey(BubbleSprite* key) {
    keyDeal(key);
    return true;
}

void GameScene::keyDeal(BubbleSprite* bubble) {
    if (isEnd_) return;
    GameAudioEngine::sharedEngine()->soundKey();
    // A landing still in its pause names board bubbles (the landed one, its burst) that are all
    // about to be taken: it is dropped instead of being finished on freed bubbles.
    if (isScheduled(makeCallback(this, &GameScene::lastDelLinkSchedule))) {
        unschedule(makeCallback(this, &GameScene::lastDelLinkSchedule));
        burstQueue_.clear();
    }
    lastLandedBubble_ = nullptr;
    int counter = 0;
    if (bubble) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "%d.png", int(bubble->getBubbleType()));
        Session* session = Session::sharedSession();
        TweenUtil::collKeyEff(markLayer_, frame, bubble->convertToWorldSpace(),
                              Size(session->getScreenWidth(), session->getScreenHeight()));
        removeTargetBubble(bubble, ScoreLink, counter);
    }
    for (unsigned i = mainLayer_->getLastBallIndex(); i >= 1; --i)
        if (BubbleSprite* left = mainLayer_->getBall(i)) removeTargetBubble(left, ScoreDrop, counter);
    isShoot_ = false;
    isPass_ = true;
    end();
}

// ---------------------------------------------------------------------------------------------
// Picture prompts

void GameScene::promptNewBall() {
    if (isHeld() || isDecided()) return;
    PromptData& data = prompts();
    const int line = mainLayer_->getCurrentShowLine();
    if (!data.promptProps.empty() && line != -1) {
        for (auto it = data.promptProps.begin(); it != data.promptProps.end(); ++it) {
            if (levelId_ < it->level || it->promptLine < line || shown(it->id)) continue;
            const PromptPropBallData entry = *it;
            data.promptProps.erase(it);
            showPromptDialog(entry.type, entry.id);
            WriteData::instance()->activeProp(entry.type, entry.present, true);
            return;
        }
    }
    if (data.promptNewBalls.empty()) return;
    for (BubbleType kind : mainLayer_->getVisualAreaAllBubbleTypes()) {
        for (auto it = data.promptNewBalls.begin(); it != data.promptNewBalls.end(); ++it) {
            const bool introduces = std::find(it->types.begin(), it->types.end(), int(kind)) != it->types.end();
            if (!introduces || shown(it->id)) continue;
            const int id = it->id;
            data.promptNewBalls.erase(it);
            showPromptDialog(int(kind), id);
            return;
        }
    }
}

void GameScene::promptShootBall() {
    if (isHeld() || isDecided() || !loadedBubble_) return;
    std::vector<PromptShootBallData>& list = prompts().promptShootBalls;
    const int kind = int(loadedBubble_->getBubbleType());
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->type != kind || shown(it->id)) continue;
        const int id = it->id;
        list.erase(it);
        showPromptDialog(kind, id);
        return;
    }
}

void GameScene::showPromptDialog(int kind, int id, bool) {
    if (isDecided()) return;   // nothing is prompted over a won or lost board
    showGuideNodes(false);   // a hint waits behind a prompt unseen, and comes back with it answered
    if (AlertDialog* dialog = AlertDialog::create()) {
        dialog->keepHold(holdPlay("prompt"));
        char content[32], icon[32];
        std::snprintf(content, sizeof content, "prompt_%d.png", id);
        std::snprintf(icon, sizeof icon, "%d.png", kind);
        dialog->setBackground("res/bg/432X264_bg.png");
        dialog->setMessageContent(content, 1.0f);
        dialog->setMessageIconFrameName(icon, 1.5f);
        dialog->showCloseVisable(false);
        dialog->setPositiveButton("Know.png", this, &GameScene::promptCallBack);
        PopLayerFactory::addPopUp(this, dialog, PopLayerFactory::ModeScaleIn, true, kPromptOpacity,
                                  PopLayerFactory::kDefaultTouchPriority);
        if (PopLayerFactory::isPopUp(dialog)) {
            releasePrompt();
            dialog->retain();
            promptDialog_ = dialog;
        }
    }
    WriteData::instance()->addPrompt(id, true);
}

// The dialog's hold goes with it; the hint held back while it was up comes now.
void GameScene::promptCallBack() {
    if (isGuideShowing()) showGuideNodes(true);
    else guide();
}

AlertDialog* GameScene::getPromptDialog() const {
    return promptDialog_ && PopLayerFactory::isPopUp(promptDialog_) ? promptDialog_ : nullptr;
}

void GameScene::releasePrompt() {
    if (promptDialog_) promptDialog_->release();
    promptDialog_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Tutorial guides

void GameScene::guide() {
    if (isDecided()) return;   // no tutorial over a won or lost board
    for (int id : kTutorialGuides) {
        if (shown(id)) continue;
        addGuide(id, id == kSwapGuide ? kGuideArrow : nullptr);
        return;
    }
}

bool GameScene::isGuideShowing() const { return markLayer_ && markLayer_->childByTag(kGuideTag); }

int GameScene::getGuideId() const {
    Node* marker = markLayer_ ? markLayer_->childByTag(kGuideTag) : nullptr;
    const auto* record = marker ? static_cast<const PromptGuide*>(marker->userData()) : nullptr;
    return record ? record->id : 0;
}

namespace {
void removeGuideNodes(Node* layer) {
    layer->removeChildByTag(kGuideTag);
    layer->removeChildByTag(kGuideArrowTag);
    layer->removeChildByTag(kGuideTextTag);
}
}  // namespace

void GameScene::showGuideNodes(bool shown) {
    if (!markLayer_) return;
    for (int tag : {kGuideTag, kGuideArrowTag, kGuideTextTag})
        if (Node* node = markLayer_->childByTag(tag)) node->setVisible(shown);
}

void GameScene::addGuide(int guideId, const char* arrowFile) {
    if (isDecided()) return;
    const bool wasFalling = isFalling_;
    isFalling_ = false;
    if (!markLayer_) return;
    if (isGuideShowing()) {
        // Both guides go, so nothing is left to dismiss: the descent comes back as it was before
        // the guide that stopped it, or the board would stand still for good.
        removeGuideNodes(markLayer_);
        isFalling_ = fallingBeforeGuide_;
        return;
    }
    fallingBeforeGuide_ = wasFalling;
    Node* marker = TweenUtil::showFreshGuide(markLayer_, guideId, 0, 0);
    if (!marker) {
        // No guide to show (none configured under that id): the board must not stay halted.
        isFalling_ = wasFalling;
        return;
    }
    if (!arrowFile) return;
    Sprite* arrow = Sprite::createWithFile(arrowFile);
    if (!arrow) return;
    const Vec2 g = marker->position();
    const float half = markLayer_->contentSize().width / 2;
    if (g.x < half - 20 || g.x > half + 20) arrow->setPosition(g.x - 20, g.y + 100);
    else arrow->setPosition(g.x - 25, g.y + 80);
    markLayer_->addChild(arrow, 100, kGuideArrowTag);
    TweenUtil::toJumpBy(arrow, kArrowJumpTime, {0, 0}, kArrowJumpHeight, kArrowJumps);
    // The arrow bobs up to kArrowJumpHeight over its place; a hint text in that sweep goes up
    // above it, so the arrow never covers the words.
    if (Node* text = markLayer_->childByTag(kGuideTextTag)) {
        const Size a = arrow->contentSize();
        const Rect sweep(arrow->position().x - a.width / 2, arrow->position().y - a.height / 2, a.width,
                         a.height + kArrowJumpHeight);
        const Size t = text->contentSize();
        const Rect box(text->position().x - t.width / 2, text->position().y - t.height / 2, t.width, t.height);
        if (box.intersects(sweep)) text->setPosition(text->position().x, sweep.maxY() + kArrowGap + t.height / 2);
    }
}

void GameScene::removeGuide() {
    if (!isGuideShowing()) return;
    removeGuideNodes(markLayer_);
    isFalling_ = true;
}

bool GameScene::dismissGuide(Vec2 p) {
    if (!isGuideShowing()) return true;
    const int id = getGuideId();
    if (id == kSwapGuide && !isTouchShootPad(p)) return false;
    isFalling_ = true;
    WriteData::instance()->addPrompt(id, true);
    removeGuideNodes(markLayer_);
    if (id == kSwapGuide) guide();
    return true;
}
