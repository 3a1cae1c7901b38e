/*
 * Runs one level: aiming, flight, landing, bursts and the supply of new bubbles. scheduleTime
 * drives each frame and moves the shot by a fixed step until a collision or the steel rules end
 * the flight. A landing fills burstQueue_; after a short pause the group leaves the board, bubbles
 * without support drop, and the copies burst one by one. A bubble passes from prepareBubble_ to
 * loadedBubble_ to runningBubble_, and isShoot_ stays set from launch until the burst is over,
 * which keeps further shots and props out. Timed steps are scheduled callbacks, cancelled before
 * being set again where they may overlap.
 */
#include "GameScene.h"

#include <algorithm>
#include <cmath>

#include "BubbleTypeUtil.h"
#include "EffectPool.h"
#include "GameAudioEngine.h"
#include "GameCenterMarkLayer.h"
#include "GameJumpLayer.h"
#include "GameMainShootLayer.h"
#include "GameMarkLayer.h"
#include "GameTouchLayer.h"
#include "SpecialBubbleRules.h"
#include "Session.h"
#include "StrengthData.h"
#include "TweenUtil.h"
#include "WriteData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kShotSpeed = 35.0f;        // units per frame
constexpr float kSteelExtraSpeed = 5.0f;   // steel flies at 40
constexpr float kMinShotAngle = 15.0f;     // degrees from the horizontal
constexpr float kMaxShotAngle = 165.0f;
constexpr float kTitleBandY = 735.0f;      // releases above this are the top bar's
constexpr float kTurnTime = 0.05f;         // the shooter's turn before a launch, seconds
constexpr float kLandingPause = 0.06f;     // flight end -> bursts, seconds
constexpr float kBurstInterval = 0.03f;    // one burst bubble every, seconds
constexpr float kSpeedLockTime = 0.5f;     // a burst's push on the board lasts, seconds
constexpr int kMinGroup = 3;
constexpr int kBigBurstFrom = 12;          // from the 14th burst bubble on (counter > 12)
constexpr float kGoldFlightTime = 0.9f;    // seconds
constexpr int kGoldPerBubble = 10;
constexpr float kDropJumpTime = 0.3f;      // seconds
constexpr float kDropJumpHeight = 20.0f;
constexpr float kPrepareEffectsAfter = 0.2f;   // seconds
constexpr std::size_t kPreparedCopies = 32;   // burst copies, and as many drop copies
constexpr std::size_t kPreparedEffects = 24;  // score labels, emitters, nudges
constexpr float kNudgeTime = 0.1f;         // each of out, pause and back, seconds
constexpr float kNudgeNeighbour = 0.28f;   // fractions of the shot's step
constexpr float kNudgeSecondRing = 0.18f;
constexpr float kNudgeLanded = 0.3f;

GameAudioEngine* audio() { return GameAudioEngine::sharedEngine(); }

float shotDistance(Vec2 a, Vec2 b) { return a.distance(b); }
}  // namespace

GameScene* GameScene::create() { return initAndAutorelease(new GameScene()); }

bool GameScene::init() {
    if (!BaseScene::init()) return false;
    effects_ = std::make_unique<EffectPool>();
    // Comes before initProperties, which copies the map's list of bubbles to serve into
    // shotQueue_.
    initMapData();
    initProperties();
    initFlowProperties();
    initLayers();
    // The effects' nodes are made a moment after the level's first frame, out of its start-up
    // and well before the first shot can land.
    scheduleOnce(makeCallback(this, &GameScene::prepareEffects), kPrepareEffectsAfter);
    start();
    audio()->musicComLev();
    return true;
}

GameScene::~GameScene() {
    releaseFlowDialogs();
    releasePrompt();
}

void GameScene::initProperties() {
    Session* session = Session::sharedSession();
    const float w = session->getScreenWidth();
    const float h = session->getScreenHeight();
    const Vec2 origin = Director::instance().visibleOrigin();
    headMenuHeight_ = 70;
    borderWidth_ = 0;
    // On a screen 480 wide the shooter stands at x 246 and the waiting bubble at x 172, 36 units
    // lower.
    shootStart_ = {w / 2 + 6, origin.y + 100};
    prepareStart_ = {w / 2 - 68, origin.y + 64};
    burstCounter_ = 0;
    burstSize_ = 0;
    comboWindow_ = 3;
    lastLinkTime_ = 0;
    comboCount_ = 0;
    jumpTime_ = 0.3f;
    shotQueue_ = mapData_.serveBalls;
    srand48(long(Clock::now()));
    // A screen 800 high gives 730 for this line and 480 for the one below it.
    topMarkLine_ = h - 70;
    beginMarkLine_ = topMarkLine_ - 250;
}

// Back to front, all at the same z-order: background, board, effects, props bar, head-up display,
// touches.
void GameScene::initLayers() {
    initBackgroundLayer();
    mainLayer_ = GameMainShootLayer::create();
    mainLayer_->setHeadMarkHeight(headMenuHeight_);
    addChild(mainLayer_);
    centerMarkLayer_ = GameCenterMarkLayer::create();
    addChild(centerMarkLayer_);
    jumpLayer_ = GameJumpLayer::create();
    addChild(jumpLayer_);
    initMarkLayer();
    touchLayer_ = GameTouchLayer::create();
    addChild(touchLayer_);
}

void GameScene::start() { startFlow(); }

void GameScene::scheduleTime(float) {
    if (isEnd_) return;
    // Until the level is ready, readyStep has the frame to itself: no monitoring, no falling and
    // no flight.
    if (!isReady_) {
        readyStep();
        return;
    }
    if (!isPass_) monitoring();
    // Ice stops only the board; a shot under way goes on flying on the next line.
    if (isFalling_ && !isIce_) falling();
    if (isShoot_) updateRunnigBubbleRoute();
}

BubbleSprite* GameScene::putShootBubble(BubbleType type) {
    // The new bubble is made before the old one is removed, so a failed creation leaves the
    // shooter loaded.
    BubbleSprite* bubble = BubbleSprite::create(type, int(shootStart_.x), int(shootStart_.y));
    if (!bubble) return nullptr;
    bubble->setPosition(shootStart_);
    if (loadedBubble_) loadedBubble_->removeFromParent();
    loadedBubble_ = bubble;
    jumpLayer_->addChild(bubble);
    return bubble;
}

// ---------------------------------------------------------------------------------------------
// Aiming and flight

float GameScene::getAngle(float ax, float ay, float bx, float by) {
    // Degrees from the horizontal, 90 being straight up: a point 100 right and 100 up gives 45,
    // one 100 left and 100 up gives 135. It holds for points above the start only, since the
    // quotient cannot tell up-right from down-left.
    return float(90.0 - std::atan(double(bx - ax) / double(by - ay)) * 360.0 / (2 * M_PI));
}

float GameScene::getPointerAngle(float ax, float ay, float bx, float by) {
    // The same direction measured from the vertical, as sprites are rotated: straight up is 0, 100
    // right and 100 up is 45, and left is negative.
    return float(std::atan(double(bx - ax) / double(by - ay)) * 360.0 / (2 * M_PI));
}

Vec2 GameScene::angleOffset(float ax, float ay, float bx, float by, float length) {
    // A length of 35 at 90 degrees gives (0, 35), and at 45 degrees about (24.7, 24.7).
    double a = double(getAngle(ax, ay, bx, by)) * M_PI / 180.0;
    return {float(length * std::cos(a)), float(length * std::sin(a))};
}

void GameScene::onTouchBegan(const Touch&) {}

void GameScene::onTouchMoved(const Touch& touch) {
    Vec2 p = touch.location;
    // Points level with the shooter or lower are ignored, which keeps the height difference in the
    // angle formulas above zero.
    if (p.y <= shootStart_.y) return;
    float angle = getPointerAngle(shootStart_.x, shootStart_.y, p.x, p.y);
    if (jumpLayer_) jumpLayer_->shootSelfAnimation(angle);
    updateLoadedBubbleAngle(angle);
}

void GameScene::onTouchEnded(const Touch& touch) {
    Vec2 p = touch.location;
    if (p.y > kTitleBandY) return;
    // A false answer means the touch is not to be used for a shot or a swap.
    if (!dismissGuide(p)) return;
    // Tested before the height check below, because the waiting bubble lies lower than the shooter
    // and its taps would be dropped there.
    if (isTouchShootPad(p)) {
        swapBubblePostion();
        return;
    }
    if (p.y <= shootStart_.y) return;
    shootTo(p);
}

bool GameScene::isTouchShootPad(Vec2 p) const {
    Session* session = Session::sharedSession();
    const float halfW = session->getBubbleHeight() / 2 + 5;
    const float halfH = session->getBubbleWidth() / 2 + 5;
    return p.x >= prepareStart_.x - halfW && p.x <= prepareStart_.x + halfW &&
           p.y >= prepareStart_.y - halfH && p.y <= prepareStart_.y + halfH;
}

void GameScene::shootTo(Vec2 p) {
    // Once the goal is taken (a beaten boss's win is on its way) there is nothing left to shoot at.
    if (isShoot_ || isHeld() || isDecided() || !loadedBubble_) return;
    float angle = getAngle(shootStart_.x, shootStart_.y, p.x, p.y);
    // Written as a negated range so that an angle that is not a number is refused as well.
    if (!(angle >= kMinShotAngle && angle <= kMaxShotAngle)) return;
    extraSpeed_ = BubbleTypeUtil::isSteel(loadedBubble_->bubbleType) ? kSteelExtraSpeed : 0.0f;
    // The step is fixed here, before the shooter's turn, so the launch 0.05 s later still follows
    // this touch. Steel gets 35 + 5 = 40 units a frame.
    step_ = angleOffset(shootStart_.x, shootStart_.y, p.x, p.y, kShotSpeed + extraSpeed_);
    float pointer = getPointerAngle(shootStart_.x, shootStart_.y, p.x, p.y);
    updateLoadedBubbleAngle(pointer);
    // Clears what the last steel shot left behind: its fade, its first-hit mark and its count of
    // removed bubbles.
    steelFading_ = false;
    steelFirstHit_ = true;
    steelCounter_ = 0;
    turnShooter(pointer);
}

// The shooter turns to the angle in 0.05 s; the launch follows the turn. A new turn replaces one
// still under way.
void GameScene::turnShooter(float angle) {
    if (jumpLayer_) jumpLayer_->shootSelfAnimation(angle, {});
    unschedule(makeCallback(this, &GameScene::shooterTurned));
    scheduleOnce(makeCallback(this, &GameScene::shooterTurned), kTurnTime);
}

void GameScene::shooterTurned(float) { shootToCallBack(); }

void GameScene::shootToCallBack() {
    if (!loadedBubble_) return;
    // The flight starts from the shooter's point and not from the sprite's position, which may
    // still be gliding after a swap.
    runningPosition_ = shootStart_;
    const BubbleType kind = loadedBubble_->bubbleType;
    if (BubbleTypeUtil::isIce(kind)) audio()->soundIceShoot();
    else if (BubbleTypeUtil::isSteel(kind)) audio()->soundBubSteelShoot();
    else audio()->soundBubShoot();
    extraSpeed_ = 0;
    loadedBubble_->stopAllActions();  // a swap's glide must not carry the shot along
    runningBubble_ = loadedBubble_;
    // With no loaded bubble, a swap or another shot finds nothing to use until
    // loadShootBubbleCallback fills the place again.
    loadedBubble_ = nullptr;
    isShoot_ = true;
    updateRunnigBubbleRoute();
    if (jumpLayer_) jumpLayer_->showLightSprite(false);
}

void GameScene::updateLoadedBubbleAngle(float angle) {
    // Steel is the one kind that is turned to its direction; the others keep their rotation.
    if (loadedBubble_ && BubbleTypeUtil::isSteel(loadedBubble_->bubbleType)) loadedBubble_->setRotation(angle);
}

void GameScene::updateRunningBubbleAngle(float angle) {
    if (runningBubble_ && BubbleTypeUtil::isSteel(runningBubble_->bubbleType)) runningBubble_->setRotation(angle);
}

void GameScene::updateRunnigBubbleRoute() {
    // A fading steel bubble hangs where it is until SteelFadeOutEnd removes it.
    if (!runningBubble_ || steelFading_) return;
    Session* session = Session::sharedSession();
    const float halfBubble = session->getBubbleWidth() / 2;
    const float left = halfBubble + borderWidth_;
    const float right = session->getScreenWidth() - halfBubble - borderWidth_;

    runningPosition_ += step_;
    if (runningPosition_.x <= left || runningPosition_.x >= right) {
        audio()->soundRebound();
        step_.x = -step_.x;
        // Put exactly on the wall, so the reversed step leads inwards next frame and does not
        // bounce twice. With a screen 480 wide and bubbles 50 wide the walls are at 25 and 455: a
        // shot reaching 460 is set to 455 and a step of 24.7 becomes -24.7.
        runningPosition_.x = runningPosition_.x <= left ? left : right;
        runningBubble_->setRotation(-runningBubble_->rotation());
    }
    runningBubble_->setPosition(runningPosition_);

    // Steel flies through bubbles, so it never reaches the landing check below.
    if (BubbleTypeUtil::isSteel(runningBubble_->bubbleType)) {
        processSteel();
        return;
    }
    CollisionResult result = checkCollision();
    if (result.collided) collision(result.position);
}

// Finds out whether the shot has hit something this frame. On a hit the position is either the
// free cell at the top border or the cell of the bubble that was struck, and collision tells the
// two apart by looking into the cell.
CollisionResult GameScene::checkCollision() {
    CollisionResult result;
    if (!runningBubble_) return result;
    GameMainShootLayer* board = mainLayer_;
    const float boardY = board->position().y;
    const float bh = Session::sharedSession()->getBubbleHeight();
    // The board moves up and down only, so taking off its y is enough to bring the shot into its
    // coordinates.
    Postion cell = board->convertToPostion({runningPosition_.x, runningPosition_.y - boardY});

    if (runningPosition_.y >= board->getTopBorder() + boardY) {
        result.collided = true;
        result.position = cell;
        return result;
    }
    BubbleSprite* last = board->getLastBall();
    if (!last) return result;
    // More than a bubble height below the last bubble nothing can touch yet, which spares the
    // search for most of the flight. With a height of 50 and the last bubble at 500, a shot at 440
    // reaches 490 and returns here.
    if (runningPosition_.y + bh < last->convertToWorldSpace().y) return result;

    // One step can carry the shot right into an occupied cell; that bubble is then the target and
    // no neighbour is looked at.
    BubbleSprite* target = board->getBall(cell);
    bool throughNeighbours = false;
    if (!target) {
        for (BubbleSprite* n : board->getAroundExistByPostion(cell)) {
            if (n->isCollision(runningBubble_)) {
                target = n;
                throughNeighbours = true;
                break;
            }
        }
        if (!target) return result;
    }

    if (BubbleTypeUtil::isReplace(target->bubbleType)) {
        processReplace(target);
        // Collected bubbles do not stop the shot: collided stays false and the flight goes on next
        // frame.
        result.collected = true;
        return result;
    }

    // The first touching neighbour found need not be the closest. Its own neighbours are compared,
    // and one that also touches the shot and is nearer takes over, as the choice decides where the
    // shot will land.
    if (throughNeighbours) {
        float best = target->getDistance(runningBubble_);
        std::vector<BubbleSprite*> around = board->getAroundExistByBall(target);
        for (auto it = around.rbegin(); it != around.rend(); ++it) {
            float d = (*it)->getDistance(runningBubble_);
            if ((*it)->isCollision(runningBubble_) && d < best) {
                best = d;
                target = *it;
            }
        }
    }
    result.collided = true;
    result.position = Postion(target->indexRow, target->indexColumn);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Landing, bursts and drops

int GameScene::updateScore(int n, ScoreType type, int unused) {
    const int award = score_.addScore(n, type, unused);
    // While a drop is being scored the label is held back, and delUnLinkBubs writes it once at the
    // end.
    if (markLayer_ && !holdScoreLabel_) markLayer_->changeScoreLabel(score_.getScore());
    return award;
}

std::vector<BubbleSprite*> GameScene::FindLinkBubble(BubbleSprite* bubble) {
    return mainLayer_->findLinks(bubble);
}

// Takes the cell that was hit and turns p into the cell to land in. The cases are tried in order,
// so a bomb acts as a bomb even on a boss, and a shot at a boss, key or down bubble is used up
// without landing.
void GameScene::collision(Postion& p) {
    GameMainShootLayer* board = mainLayer_;
    const BubbleType shot = runningBubble_ ? runningBubble_->bubbleType : BubbleNone;

    // Ice never lands: it freezes the board wherever it hits, and the shot is simply removed.
    if (BubbleTypeUtil::isIce(shot)) {
        processIce();
        removeRunningBubble();
        return;
    }

    BubbleType targetType = BubbleNone;
    BubbleSprite* target = board->getBall(p);
    if (target) {
        targetType = target->bubbleType;
        p = board->getAroundEmptyPostionByTarget(target, runningBubble_);
        if (p.isNone()) {
            // Every neighbour of the hit bubble is taken (the shot went deep in one step): take
            // the free cell one ring further out that is nearest to the shot.
            float best = 0;
            for (BubbleSprite* n : board->getAroundExistByBall(target)) {
                // A neighbour's free cells are searched the same way, and the nearest over all
                // neighbours wins. If none has one, p stays none and the shot disappears without
                // landing.
                Postion q = board->getAroundEmptyPostionByTarget(n, runningBubble_);
                if (q.isNone()) continue;
                float d = shotDistance(board->getMapLayer()->convertToWorldSpace(board->getAbsolutePostion(q)),
                                       runningBubble_->convertToWorldSpace());
                if (p.isNone() || d < best) {
                    p = q;
                    best = d;
                }
            }
        }
    }

    if (BubbleTypeUtil::isBomb(shot)) {
        // A bomb with no free cell is dropped like any other shot that finds none.
        if (!p.isNone()) processBomb(p);
    } else if (BubbleTypeUtil::isBoss(targetType)) {
        processBoss(target);
    } else if (BubbleTypeUtil::isKey(targetType)) {
        processKey(target);
    } else if (targetType == BubbleDown) {
        processDown(target);
    } else if (!p.isNone()) {
        BubbleSprite* landed = board->addBubble(shot, p);
        // Remembered for handleLastDelLink, which after the pause lets the special bubbles around
        // it react.
        lastLandedBubble_ = landed;
        shakeAround(p);
        switch (targetType) {
            case BubbleStone: audio()->soundBubStone(); break;
            case BubbleBlackStone: audio()->soundBubSpeBlack(); break;
            case BubbleWood: audio()->soundBubWood(); break;
            default: audio()->soundComClack(); break;
        }
        if (landed) {
            if (shot == BubbleBlackStone) {
                // sticks without bursting anything
            } else if (BubbleTypeUtil::isBubV(shot)) {
                processRainbow(landed, targetType);
            } else if (BubbleTypeUtil::isColourful(shot)) {
                processColourful(landed);
            } else {
                burstQueue_ = FindLinkBubble(landed);
                // The landed bubble counts as part of the group: with one match the size is 2 and
                // nothing bursts, with two matches it is 3 and all go.
                if (int(burstQueue_.size()) < kMinGroup) burstQueue_.clear();
            }
        }
    }
    removeRunningBubble();
}

void GameScene::nudge(BubbleSprite* bubble, float fraction) {
    // Out by a fraction of the shot's step and back, unless the bubble is already moving.
    if (!bubble || bubble->numberOfRunningActions() > 0) return;
    Vec2 at = bubble->position();
    // A shot straight up has a step of (0, 35), so a fraction of 0.28 moves the bubble 9.8 units
    // up before it returns.
    effects_->moveAndBack(bubble, kNudgeTime, at, at + step_ * fraction);
}

void GameScene::shakeAround(Postion p) {
    GameMainShootLayer* board = mainLayer_;
    Postion ring[6], next[6];
    for (int i = 0, n = board->aroundSix(p.row, p.column, ring); i < n; ++i) {
        BubbleSprite* neighbour = board->getBall(ring[i]);
        if (!neighbour) continue;
        nudge(neighbour, kNudgeNeighbour);
        // The rings overlap, and since nudge passes over a bubble already moving, one that is met
        // several times keeps its first push.
        for (int j = 0, m = board->aroundSix(ring[i].row, ring[i].column, next); j < m; ++j)
            nudge(board->getBall(next[j]), kNudgeSecondRing);
    }
    nudge(board->getBall(p), kNudgeLanded);
}

void GameScene::prepareEffects(float) {
    effects_->prepare(kPreparedCopies, kPreparedEffects, kDropJumpTime, kDropJumpHeight, kNudgeTime);
}

void GameScene::removeRunningBubble() {
    if (runningBubble_) {
        runningBubble_->stopAllActions();
        runningBubble_->removeFromParent();
    }
    loadShootBubble();
    runningBubble_ = nullptr;
    // isShoot_ stays set during this pause and is cleared when the burst or the drop is done, so
    // the next bubble may already be loaded while shooting is still barred.
    scheduleOnce(makeCallback(this, &GameScene::lastDelLinkSchedule), kLandingPause);
}

void GameScene::lastDelLinkSchedule(float) { handleLastDelLink(); }

namespace {
// Board bubbles placed on another layer, a whole burst or drop at a time: the bubbles' parent's
// world transform and the layer's inverse are worked out once instead of once a bubble.
class LayerPlacer {
public:
    // The layer's inverse is taken once at construction, so a placer is good only within one call,
    // before the layers move again.
    explicit LayerPlacer(const Node* layer) : toLayer_(layer->worldToNodeTransform()) {}
    // The bubble's world position, as BubbleSprite::convertToWorldSpace gives it.
    Vec2 world(const BubbleSprite* bubble) {
        const Node* parent = bubble->parent();
        if (!parent) return {0, 0};
        // Recomputed only when the parent changes; neighbours in a list mostly share the batch or
        // the map layer.
        if (parent != parent_) {
            parent_ = parent;
            toWorld_ = parent->worldTransform();
        }
        return toWorld_.apply(bubble->position());
    }
    Vec2 onLayer(Vec2 world) const { return toLayer_.apply(world); }

private:
    Transform toLayer_;
    const Node* parent_ = nullptr;
    Transform toWorld_;
};
}  // namespace

void GameScene::handleLastDelLink() {
    const bool landed = lastLandedBubble_ != nullptr;
    Postion at;
    // The cell is copied now because the burst below may take the landed bubble off the board and
    // free it.
    if (landed) at = Postion(lastLandedBubble_->indexRow, lastLandedBubble_->indexColumn);

    lastDelLinkBubs();

    if (landed) {
        Postion ring[6];
        for (int i = 0, count = mainLayer_->aroundSix(at.row, at.column, ring); i < count; ++i) {
            // The cell is read afresh each time, since a split, dye or question handled earlier in
            // the loop may have changed its neighbours. The ring reacts even when the landed
            // bubble itself has burst.
            BubbleSprite* n = mainLayer_->getBall(ring[i]);
            if (!n) continue;
            if (BubbleTypeUtil::isSplit(n->bubbleType)) splitBall(n);
            else if (BubbleTypeUtil::isDye(n->bubbleType)) dyeBall(n);
            else if (n->bubbleType == BubbleQuestion) processQuestion(n);
        }
    }
    lastLandedBubble_ = nullptr;
}

void GameScene::lastDelLinkBubs() {
    // A shot that bursts nothing still drops loose bubbles, and it breaks the combo and ends the
    // shot at once.
    if (burstQueue_.empty()) {
        delUnLinkBubs();
        keepLinkStatus(false);
        isShoot_ = false;
        return;
    }
    updateLinkNum();
    GameMainShootLayer* board = mainLayer_;
    std::vector<BubbleSprite*> copies;
    LayerPlacer place(board->getMarkLayer());
    for (BubbleSprite* b : burstQueue_) {
        // Worked out before the bubble is removed, as it has no parent to be placed by afterwards.
        Vec2 at = place.onLayer(place.world(b));
        if (EffectPool::canBeOwnCopy(*b)) {
            // The bubble itself goes over to the mark layer (and is freed once it has burst, a
            // later frame), instead of a copy made like it while it is freed here.
            Retained<BubbleSprite> kept(b);
            // The local reference keeps the bubble alive between leaving the board and joining the
            // mark layer.
            board->removeBubble(b);
            if (EffectPool::becomeCopy(*b, at)) {
                board->addMarkSprite(b);
                copies.push_back(b);
            }
            continue;
        }
        if (BubbleSprite* copy = effects_->burstCopy(b->bubbleType, at)) {
            board->addMarkSprite(copy);
            copies.push_back(copy);
        }
        board->removeBubble(b);
    }
    // From here the queue holds sprites on the mark layer and no longer board bubbles. The board
    // is already clear of the group, so the next call finds what lost its support without waiting
    // for the burst to be shown.
    burstQueue_ = copies;
    delUnLinkBubs();
    schedule(makeCallback(this, &GameScene::seqDelSchedule), kBurstInterval);
}

// Bursts one bubble a call. Ten bubbles take ten calls, and the eleventh finds the queue empty,
// shows the link and combo effects and frees the shooter, about 0.33 s after the start.
void GameScene::seqDelSchedule(float) {
    if (!burstQueue_.empty()) {
        audio()->soundBubDel();
        // The burst's point is taken from the front bubble before it goes; the effects at the end
        // are shown there, when no bubble is left to ask.
        if (burstCounter_ == 0) {
            burstSize_ = int(burstQueue_.size());
            burstPoint_ = burstQueue_.front()->convertToWorldSpace();
        }
        if (burstCounter_ > kBigBurstFrom) audio()->soundGetMaxScoreOneClick();
        BubbleSprite* next = burstQueue_.front();
        // Taken out of the queue before it is removed, so the queue never keeps a freed bubble.
        burstQueue_.erase(burstQueue_.begin());
        removeTargetBubble(next, ScoreLink, burstCounter_);
        return;
    }
    unschedule(makeCallback(this, &GameScene::seqDelSchedule));
    TweenUtil::conEffect(centerMarkLayer_, burstPoint_, comboCount_);
    TweenUtil::linkEffect(centerMarkLayer_, burstPoint_, burstCounter_);
    // The first link of a series earns no combo score; the second and later ones do.
    if (comboCount_ > 1) {
        int award = updateScore(comboCount_, ScoreCombo);
        effects_->scoreAway(centerMarkLayer_, award, burstPoint_);
    }
    burstCounter_ = 0;
    burstSize_ = 0;
    isShoot_ = false;
}

void GameScene::delUnLinkBubs() {
    GameMainShootLayer* board = mainLayer_;
    std::vector<BubbleSprite*> loose = board->findUnlinks();
    int counter = 0;
    std::vector<BubbleSprite*> copies;
    LayerPlacer place(board->getMarkLayer());
    // Nothing is drawn between the drop's scores: the head-up score shows the last one only, so
    // it is laid out once, not once a bubble.
    holdScoreLabel_ = true;
    std::vector<BubbleSprite*> own;   // bubbles that are their own drop copies
    for (BubbleSprite* b : loose) {
        // The place is read while the bubble is still on the board, then used for both the score
        // effects and the falling copy.
        const Vec2 world = place.world(b);
        Vec2 at = place.onLayer(world);
        if (EffectPool::canBeOwnCopy(*b)) {
            // As with a burst: the bubble itself drops, freed once it has fallen.
            Retained<BubbleSprite> kept(b);
            board->removeBubble(b);
            // Scored with the same counter as the bubbles that get a copy, so the award follows
            // the order of the whole drop.
            scoreRemoved(b, ScoreDrop, counter, world);
            if (EffectPool::becomeCopy(*b, at)) {
                board->addMarkSprite(b);
                own.push_back(b);
            }
            continue;
        }
        if (BubbleSprite* copy = effects_->dropCopy(b->bubbleType, at)) {
            board->addMarkSprite(copy);
            copies.push_back(copy);
        }
        removeTargetBubbleAt(b, ScoreDrop, counter, world);
    }
    holdScoreLabel_ = false;
    if (markLayer_ && !loose.empty()) markLayer_->changeScoreLabel(score_.getScore());
    for (BubbleSprite* copy : copies) effects_->dropJump(copy, kDropJumpTime, kDropJumpHeight);
    for (BubbleSprite* bubble : own) effects_->ownDropJump(bubble, kDropJumpTime, kDropJumpHeight);
}

void GameScene::removeTargetBubble(BubbleSprite* b, ScoreType type, int& counter, bool) {
    if (b) removeTargetBubbleAt(b, type, counter, b->convertToWorldSpace());
}

void GameScene::removeTargetBubbleAt(BubbleSprite* b, ScoreType type, int& counter, Vec2 at) {
    scoreRemoved(b, type, counter, at);
    // A board bubble leaves through its cell. A burst copy is in no cell, so removeBubble answers
    // false and the copy is taken from its parent instead.
    if (!mainLayer_->removeBubble(b)) b->removeFromParent();
}

// Gives what a removed bubble is worth. Gold, stars and water leave the counter alone; any other
// kind raises it first and is scored with the new value, so later bubbles of a chain pass a higher
// number to updateScore.
void GameScene::scoreRemoved(const BubbleSprite* b, ScoreType type, int& counter, Vec2 at) {
    switch (b->bubbleType) {
        case BubbleGold:
            audio()->soundBubSpeGold();
            effects_->particleEffect(centerMarkLayer_, at);
            // The gold itself is added by the callback given to this effect, not here.
            TweenUtil::collGoldEff(centerMarkLayer_, at, getGoldIconPostion(), kGoldFlightTime,
                                   makeCallback(this, &GameScene::goldEffectCallBack));
            break;
        case BubbleStar:
            audio()->soundGetStars();
            updateScore(1, ScoreBonus);
            break;
        case BubbleWater:
            audio()->soundBubEmpty();
            effects_->particleEffect(centerMarkLayer_, at);
            break;
        default: {
            counter += 1;
            int award = updateScore(counter, type);
            effects_->scoreAway(centerMarkLayer_, award, at);
            effects_->particleEffect(centerMarkLayer_, at);
            break;
        }
    }
}

void GameScene::goldEffectCallBack() { WriteData::instance()->increaseGlod(kGoldPerBubble, true); }

void GameScene::processReplace(BubbleSprite* bubble) {
    if (!bubble) return;
    switch (bubble->bubbleType) {
        case BubbleWater: audio()->soundBubEmpty(); break;
        case BubbleGold: audio()->soundBubSpeGold(); break;
        default: audio()->soundAddScore(); break;  // star and score bubbles
    }
    // A counter of its own, so a bubble collected in flight is scored as the first of a chain and
    // does not add to a burst.
    int counter = 0;
    removeTargetBubble(bubble, ScoreLink, counter);
}

void GameScene::updateLinkNum() {
    const std::int64_t now = Clock::now();
    const std::int64_t gap = now - lastLinkTime_;
    int a = 0;
    // With a window of 3, links at 10, 12 and 14 count as combo 1, 2 and 3, while one at 17 starts
    // again at 1. A negative gap, when the clock was set back, also starts again.
    if (gap < 0 || gap >= comboWindow_) {
        comboCount_ = 1;
    } else {
        comboCount_ += 1;
        a = std::min(comboCount_, 5);
    }
    speedLocked_ = true;
    // Negative speed pushes the board up. Combo 1 leaves a at 0 and gives -0.2, combo 2 gives
    // -0.32, and from combo 5 on it stays at -0.5.
    speed_ = (-1.0f - 0.3f * float(a)) / 5.0f;
    // A link within the half second restarts the lock; otherwise the earlier timer would end the
    // new push too soon.
    unschedule(makeCallback(this, &GameScene::scheduleConTime));
    scheduleOnce(makeCallback(this, &GameScene::scheduleConTime), kSpeedLockTime);
    lastLinkTime_ = now;
}

// True renews the time of the last link without raising the combo, so the series can go on; false
// ends the series.
void GameScene::keepLinkStatus(bool keep) {
    if (keep) lastLinkTime_ = Clock::now();
    else comboCount_ = 0;
}

void GameScene::scheduleConTime(float) { speedLocked_ = false; }

// Where flying gold ends: the head-up display's gold icon. Until the display is on the scene the
// coin flies to the top bar's left end.
Vec2 GameScene::getGoldIconPostion() const {
    if (markLayer_) return markLayer_->getGoldIconPostion();
    Session* session = Session::sharedSession();
    return {60, session->getScreenHeight() - headMenuHeight_ / 2};
}

// ---------------------------------------------------------------------------------------------
// The level map and the shooter supply

namespace {
constexpr char kMapTable[] = "data/mapBubble.csv";
constexpr float kPrepareEntryX = 30;      // a new prepare bubble comes up from below the screen
constexpr float kPrepareEntryY = -100;
constexpr float kJumpHeightExtra = 20;    // the jump into the shooter: a bubble height and this
}  // namespace

void GameScene::initMapData() {
    levelId_ = Session::sharedSession()->getSelectedSmallLevel();
    LeveMapData::readLevel(kMapTable, levelId_, mapData_);
}

void GameScene::makeSpecialBubbleRate() {
    specialRates_.clear();
    // Kept in a member because createPrepareBubble draws its random colour from the same list.
    visibleColours_ = mainLayer_->getVisualAreaBaseBubbleTypes();
    RateGenerator::getDefault()->getRate(levelId_, int(visibleColours_.size()), specialRates_);
    StrengthData* boosters = StrengthData::sharedStaticData();
    for (BallRate& r : specialRates_) {
        int factor = 0;
        if (r.type == BubbleColourful) factor = boosters->getStrengthEffect(StrengthEffectColourful);
        else if (r.type == BubbleRainbow) factor = boosters->getStrengthEffect(StrengthEffectRainbow);
        // A booster multiplies the rate: a rate of 5 and a factor of 2 give 10. A factor of 0
        // means no booster and leaves the rate as it was, rather than wiping it out.
        if (factor != 0) r.rate *= float(factor);
    }
}

void GameScene::createPrepareBubble(float x, float y) {
    int kind = BubbleNone;
    // The map's own list is served first, one entry a bubble. An empty entry, or the end of the
    // list, leads to a random draw.
    if (!shotQueue_.empty()) {
        kind = shotQueue_.front();
        shotQueue_.erase(shotQueue_.begin());
    }
    if (kind == BubbleNone) {
        makeSpecialBubbleRate();
        kind = RateGenerator::getDefault()->random(visibleColours_, specialRates_);
        // The draw may come back empty, and the shooter still needs a bubble, so a fixed basic
        // kind is used.
        if (kind == BubbleNone) kind = BubbleBasic8;
    }
    createPrepareBubble(x, y, BubbleType(kind));
}

void GameScene::createPrepareBubble(float x, float y, BubbleType kind) {
    if (prepareBubble_) prepareBubble_->removeFromParent();
    prepareBubble_ = createBubble(x, y, kind);
    if (prepareBubble_) prepareBubble_->setScale(1.0f);
}

// The booster is looked up for the plain kind asked for, and only then is the kind changed to its
// strong form, so the sprite may be of another type than the one requested.
BubbleSprite* GameScene::createBubble(float x, float y, BubbleType kind) {
    StrengthData* boosters = StrengthData::sharedStaticData();
    if (BubbleTypeUtil::isBomb(kind)) {
        audio()->soundBombCome();
        if (boosters->haveStrengthEffect(kind)) kind = BubbleBombStrong;
    } else if (BubbleTypeUtil::isSteel(kind)) {
        audio()->soundSteelCome();
        if (boosters->haveStrengthEffect(kind)) kind = BubbleSteelStrong;
    } else if (BubbleTypeUtil::isIce(kind)) {
        audio()->soundIceCome();
        if (boosters->haveStrengthEffect(kind)) kind = BubbleIceStrong;
    }
    BubbleSprite* bubble = BubbleSprite::create(kind, int(x), int(y));
    if (!bubble) return nullptr;
    bubble->setPosition({x, y});
    jumpLayer_->addChild(bubble);
    return bubble;
}

void GameScene::loadShootBubble() {
    // With nothing waiting there is nothing to load, and the shooter stays empty.
    if (!prepareBubble_) return;
    const float height = Session::sharedSession()->getBubbleHeight() + kJumpHeightExtra;
    // Ends a glide still running from its arrival or a swap, which would pull against the jump.
    prepareBubble_->stopAllActions();
    TweenUtil::toJump(prepareBubble_, jumpTime_, shootStart_, height, 1,
                      makeCallback(this, &GameScene::loadShootBubbleCallback));
}

void GameScene::loadShootBubbleCallback() {
    if (loadedBubble_) loadedBubble_->removeFromParent();
    loadedBubble_ = prepareBubble_;
    // Must be cleared before createPrepareBubble, which removes whatever prepareBubble_ points to
    // and would take away the bubble just loaded.
    prepareBubble_ = nullptr;
    if (loadedBubble_) {
        loadedBubble_->setPosition(shootStart_);
        loadedBubble_->setScale(1.0f);
        jumpLayer_->resetShootSelf(loadedBubble_->bubbleType);
    }
    // Takes the next kind from the supply and starts it below the screen, from where it glides to
    // the waiting place.
    createPrepareBubble(kPrepareEntryX, kPrepareEntryY);
    if (prepareBubble_) TweenUtil::toMove(prepareBubble_, jumpTime_, prepareStart_);
    jumpLayer_->showLightSprite(true);
    audio()->soundANextBubJump();
    promptShootBall();
    if (!getPromptDialog()) guide();   // else it comes once the prompt is answered
}

void GameScene::swapBubblePostion() {
    if (!loadedBubble_ || !prepareBubble_) return;
    loadedBubble_->stopAllActions();
    prepareBubble_->stopAllActions();
    TweenUtil::toMove(loadedBubble_, jumpTime_, prepareStart_);
    TweenUtil::toMove(prepareBubble_, jumpTime_, shootStart_);
    // Each glide is started under the old names and the pointers change places after it, so the
    // bubble moving to the shooter is the loaded one from now on, even before it arrives.
    std::swap(loadedBubble_, prepareBubble_);
    loadedBubble_->setScale(1.0f);
    prepareBubble_->setScale(1.0f);
    jumpLayer_->resetShootSelf(loadedBubble_->bubbleType);
}

bool GameScene::canUserPropBubble(BubbleType kind) const {
    if (!isReady_ || isShoot_ || isDecided() || isHeld() || !loadedBubble_) return false;
    const BubbleType loaded = loadedBubble_->bubbleType;
    // Refused when the kind is already loaded, either as asked for or as the form getStrengthColor
    // gives for it, so that a prop is not spent for no change.
    return loaded != kind && loaded != BubbleTypeUtil::getStrengthColor(kind);
}

void GameScene::createPropBubble(BubbleType kind) {
    if (!isReady_ || isShoot_) return;
    if (loadedBubble_ && loadedBubble_->bubbleType == kind) return;
    if (loadedBubble_) loadedBubble_->removeFromParent();
    loadedBubble_ = createBubble(shootStart_.x, shootStart_.y, kind);
    if (loadedBubble_) jumpLayer_->resetShootSelf(loadedBubble_->bubbleType);
}

bool GameScene::UserPropBubble(BubbleType kind, int count) {
    // One entry is kept for each kind: using 3 and then 2 of the same one leaves a single entry of
    // 5.
    for (auto& entry : propUseList_) {
        if (entry.first == kind) {
            entry.second += count;
            return true;
        }
    }
    propUseList_.emplace_back(kind, count);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Special bubbles: the power shots and props

namespace {
constexpr float kSteelRangeBase = 550;    // screen height a plain steel shot flies to
constexpr float kSteelFadeTime = 0.3f;    // seconds
constexpr float kSteelTipX = 20;
constexpr float kSteelTipLifetime = 5.0f; // seconds
constexpr float kSteelTipFontSize = 28;
constexpr float kIceBaseTime = 6;         // seconds of freeze without the booster
constexpr int kIcePictureTag = 10001;
constexpr float kIcePictureScale = 1.5f;
constexpr float kEnergyDelay = 0.4f;      // seconds from the lightning to the clearing
constexpr float kWaveRiseTime = 0.3f;     // seconds
constexpr float kWaveStartY = -95;
constexpr float kWaveBelowBottom = 109;   // the wave stops this far below the last bubble
constexpr float kWaveSpeed = -8.0f;       // the board rises 4 units per frame
constexpr float kWavePush = 117;          // the second wave's rise; twice that with the booster
constexpr float kDownSpeed = 5.0f;        // the board falls 2.5 units per frame
constexpr int kDownPictureTag = 106;
constexpr float kDownPictureDrop = 400;

// Keeps the bubbles of a list alive while it is worked through: a boss hit may end the level and
// clear the board under it.
class HeldBubbles {
public:
    explicit HeldBubbles(std::vector<BubbleSprite*> list) : list_(std::move(list)) {
        for (BubbleSprite* b : list_) b->retain();
    }
    ~HeldBubbles() {
        for (BubbleSprite* b : list_) b->release();
    }
    // A copy would release the same bubbles a second time, so copying is ruled out.
    HeldBubbles(const HeldBubbles&) = delete;
    HeldBubbles& operator=(const HeldBubbles&) = delete;
    const std::vector<BubbleSprite*>& list() const { return list_; }

private:
    std::vector<BubbleSprite*> list_;
};

float bubbleWidth() { return Session::sharedSession()->getBubbleWidth(); }
float bubbleHeight() { return Session::sharedSession()->getBubbleHeight(); }
int effectValue(StrengthEffect effect) { return Session::sharedSession()->getStrengthEveryData(effect); }
}  // namespace

void GameScene::processBomb(Postion p) {
    // The blast is removed in one go below, so nothing may be left for the one-by-one burst.
    // Bubbles that lose their support fall later, when removeRunningBubble's timer runs out.
    burstQueue_.clear();
    GameMainShootLayer* board = mainLayer_;
    std::vector<BubbleSprite*> blast = SpecialBubbleRules::bombBlast(*board, p, effectValue(StrengthEffectBomb));
    TweenUtil::bombEffect(centerMarkLayer_, board->getMapLayer()->convertToWorldSpace(board->getAbsolutePostion(p)));
    destroyBubbles(blast, true);
}

void GameScene::destroyBubbles(const std::vector<BubbleSprite*>& list, bool spareStones) {
    HeldBubbles held(list);
    int counter = 0;
    for (BubbleSprite* b : held.list()) {
        if (mainLayer_->getBall(b->indexRow, b->indexColumn) != b) continue;  // gone meanwhile
        const BubbleType kind = b->bubbleType;
        // A key stops the work at once: keyDeal takes over and the rest of the list is left alone.
        if (BubbleTypeUtil::isKey(kind)) {
            keyDeal(b);
            return;
        }
        // A boss is passed to processBoss as a hit and not removed here. Stones survive a bomb,
        // which passes true, but not the lightning, which passes false.
        if (BubbleTypeUtil::isBoss(kind)) processBoss(b);
        else if (!(spareStones && BubbleTypeUtil::isStone(kind))) removeTargetBubble(b, ScoreLink, counter);
    }
}

void GameScene::processIce() {
    audio()->soundIceScreen();
    // A second ice shot first ends the running freeze, so one picture and one timer are left and
    // the time counts from now.
    if (isIce_) scheduleIceTime(0);
    // A booster value of 4 makes the freeze last 10 s.
    const float t = float(effectValue(StrengthEffectIce)) + kIceBaseTime;
    Session* session = Session::sharedSession();
    if (Sprite* picture = Sprite::createWithFile("res/bg/ice_ef.png")) {
        picture->setPosition({session->getScreenWidth() / 2, session->getScreenHeight() / 2});
        picture->setScale(kIcePictureScale);
        centerMarkLayer_->addChild(picture, 0, kIcePictureTag);
        TweenUtil::toScaleOut(picture, 0.2f, 1.0f, 0.15f, 1.0f);
        TweenUtil::toFadeOut(picture, t);
    }
    isIce_ = true;
    scheduleOnce(makeCallback(this, &GameScene::scheduleIceTime), t);
}

void GameScene::scheduleIceTime(float) {
    // This also runs by a direct call from processIce, when the timer is still pending and would
    // cut the new freeze short.
    unschedule(makeCallback(this, &GameScene::scheduleIceTime));
    isIce_ = false;
    centerMarkLayer_->removeChildByTag(kIcePictureTag);
}

// Runs once a frame in place of the landing check. Steel removes the bubbles it touches and flies
// on until it reaches the top, the end of its range, or the frame after it struck a key or boss.
void GameScene::processSteel() {
    GameMainShootLayer* board = mainLayer_;
    const float bh = bubbleHeight();
    const float y = runningPosition_.y;
    const float top = board->getTopBorder() + board->position().y;
    // With a booster value of 2 and bubbles 50 high, the range is 2 * 50 + 550 = 650 in screen
    // height.
    const float range = float(int(float(effectValue(StrengthEffectSteel)) * bh + kSteelRangeBase));

    if (y >= top || y >= range || !steelFirstHit_) {
        // A shot that removed something just disappears. One that removed nothing and is still
        // below the top fades out in place first, and a plain steel one shows a tip about the
        // booster.
        if (steelCounter_ != 0) {
            removeRunningBubble();
        } else if (y < top) {
            steelFading_ = true;
            if (runningBubble_->bubbleType == BubbleSteel) {
                TweenUtil::floatMsg(markLayer_, {kSteelTipX, y}, Session::sharedSession()->getString("strenthTip"),
                                    nullptr, Node::kNoTag, kSteelTipLifetime, kSteelTipFontSize, Color3{255, 246, 0},
                                    Color3{203, 62, 13});
            }
            TweenUtil::toRepeatFadeOut(runningBubble_, kSteelFadeTime, 1, makeCallback(this, &GameScene::SteelFadeOutEnd));
        } else {
            removeRunningBubble();
        }
        updateScore(1, ScoreLink);
        steelCounter_ = 0;
        return;
    }

    BubbleSprite* last = board->getLastBall();
    if (!last || y + bh < last->convertToWorldSpace().y) return;
    const Postion cell = board->convertToPostion({runningPosition_.x, y - board->position().y});
    std::vector<BubbleSprite*> candidates = board->getAroundExistByPostion(cell);
    // The cell under the shot is not among its own neighbours, so a bubble there is added by hand.
    if (BubbleSprite* under = board->getBall(cell)) candidates.push_back(under);
    for (BubbleSprite* c : candidates) {
        if (!c->isCollision(runningBubble_)) continue;
        audio()->soundBubSteelClack();
        const BubbleType kind = c->bubbleType;
        if (steelFirstHit_ && BubbleTypeUtil::isKey(kind)) {
            processKey(c);
            // Makes the next frame end the flight, so a key or a boss takes one hit from a shot.
            steelFirstHit_ = false;
            return;
        }
        if (steelFirstHit_ && BubbleTypeUtil::isBoss(kind)) {
            processBoss(c);
            steelFirstHit_ = false;
            return;
        }
        // steelCounter_ runs through the whole flight, so each further ordinary bubble is scored
        // as the next in a chain.
        removeTargetBubble(c, ScoreLink, steelCounter_);
    }
}

void GameScene::SteelFadeOutEnd(Node*) {
    steelFading_ = false;
    removeRunningBubble();
}

void GameScene::deepSeaBomb() {
    if (!isReady_ || isShoot_) return;
    GameMainShootLayer* board = mainLayer_;
    BubbleSprite* last = board->getLastBall();
    if (!last) return;
    const float bw = bubbleWidth();
    const float top = board->getTopBorder() + board->position().y;
    Vec2 target = last->convertToWorldSpace();
    // Aims two bubble widths above the last bubble but stays one width below the top. With a width
    // of 50 and the top at 700, a last bubble at 300 gives 400, and one at 640 gives 650 instead
    // of 740.
    target.y = std::min(target.y + 2 * bw, top - bw);
    audio()->soundElectric();
    TweenUtil::lightningEffect(markLayer_, target);
    // Blocks shots and stops the board until deepSeaBombImp undoes both, so the bubbles stay where
    // the lightning strikes.
    isShoot_ = true;
    isFalling_ = false;
    scheduleOnce(makeCallback(this, &GameScene::deepSeaBombImp), kEnergyDelay);
}

void GameScene::deepSeaBombImp(float) {
    isShoot_ = false;
    isFalling_ = true;
    std::vector<BubbleSprite*> cleared = SpecialBubbleRules::energyList(*mainLayer_);
    // Counted before the clearing, while the bubbles are still there to give the effect its number
    // and its place.
    const size_t visible = mainLayer_->getVisualAreaBubble().size();
    if (visible >= 2) {
        keepLinkStatus(true);
        TweenUtil::linkEffect(centerMarkLayer_, mainLayer_->getVisualAreaBubble().front()->convertToWorldSpace(),
                              int(visible));
    }
    destroyBubbles(cleared, false);
}

void GameScene::waveBall() {
    if (!isReady_ || isShoot_) return;
    speedLocked_ = true;
    audio()->soundBubSpeWave();
    isShoot_ = true;
    // A burst just before may have left a timer that would lift the speed lock in the middle of
    // the wave.
    unschedule(makeCallback(this, &GameScene::scheduleConTime));
    const float w = Session::sharedSession()->getScreenWidth();
    const float bottom = mainLayer_->getMapBottomToWorld();
    // The first of two stages: the wave rises to just below the board, and the callback then
    // starts the push.
    TweenUtil::seaWaveAmi(centerMarkLayer_, {w / 2, kWaveStartY}, {w / 2, bottom - kWaveBelowBottom}, kWaveRiseTime,
                          makeCallback(this, &GameScene::waveBallEffectCallBack1));
}

void GameScene::waveBallEffectCallBack1() {
    speed_ = kWaveSpeed;
    const int a = effectValue(StrengthEffectWave);
    // With bubbles 50 high and no booster this is 3 * 50 / 8 * 0.04 = 0.75 s; a booster value of 2
    // makes it 1.25 s. The board rises for this long, as the end of the effect resets the speed.
    const float duration = float(a + 3) * bubbleHeight() / 8.0f * 0.04f;
    const float w = Session::sharedSession()->getScreenWidth();
    const float from = mainLayer_->getMapBottomToWorld() - kWaveBelowBottom;
    const float push = a > 0 ? 2 * kWavePush : kWavePush;
    TweenUtil::seaWaveAmi(centerMarkLayer_, {w / 2, from}, {w / 2, from + push}, duration,
                          makeCallback(this, &GameScene::waveBallEffectCallBack2));
}

void GameScene::waveBallEffectCallBack2() {
    // Ends everything waveBall set: shots are allowed again and the board returns to its usual
    // speed.
    isShoot_ = false;
    speedLocked_ = false;
    speed_ = baseSpeed_;
}

// ---------------------------------------------------------------------------------------------
// Special bubbles on the board and from the supply

namespace {
// Each bubble glides out from `centre` by `offset` on every axis it differs on, then back.
void spreadOut(const std::vector<BubbleSprite*>& bubbles, float offset, float out, float back) {
    if (bubbles.empty()) return;
    // The first bubble of the list is the centre and stays put. With the centre at (100, 100) and
    // an offset of 30, a bubble at (75, 140) glides to (45, 170) and back.
    const Vec2 centre = bubbles.front()->position();
    for (BubbleSprite* b : bubbles) {
        const Vec2 cell = b->position();
        Vec2 to = cell;
        if (cell.x < centre.x) to.x -= offset;
        else if (cell.x > centre.x) to.x += offset;
        if (cell.y < centre.y) to.y -= offset;
        else if (cell.y > centre.y) to.y += offset;
        b->stopAllActions();
        b->runAction(Sequence::create({MoveTo::create(out, to), MoveTo::create(back, cell)}));
    }
}

constexpr float kSplitSpread = 30, kSplitOut = 0.13f, kSplitBack = 0.22f;
constexpr float kDyeSpread = 18, kDyeOut = 0.15f, kDyeBack = 0.1f;
}  // namespace

std::vector<BubbleSprite*> GameScene::searchMulBall(BubbleSprite* landed) const {
    return SpecialBubbleRules::searchMulBall(*mainLayer_, landed);
}

void GameScene::processColourful(BubbleSprite* landed) {
    audio()->soundBubVCome();
    burstQueue_ = searchMulBall(landed);
    if (int(burstQueue_.size()) < kMinGroup) burstQueue_.clear();
}

void GameScene::processRainbow(BubbleSprite* landed, BubbleType target) {
    // No minimum size is applied here, unlike the ordinary and colourful groups: whatever
    // rainbowList returns is burst.
    burstQueue_ = SpecialBubbleRules::rainbowList(*mainLayer_, landed, target);
}

void GameScene::splitBall(BubbleSprite* bubble) {
    audio()->soundBubSplit();
    spreadOut(SpecialBubbleRules::splitBall(*mainLayer_, bubble), kSplitSpread, kSplitOut, kSplitBack);
}

void GameScene::dyeBall(BubbleSprite* bubble) {
    audio()->soundBubDye();
    spreadOut(SpecialBubbleRules::dyeBall(*mainLayer_, bubble), kDyeSpread, kDyeOut, kDyeBack);
}

void GameScene::processQuestion(BubbleSprite* bubble) {
    if (!bubble) return;
    // Copied first, since the bubble may be freed by its removal and its cell is needed for the
    // one that replaces it.
    const Postion at(bubble->indexRow, bubble->indexColumn);
    int counter = 0;
    removeTargetBubble(bubble, ScoreLink, counter);
    // The new kind is picked from the basic colours in view.
    const BubbleType kind =
        SpecialBubbleRules::questionKind(mainLayer_->getVisualAreaBaseBubbleTypes(), TweenUtil::random01());
    mainLayer_->addBubble(kind, at);
}

void GameScene::processDown(BubbleSprite* down) {
    audio()->soundBubSpeDown();
    // Stays off until downBallChangeSD turns it on again together with the usual speed.
    dropControl_ = false;
    speed_ = kDownSpeed;
    // The time the board takes to fall three rows at 2.5 units per 18 ms frame.
    const float t = (bubbleHeight() * 3) / (kDownSpeed * 0.5f) * 0.001f * 18;
    // A second down bubble during the fall starts the time anew, so the first timer does not stop
    // it early.
    unschedule(makeCallback(this, &GameScene::downBallChangeSD));
    scheduleOnce(makeCallback(this, &GameScene::downBallChangeSD), t);
    // Without a bubble the board still falls; only the picture and the removal are left out.
    if (!down) return;
    if (Sprite* picture = Sprite::createWithFrameName("down_eff.png")) {
        // The picture is a child of the board, so the bubble's world height is brought into the
        // board's space. It has to be read before the bubble is removed below.
        const float y = mainLayer_->convertToNodeSpace(down->convertToWorldSpace()).y;
        picture->setPosition({Session::sharedSession()->getScreenWidth() / 2, y});
        mainLayer_->addChild(picture, 1, kDownPictureTag);
        picture->runAction(MoveBy::create(t, {0, -kDownPictureDrop}));
        picture->runAction(FadeOut::create(t));
    }
    int counter = 0;
    removeTargetBubble(down, ScoreLink, counter);
}

void GameScene::downBallChangeSD(float) {
    dropControl_ = true;
    speed_ = baseSpeed_;
    mainLayer_->removeChildByTag(kDownPictureTag);
}
