/*
 * Draws a level's backdrop and runs the near-the-line warning on top of it. setBackgroundForLevel
 * puts up the picture and a still line; before that there is no line sprite, though its position
 * and shown state are already kept in fields. startWarnAnimation and stopWarnAnimation then turn
 * the moving line, the overlay and the repeating alarm on and off together. A non-null
 * warnLineAction is what marks a warning as running.
 */
#include "GameBackgroundLayer.h"

#include <algorithm>

#include "GameAudioEngine.h"
#include "Session.h"
#include "engine/actions/Actions.h"
#include "engine/resources/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {
constexpr char kBackgroundFile[] = "res/bg/game_bg.jpg";
constexpr char kWarnLineFile[] = "res/bg/warnLine.png";
constexpr char kWarnOverlayFile[] = "res/bg/warnBg.png";
constexpr char kWarnLineAnimation[] = "warnLine";
constexpr int kBackgroundZ = 0;
constexpr int kWarnLineZ = 1;
constexpr int kOverlayZ = 2;
}  // namespace

GameBackgroundLayer* GameBackgroundLayer::create() { return initAndAutorelease(new GameBackgroundLayer()); }

bool GameBackgroundLayer::init() {
    if (!BaseLayer::init()) return false;
    warnLineX = gameState_->getScreenWidth() / 2;
    warnLineY = kWarnLineY;
    warnLineShown = false;
    return true;
}

GameBackgroundLayer::~GameBackgroundLayer() {
    assignRetained(warnLineAction, static_cast<Action*>(nullptr));
    assignRetained(warnOverlayAction, static_cast<Action*>(nullptr));
}

void GameBackgroundLayer::setBackgroundForLevel(int) {
    const float w = gameState_->getScreenWidth();
    const float h = gameState_->getScreenHeight();
    if (Sprite* background = Sprite::createWithFile(kBackgroundFile)) {
        // The shooter's deck at the bottom of the picture stays under the props bar.
        background->setAnchorPoint({0.5f, 0});
        background->setPosition({w / 2, 0});
        addChild(background, kBackgroundZ);
        // A screen taller than the picture: the picture's top band, mirrored, carries on above it.
        const Size own = background->contentSize();
        const float extra = h - own.height;
        if (extra > 0 && background->texture()) {
            // The band cannot be taller than the picture, so a larger gap is filled by stretching.
            // A picture 800 high on a screen of 900 gives extra 100, band 100, scale 1; one 300
            // high on a screen of 700 gives extra 400, band 300, scale 4/3.
            const float band = std::min(extra, own.height);
            if (Sprite* above = Sprite::createWithFrame(SpriteFrame::create(background->texture(), Rect(0, 0, own.width, band)))) {
                above->setFlipY(true);
                above->setAnchorPoint({0.5f, 0});
                above->setPosition({w / 2, own.height});
                above->setScaleY(extra / band);
                addChild(above, kBackgroundZ);
            }
        }
    }
    // The new line takes its position and visibility from the fields, so an earlier showWarnLine
    // or hideWarnLine still counts.
    if (warnLineSprite) warnLineSprite->removeFromParent();
    warnLineSprite = Sprite::createWithFile(kWarnLineFile);
    if (warnLineSprite) {
        warnLineSprite->setPosition({warnLineX, warnLineY});
        warnLineSprite->setVisible(warnLineShown);
        addChild(warnLineSprite, kWarnLineZ);
    }
}

void GameBackgroundLayer::showWarnLine() {
    warnLineShown = true;
    if (warnLineSprite) warnLineSprite->setVisible(true);
}

void GameBackgroundLayer::hideWarnLine() {
    warnLineShown = false;
    if (warnLineSprite) warnLineSprite->setVisible(false);
}

void GameBackgroundLayer::startWarnAnimation() {
    // Entered once per warning, so repeated starts neither schedule a second alarm nor replay the
    // first sound.
    if (!warnLineAction) {
        // Without the animation the warning still runs (overlay and alarm); the line stays still.
        Action* action = nullptr;
        if (Animation* animation = AnimationCache::instance().animation(kWarnLineAnimation))
            action = Forever::create(FrameAnimation::create(animation));
        else
            action = Forever::create(Delay::create(1.0f));
        action->setTag(kWarnLineActionTag);
        assignRetained(warnLineAction, action);
        schedule(makeCallback(this, &GameBackgroundLayer::scheduleTime), kAlarmInterval);
        GameAudioEngine::sharedEngine()->soundNearFailLine();
    }
    // Kept outside the block above: if setBackgroundForLevel replaced the line during a warning,
    // the new sprite has no action with this tag, and the next start sets it moving.
    if (warnLineSprite && !warnLineSprite->actionByTag(kWarnLineActionTag)) warnLineSprite->runAction(warnLineAction);
    if (!warnOverlay) {
        warnOverlay = Sprite::createWithFile(kWarnOverlayFile);
        if (warnOverlay) {
            warnOverlay->setPosition({gameState_->getScreenWidth() / 2, gameState_->getScreenHeight() / 2});
            addChild(warnOverlay, kOverlayZ);
            // One blink lasts 0.6 seconds, 0.3 out and 0.3 in.
            Action* blink = Forever::create(Sequence::create({FadeOut::create(kBlinkTime), FadeIn::create(kBlinkTime)}));
            assignRetained(warnOverlayAction, blink);
            warnOverlay->runAction(blink);
        }
    }
}

void GameBackgroundLayer::stopWarnAnimation() {
    if (warnLineAction) {
        // Names the same target and method as the schedule call, so that the alarm's entry is the
        // one removed.
        unschedule(makeCallback(this, &GameBackgroundLayer::scheduleTime));
        if (warnLineSprite) {
            warnLineSprite->stopAction(warnLineAction);
            // The animation leaves the line on whatever frame it reached: a fresh still line
            // takes its place.
            const Vec2 at = warnLineSprite->position();
            // The position was copied beforehand, because the sprite may be destroyed once its
            // parent lets go of it.
            warnLineSprite->removeFromParent();
            warnLineSprite = Sprite::createWithFile(kWarnLineFile);
            if (warnLineSprite) {
                warnLineSprite->setPosition(at);
                warnLineSprite->setVisible(true);
                addChild(warnLineSprite, kWarnLineZ);
            }
        }
    }
    if (warnOverlay) {
        warnOverlay->stopAllActions();
        warnOverlay->removeFromParent();
    }
    // The layer held the overlay only as a child, so the pointer must not outlive the removal;
    // null also lets the next start build a new one.
    warnOverlay = nullptr;
    // Cleared last, since stopAction above still needs the pointer. From here isWarning is false
    // and a new start runs in full.
    assignRetained(warnLineAction, static_cast<Action*>(nullptr));
    assignRetained(warnOverlayAction, static_cast<Action*>(nullptr));
}

// The sound switch is read on each tick, so turning sound off during a warning silences the alarms
// that follow.
void GameBackgroundLayer::scheduleTime(float) { GameAudioEngine::sharedEngine()->soundNearFailLine(); }
