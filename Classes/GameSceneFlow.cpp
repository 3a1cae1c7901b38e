// The level's flow: creation of the display, the ready phase, the descent and its warnings,
// losing at the fail line, winning, the results and the routes after the level.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "ChapterDataToJson.h"
#include "ChapterSceneManager.h"
#include "EventServer.h"
#include "ExitDialog.h"
#include "FailDialog.h"
#include "GameAudioEngine.h"
#include "GameBackgroundLayer.h"
#include "GameJumpLayer.h"
#include "GameMainShootLayer.h"
#include "GameMarkLayer.h"
#include "GameScene.h"
#include "GameTouchLayer.h"
#include "HomeScene.h"
#include "NotEnoughStarDialog.h"
#include "PopLayerFactory.h"
#include "Session.h"
#include "StrengthData.h"
#include "SubChapterData.h"
#include "SuccessDialog.h"
#include "TweenUtil.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/base/Memory.h"
#include "engine/net/Analytics.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

namespace {
// Applied on each readyStep call, so the rise is measured in calls, not in seconds.
constexpr float kRiseStep = 18;            // units per frame while the board comes into view
constexpr float kGoDelay = 0.8f;           // "ready" -> "GO", seconds
constexpr float kShakeInterval = 5.0f;     // idle hop of a patch of bubbles, seconds
constexpr float kWaterShakeInterval = 1.0f;
// falling() moves the board by half the speed, so this gives 5 units a step.
constexpr float kFastSpeed = 10.0f;        // until the lowest bubble reaches the begin mark line
// Multiplies the level's base speed close to the fail line: the slowest 0.35 becomes 0.0875,
// giving the player more time for the last shots.
constexpr float kNearFailFactor = 0.25f;
constexpr float kResultDelay = 1.5f;       // the level's end -> results, seconds
constexpr float kMusicAfterFailure = 4.5f; // seconds
constexpr float kMusicAfterSuccess = 3.5f;
constexpr float kSceneChangeTime = 0.5f;
constexpr float kDialogOpacity = 0.5f;
constexpr int kEasyLevels = 15;            // levels up to this one descend at the slowest speed
constexpr float kSlowestSpeed = 0.35f;
constexpr float kSpeedRise = 0.2f;         // added over the levels after the easy ones

GameAudioEngine* audio() { return GameAudioEngine::sharedEngine(); }
std::string levelText(int id) { return std::to_string(id); }

// A picture that pops up in the middle of the screen and goes again.
void popPicture(Node* layer, const char* frame) {
    // A missing layer or frame just means no picture; the flow that called goes on.
    if (!layer) return;
    Sprite* picture = Sprite::createWithFrameName(frame);
    if (!picture) return;
    Session* session = Session::sharedSession();
    picture->setPosition({session->getScreenWidth() / 2, session->getScreenHeight() / 2});
    picture->setScale(0.1f);
    layer->addChild(picture);
    TweenUtil::toScaleOut(picture, 0.3f, 1.6f, 0.15f, 1.0f);
    // The lifetime equals the wait readyStep sets before readyCallback, so "ready" goes about when
    // "GO" comes.
    TweenUtil::runActionRemove(picture, kGoDelay);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Rules

float GameScene::baseSpeedFor(int levelId, int lastLevelId) {
    // The check on the last level also keeps the divisor below above zero when there are 15 levels
    // or fewer.
    if (levelId <= kEasyLevels || lastLevelId <= kEasyLevels) return kSlowestSpeed;
    // Rises evenly from level 16 on: with 115 levels, level 65 gets 0.35 + 0.2 * 50 / 100 = 0.45
    // and the last one 0.55.
    return kSlowestSpeed + kSpeedRise * float(levelId - kEasyLevels) / float(lastLevelId - kEasyLevels);
}

// A threshold has to be passed, not just met: with twoStarScore at 1000, a score of 1000 earns one
// star and 1001 earns two. The result is never below one, so call it only for a won level.
int GameScene::starsForScore(int score, const SubChapterData& level) {
    if (score > level.threeStarScore) return 3;
    if (score > level.twoStarScore) return 2;
    return 1;
}

int GameScene::completePercent(unsigned current, unsigned total) {
    // More bubbles than at the start (spat or split ones) is nothing done; an empty start is done.
    // In whole numbers: a quotient in floating point rounds 7 of 100 up past 7 %.
    if (total == 0) return current == 0 ? 100 : 0;
    // The share left is rounded up, so 100 % is reported only for an empty board: 1 of 300 left
    // gives (100 + 299) / 300 = 1, hence 99 % done. The 64-bit type keeps the multiplication by
    // 100 from overflowing.
    const std::uint64_t left = (std::uint64_t(current) * 100 + total - 1) / total;
    // The cap keeps a grown board from going negative: 12 bubbles where there were 10 give 120
    // left, cut to 100, so 0 % done.
    return 100 - int(std::min<std::uint64_t>(left, 100));
}

int GameScene::getCompletePercent() const {
    return completePercent(mainLayer_->getCurrentBallsNum(), mainLayer_->getTotalBalls());
}

// ---------------------------------------------------------------------------------------------
// Creation

Layer* GameScene::getJumpLayer() const { return jumpLayer_; }

// Replacing each pointer with null through assignRetained drops the reference the scene took when
// it opened the dialog.
void GameScene::releaseFlowDialogs() {
    assignRetained(successDialog_, static_cast<SuccessDialog*>(nullptr));
    assignRetained(notEnoughStarDialog_, static_cast<NotEnoughStarDialog*>(nullptr));
}

// Needs levelId_ to be set already, because the base speed is worked out from it.
void GameScene::initFlowProperties() {
    isReady_ = isFalling_ = isStop_ = isEnd_ = isPass_ = false;
    dropControl_ = speedLocked_ = isIce_ = false;
    releaseFlowDialogs();
    baseSpeed_ = baseSpeedFor(levelId_, ChapterDataToJson::Instance()->getLastSmallID());
    speed_ = baseSpeed_;
    Session* session = Session::sharedSession();
    // save() fills these in only after a win, so they are cleared here to keep the previous
    // level's stars from lingering through this one.
    session->newStarNum = 0;
    session->oldStarNum = 0;
}

void GameScene::initBackgroundLayer() {
    backgroundLayer_ = GameBackgroundLayer::create();
    addChild(backgroundLayer_);
}

void GameScene::initMarkLayer() {
    markLayer_ = GameMarkLayer::create();
    addChild(markLayer_);
}

// Needs the background, mark and main layers to exist, and levelId_ and mapData_ to be filled in.
void GameScene::startFlow() {
    failMarkLine_ = backgroundLayer_->getWarnLineY();
    backgroundLayer_->setBackgroundForLevel(levelId_);
    if (mapData_.lines > 0) {
        mainLayer_->loadSpriteByMapData(mapData_);
        // The whole map, its top bar included, waits below the bottom edge of the screen and
        // rises into place in the ready phase.
        mainLayer_->setPosition({mainLayer_->position().x, -mainLayer_->getStartY()});
    }
    WriteData* save = WriteData::instance();
    // A level without a save entry starts with a best score of 0.
    const smallChapterInfo* entry = save->getsmallChapterInfo(levelId_);
    markLayer_->changeLevelLabel(levelId_);
    markLayer_->changeGoldLabel(save->x_gold);
    markLayer_->changeScoreLabel(0);
    markLayer_->setMaxScoreLabel(entry ? entry->m_maxScore : 0);
    score_.init();
    startTime_ = int(Clock::now());
    // Runs until stop() unschedules it.
    schedule(makeCallback(this, &GameScene::scheduleTime), 0);
    // The 0 here pairs with the Int2Type<0> overload of OnEvent, which redraws the gold label when
    // the event comes.
    EventHandlerHelper<0>::registerEvent(EventServer::EVENT_GOLD);
    Analytics::instance().levelStart(levelText(levelId_));
}

// The back key pressed on the screen this level was started from, while its life flew off,
// opened the question there; the level then came over it. The question is asked again here,
// over the level (which it holds), rather than left unseen beneath it.
void GameScene::onEnterFinished() {
    BaseScene::onEnterFinished();
    if (ExitDialog* asked = ExitDialog::openDialog(); asked && !asked->isRunning()) ExitDialog::create();
}

// ---------------------------------------------------------------------------------------------
// The ready phase

void GameScene::readyStep() {
    // Each call lifts the board one step until it is no longer below zero. From -100 it takes six
    // calls and ends at 8, as the last step is not trimmed; the call after that starts the "ready"
    // sequence.
    Vec2 at = mainLayer_->position();
    if (at.y < 0) {
        at.y += kRiseStep;
        mainLayer_->setPosition(at);
        return;
    }
    popPicture(markLayer_, "ready.png");
    scheduleOnce(makeCallback(this, &GameScene::readyCallback), kGoDelay);
    schedule(makeCallback(this, &GameScene::randomShake), kShakeInterval);
    schedule(makeCallback(this, &GameScene::randomWaterShake), kWaterShakeInterval);
    createPrepareBubble(prepareStart_.x, prepareStart_.y);
    // The caller must not come back here once this is set: another call would pop the picture,
    // schedule the callbacks and create the prepare bubble a second time.
    isReady_ = true;
    audio()->soundLevStart();
}

void GameScene::readyCallback(float) {
    // From here on checkDrop may choose the speed; before this it returns at once.
    dropControl_ = true;
    popPicture(markLayer_, "GO.png");
    loadShootBubble();
    backgroundLayer_->showWarnLine();
    // The touch layer is created switched off, so no touch reaches the scene through it before
    // "GO".
    touchLayer_->setTouchEnabled(true);
    if (mainLayer_->getISBossMap()) startupBoss();
    isFalling_ = true;
}

// ---------------------------------------------------------------------------------------------
// Descent, warning and failure

void GameScene::monitoring() {
    // The speed is chosen before the warning check, which may end the level.
    checkDrop();
    checkWarn();
}

void GameScene::falling() {
    Vec2 at = mainLayer_->position();
    // Half the speed is applied per call: a base speed of 0.35 lowers the board by 0.175 units.
    at.y -= speed_ * 0.5f;
    mainLayer_->setPosition(at);
    // The key, boss and prompt checks come after the move, so that they judge the board where it
    // now stands.
    keyEntry();
    checkBossEntry();
    promptNewBall();
}

void GameScene::checkDrop() {
    // While speedLocked_ is set, speed_ keeps the value it was given elsewhere instead of being
    // overwritten here.
    if (!dropControl_ || speedLocked_) return;
    const float bottom = mainLayer_->getMapBottomToWorld();
    const float bh = Session::sharedSession()->getBubbleHeight();
    // Three zones from top to bottom: fast above the begin mark line, base speed in between, a
    // quarter of it near the fail line. With bubbles 70 high the slow zone is about 100 units
    // deep, so a fail line at 200 slows the board from 300 down.
    if (bottom > beginMarkLine_) speed_ = kFastSpeed;
    else if (bottom <= failMarkLine_ + bh / 0.7f) speed_ = baseSpeed_ * kNearFailFactor;
    else speed_ = baseSpeed_;
}

void GameScene::checkWarn() {
    // With no bubble left there is nothing that can reach the line, and the warning state stays as
    // it is.
    BubbleSprite* last = mainLayer_->getLastBall();
    if (!last) return;
    const float y = last->convertToWorldSpace().y;
    const float bh = Session::sharedSession()->getBubbleHeight();
    // The cast drops the fraction, so the warning may start a little under one unit early: with
    // the line at 200 and a margin of 100, a bubble at 300.9 gives 200 and already warns. Losing
    // is tested below against the exact position.
    if (failMarkLine_ >= float(int(y - bh / 0.7f))) {
        backgroundLayer_->startWarnAnimation();
        jumpLayer_->showPropLight();
        // A shot still flying may yet clear the way.
        if (failMarkLine_ >= y && !isShoot_) {
            // Set directly rather than through end(): a loss opens its dialog at once and does not
            // wait for scheduleStopTime.
            isEnd_ = true;
            if (isIce_) scheduleIceTime(0);
            gameOver();
        }
        // Leaving here keeps the warning running; the lines below are for a board that is clear of
        // the zone.
        return;
    }
    // Reached again after a shot has removed the lowest bubbles, so the warning ends by itself.
    backgroundLayer_->stopWarnAnimation();
    jumpLayer_->stopAllRotateProps();
}

// The losing path, entered from checkWarn with isEnd_ already set. It neither calls save() nor
// gives the life back; both belong to a win.
void GameScene::gameOver() {
    letGoOfEffects();
    backgroundLayer_->stopWarnAnimation();
    jumpLayer_->stopAllRotateProps();
    audio()->soundFailure();
    scheduleOnce(makeCallback(this, &GameScene::musicAfterResult), kMusicAfterFailure);
    sendMaxgateStatistics(getCompletePercent());
    // Without a dialog the failure is still reported to analytics below.
    if (FailDialog* dialog = FailDialog::create()) {
        // Both buttons of the dialog lead to the same place, as goStrength and failPropCallBack
        // each call showStrendth.
        dialog->setHomeCallFunc(this, &GameScene::goStrength);
        dialog->setPropCallFunc(this, &GameScene::failPropCallBack);
        PopLayerFactory::addPopUp(this, dialog, PopLayerFactory::ModeSlideDown, true, kDialogOpacity,
                                  PopLayerFactory::kDefaultTouchPriority);
    }
    Analytics::instance().levelFail(levelText(levelId_));
}

void GameScene::letGoOfEffects() {
    // The effects go first, so that the memory they free can be part of what is returned.
    effects_->letGo();
    returnFreeMemory();
}

void GameScene::musicAfterResult(float) { audio()->musicEnterGame(); }

// ---------------------------------------------------------------------------------------------
// Pause, end

Holds::Token GameScene::holdPlay(const char* why) {
    // The animations are stopped by hand because the hold is about play; if the lowest bubble is
    // still in the zone, checkWarn starts them again when it next runs. The caller has to keep the
    // token, as showPromptDialog does by giving it to its dialog.
    backgroundLayer_->stopWarnAnimation();
    jumpLayer_->stopAllRotateProps();
    return holds().hold(why);
}

// Set isPass_ before calling this if the level was won, as keyDeal does: scheduleStopTime reads it
// after the delay to decide whether results follow.
void GameScene::end() {
    isEnd_ = true;
    scheduleOnce(makeCallback(this, &GameScene::scheduleStopTime), kResultDelay);
}

void GameScene::stop() {
    // Only the clock is stopped here; clear() takes care of the callbacks from the ready phase and
    // the bubbles in hand.
    unschedule(makeCallback(this, &GameScene::scheduleTime));
    clear();
    isStop_ = true;
}

void GameScene::clear() {
    // If the level ends before "GO", a pending readyCallback would switch touches on and start the
    // descent of a finished board.
    unschedule(makeCallback(this, &GameScene::readyCallback));
    unschedule(makeCallback(this, &GameScene::randomShake));
    unschedule(makeCallback(this, &GameScene::randomWaterShake));
    // The loop takes the addresses of the members, so that the members themselves become null and
    // not copies of them. A bubble may be destroyed once it leaves its parent, so no pointer to it
    // may remain.
    for (BubbleSprite** bubble : {&runningBubble_, &loadedBubble_, &prepareBubble_}) {
        if (*bubble) {
            (*bubble)->stopAllActions();
            (*bubble)->removeFromParent();
        }
        *bubble = nullptr;
    }
}

void GameScene::scheduleStopTime(float) {
    stop();
    // Everything below belongs to a win; a level that ended otherwise is only stopped.
    if (!isPass_) return;
    letGoOfEffects();
    backgroundLayer_->stopWarnAnimation();
    jumpLayer_->stopAllRotateProps();
    audio()->soundSuccess();
    scheduleOnce(makeCallback(this, &GameScene::musicAfterResult), kMusicAfterSuccess);
    WriteData* data = WriteData::instance();
    data->updateHP(1, true);   // the life spent to enter comes back
    // Moves only forward, so replaying level 3 after finishing level 10 leaves the progress at 10.
    if (data->x_maxFinishSmallLevelID < levelId_) data->x_maxFinishSmallLevelID = levelId_;
    sendMaxgateStatistics(getCompletePercent());
    // Saving comes before the dialog, so the session's star counts and the save entry are up to
    // date when SuccessDialog is created.
    save();
    popUpSuccessDailog();
}

// ---------------------------------------------------------------------------------------------
// Results

void GameScene::save() {
    WriteData* data = WriteData::instance();
    smallChapterInfo* entry = data->getsmallChapterInfo(levelId_);
    // With no save entry nothing is recorded and no reward is paid, but the caller still shows the
    // success dialog.
    if (!entry) return;
    const int score = score_.getScore();
    entry->m_curScore = score;
    // Equalling the record is not a new record: no sound, no change.
    if (score > entry->m_maxScore) {
        audio()->soundMaxBestScore();
        entry->m_maxScore = score;
    }
    const SubChapterData* level = ChapterDataToJson::Instance()->getSubChapterData(levelId_);
    // A level whose data can't be found counts as one star.
    const int stars = level ? starsForScore(score, *level) : 1;
    // Read before m_maxStarNum is raised below, because the session and the reward rules need the
    // earlier value.
    const int old = entry->m_maxStarNum;
    entry->m_todayStarNum = stars;
    Session* session = Session::sharedSession();
    session->newStarNum = stars;
    session->oldStarNum = old;
    if (stars > old) {
        // Each star level pays once per level: the first time it is reached.
        auto pay = [data](int gold, const std::vector<int>& props) {
            data->increaseGlod(gold, true);
            // The list holds pairs passed on as the two leading arguments of addPropNum: {3, 2, 5,
            // 1} makes the calls (3, 2) and (5, 1). The i + 1 test skips a last element without a
            // partner and also copes with an empty list.
            for (std::size_t i = 0; i + 1 < props.size(); i += 2) data->addPropNum(props[i], props[i + 1], false);
        };
        // Going straight from one star or none to three pays both rewards; going from two to three
        // pays only the second one.
        if (level && (stars == 2 || (stars == 3 && old <= 1))) pay(level->twoStarGold, level->twoStarProps);
        if (level && stars == 3) pay(level->threeStarGold, level->threeStarProps);
        entry->m_maxStarNum = stars;
    }
    data->updateActiveSmallLevelID(levelId_, false);
    // Comes last, so that the score, stars, gold and props changed above are all in the data to be
    // saved.
    data->saveSoon();
}

void GameScene::sendMaxgateStatistics(int) { getStrengthItem(); }

void GameScene::getStrengthItem() {
    const GameConfig& config = Session::sharedSession()->getGameConfig();
    StrengthData* boosters = StrengthData::sharedStaticData();
    for (const StrengthItem& item : config.strengthData) {
        // One use is reported for each booster still in effect, so this must run before
        // deductHPCallbackHandler clears them.
        if (!boosters->haveStrengthEffect(StrengthEffect(item.StrengthEffect))) continue;
        Analytics::instance().itemUse(std::to_string(config.saleGoods.Strength), 1, double(item.gold));
    }
}

void GameScene::popUpSuccessDailog() {
    // A second call while the dialog is up changes nothing and reports no second finish.
    if (successDialog_ && PopLayerFactory::isPopUp(successDialog_)) return;
    jumpLayer_->showLightSprite(false);
    SuccessDialog* dialog = SuccessDialog::create();
    if (!dialog) return;
    // The reference keeps the object alive, so the isPopUp test above can still be given this
    // pointer after the dialog has closed.
    assignRetained(successDialog_, dialog);
    dialog->setRestartCallFunc(this, &GameScene::restartCallBack);
    dialog->setNextCallFunc(this, &GameScene::nextCallBack);
    dialog->setHomeCallFunc(this, &GameScene::homeCallBack);
    PopLayerFactory::addPopUp(this, dialog, PopLayerFactory::ModeScaleIn, true, kDialogOpacity,
                              PopLayerFactory::kDefaultTouchPriority);
    Analytics::instance().levelFinish(levelText(levelId_));
}

// ---------------------------------------------------------------------------------------------
// After the level

void GameScene::restart() { ChapterSceneManager::startGame(); }
void GameScene::restartCallBack() { ChapterSceneManager::startGame(); }
void GameScene::goStrength() { ChapterSceneManager::showStrendth(); }
void GameScene::failPropCallBack() { ChapterSceneManager::showStrendth(); }

void GameScene::homeCallBack() {
    audio()->musicEnterGame();   // also within the success jingle, which turned the music down
    if (HomeScene* home = HomeScene::create())
        Director::instance().replaceAllScenes(TurnOffTilesTransition::create(kSceneChangeTime, home));
}

void GameScene::nextCallBack() {
    // The finished scene itself moves on to the next number; homeCallBackHandler takes the step
    // back if the player can't go on.
    levelId_ += 1;
    Session* session = Session::sharedSession();
    session->setSelectedSmallLevel(levelId_);
    WriteData* data = WriteData::instance();
    const smallChapterInfo* entry = data->getsmallChapterInfo(levelId_);
    if (!entry) {   // the last level was won
        if (HomeScene* home = HomeScene::create())
            Director::instance().replaceAllScenes(CrossFadeTransition::create(kSceneChangeTime, home));
        return;
    }
    const int chapter = entry->m_ownerlargeID;
    const int need = ChapterDataToJson::Instance()->getChapterRequireStarNum(chapter);
    // The gate applies only to a chapter not yet opened: with 30 stars needed and 25 held the
    // notice says 5 are missing, while a chapter opened earlier lets the player in whatever the
    // count.
    const int have = data->countMaxLevStar(chapter - 1);
    const bool closed = data->getOpenLargeID() < chapter;
    if (need > 0 && closed && have < need) {
        if (notEnoughStarDialog_ && PopLayerFactory::isPopUp(notEnoughStarDialog_)) return;
        NotEnoughStarDialog* dialog = NotEnoughStarDialog::create();
        if (!dialog) return;
        assignRetained(notEnoughStarDialog_, dialog);
        dialog->setStarNum(need - have);
        dialog->setCloseCallFunc(this, &GameScene::homeCallBackHandler);
        PopLayerFactory::addPopUp(this, dialog, PopLayerFactory::ModeScaleIn, true, kDialogOpacity,
                                  PopLayerFactory::kDefaultTouchPriority);
        return;
    }
    // Reached with enough stars or no requirement, so the new chapter is recorded as open before
    // its first level starts.
    if (closed) data->updateOpenLargeLevelID(chapter, true, true);
    directEnterGame();
}

void GameScene::homeCallBackHandler() {
    // Runs from the notice's own close button: the notice stays alive (held here) until the
    // button's handler has finished.
    if (notEnoughStarDialog_) PopLayerFactory::removePopUp(notEnoughStarDialog_);
    // Undoes the step made in nextCallBack, so the selection is back on the level just won.
    levelId_ -= 1;
    Session::sharedSession()->setSelectedSmallLevel(levelId_);
    ChapterSceneManager::showSelSmallChapter();
}

void GameScene::directEnterGame() {
    Session* session = Session::sharedSession();
    // The life is taken and the next level created only in the callback, not when the effect
    // starts.
    TweenUtil::reduceHpEffect(this, {session->getScreenWidth() / 2, session->getScreenHeight() / 2 + 100},
                              makeCallback(this, &GameScene::deductHPCallbackHandler), 0);
}

void GameScene::deductHPCallbackHandler() {
    // Boosters chosen for the finished level do not carry over into the next one.
    StrengthData::sharedStaticData()->clearStrengthEffect();
    WriteData::instance()->updateHP(-1, true);   // saved: quitting in the next level does not give it back
    ChapterSceneManager* manager = ChapterSceneManager::instance();
    manager->setISShowSelSmallChapter(false);
    manager->setISStartGame(false);
    // In this level's place: the chapter scene beneath stays, levels do not pile up on it.
    if (GameScene* next = GameScene::create()) Director::instance().replaceScene(next);
}

void GameScene::changeGoldLabel() {
    if (markLayer_) markLayer_->changeGoldLabel(WriteData::instance()->x_gold);
}

void GameScene::OnEvent(Int2Type<0>, void*, int) { changeGoldLabel(); }

// ---------------------------------------------------------------------------------------------
// Idle animations

void GameScene::randomShake(float) {
    const unsigned n = mainLayer_->countAllBalls();
    // Also protects the subtraction below: n is unsigned, and 0 - 1 would wrap to a huge number.
    if (n == 0) return;
    // The cast rounds down: with 10 bubbles and a random value of 0.5, 4.5 becomes 4, the fifth
    // bubble counted from the end of the list.
    const unsigned k = unsigned(TweenUtil::random01() * float(n - 1));
    const std::vector<BubbleSprite*> cells = mainLayer_->getAllBalls();
    BubbleSprite* picked = nullptr;
    unsigned seen = 0;
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        // The list can contain empty cells; they are passed over without being counted, so k
        // refers to real bubbles.
        if (!*it) continue;
        if (seen++ == k) {
            picked = *it;
            break;
        }
    }
    if (!picked) return;
    std::vector<BubbleSprite*> area;
    mainLayer_->getDesignatedArea(area, picked, 3);
    for (BubbleSprite* bubble : area) {
        // A bubble already in motion is left alone, so the hop does not mix with its running
        // action.
        if (!bubble || bubble->numberOfRunningActions() > 0) continue;
        // The offset of {0, 0} lands the bubble back on its place. The height is a whole number: a
        // random value of 0.5 gives 4 units, and below 0.125 it is no hop at all.
        TweenUtil::toJumpBy(bubble, 0.5f, {0, 0}, float(int(TweenUtil::random01() * 8)), 1);
    }
}

void GameScene::randomWaterShake(float) {
    const std::vector<BubbleSprite*> waters = mainLayer_->getAllWaterBalls();
    if (waters.empty()) return;
    // Rounding up and taking one off maps the random value to an index: with 4 bubbles, 0.6 gives
    // 2.4, then 3, then index 2. A value of exactly 0 would give -1, which the next line lifts to
    // 0.
    int index = int(std::ceil(TweenUtil::random01() * float(waters.size()))) - 1;
    if (index < 0) index = 0;
    BubbleSprite* bubble = waters[std::size_t(index)];
    if (bubble && bubble->numberOfRunningActions() == 0) TweenUtil::toSkew(bubble, 0.5f, -20);
}
