#pragma once
// The level screen. This file holds the shot (aim, turn, flight, meeting the board) and the turn
// that follows it (landing, bursts, drops, scoring, combos); the level's flow, the supply of
// shooter bubbles and the special kinds' rules live beside them in their own functions.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "BaseScene.h"
#include "EventHandlerHelper.h"
#include "BubbleSprite.h"
#include "EffectPool.h"
#include "LeveMapData.h"
#include "Postion.h"
#include "RateGenerator.h"
#include "Score.h"
#include "ScoreType.h"
#include "engine/base/Holds.h"
#include "engine/input/Touch.h"

class AlertDialog;
class Boss;
class GameBackgroundLayer;
class GameCenterMarkLayer;
class GameJumpLayer;
class GameMarkLayer;
class NotEnoughStarDialog;
class SuccessDialog;
struct SubChapterData;
class GameMainShootLayer;
class GameTouchLayer;
class Layer;

// What the flying bubble met in one step.
struct CollisionResult {
    bool collided = false;   // it stops here: land at `position`
    bool collected = false;  // it passed through a collectable
    Postion position;
};

class GameScene : public BaseScene, public EventHandlerHelper<0> {
public:
    static GameScene* create();
    bool init() override;
    void onEnterFinished() override;   // on stage: a back key's question left beneath is asked here
    ~GameScene() override;

    virtual float getHeadMenuHeight() const { return headMenuHeight_; }
    virtual float getBorderWidth() const { return borderWidth_; }
    virtual bool getIsReady() const { return isReady_; }
    virtual bool getIsFalling() const { return isFalling_; }
    // The level is held (a dialog, the boss's entrance): nothing in it moves (Node::holds).
    virtual bool getIsPause() const { return isHeld(); }
    // A decided level (won or lost) takes no more shots, props, pauses or prompts.
    bool isDecided() const { return isEnd_ || isPass_; }
    virtual bool getIsStop() const { return isStop_; }
    virtual bool getIsEnd() const { return isEnd_; }
    virtual bool getIsPass() const { return isPass_; }
    virtual float getSpeed() const { return speed_; }
    virtual bool getIsShoot() const { return isShoot_; }
    virtual bool getIsBossEnter() const { return isBossEnter_; }
    virtual bool getIsKeyEnter() const { return isKeyEnter_; }
    virtual bool getIsStartupBoss() const { return isStartupBoss_; }
    virtual bool getIsIce() const { return isIce_; }
    virtual float getTopMarkLine() const { return topMarkLine_; }
    virtual float getBeginMarkLine() const { return beginMarkLine_; }
    virtual float getFailMarkLine() const { return failMarkLine_; }
    virtual float getShootStartX() const { return shootStart_.x; }
    virtual float getShootStartY() const { return shootStart_.y; }
    virtual float getPrepareStartX() const { return prepareStart_.x; }
    virtual float getPrepareStartY() const { return prepareStart_.y; }
    // Touches forwarded by the touch layer (screen coordinates).
    virtual void onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);

    GameMainShootLayer* getMainShootLayer() const { return mainLayer_; }
    GameCenterMarkLayer* getCenterMarkLayer() const { return centerMarkLayer_; }
    Layer* getJumpLayer() const;
    GameJumpLayer* getPropsBar() const { return jumpLayer_; }
    GameBackgroundLayer* getBackgroundLayer() const { return backgroundLayer_; }
    GameMarkLayer* getMarkLayer() const { return markLayer_; }
    GameTouchLayer* getTouchLayer() const { return touchLayer_; }
    Score& getScoreData() { return score_; }
    BubbleSprite* getLoadedBubble() const { return loadedBubble_; }
    BubbleSprite* getPrepareBubble() const { return prepareBubble_; }
    BubbleSprite* getRunningBubble() const { return runningBubble_; }
    Vec2 getRunningPosition() const { return runningPosition_; }
    Vec2 getStep() const { return step_; }
    int getComboCount() const { return comboCount_; }
    void setSpeedLocked(bool locked) { speedLocked_ = locked; }
    bool getSpeedLocked() const { return speedLocked_; }

    // Puts a new bubble of the kind into the shooter (replacing a loaded one).
    BubbleSprite* putShootBubble(BubbleType type);

    // The per-frame update.
    void scheduleTime(float dt);

    // --- aiming and flight ---
    // Degrees from the horizontal of the line a -> b: 90 straight up, below 90 to the right.
    static float getAngle(float ax, float ay, float bx, float by);
    // The shooter's rotation for a -> b: 0 up, positive turned right (clockwise).
    static float getPointerAngle(float ax, float ay, float bx, float by);
    // `length` along the line a -> b.
    static Vec2 angleOffset(float ax, float ay, float bx, float by, float length);
    void shootTo(Vec2 point);
    void shootToCallBack();
    // One step of the flight; it lands the shot when it meets the board. Virtual, like
    // handleLastDelLink, so that the landing benchmark can time a landing in real play.
    virtual void updateRunnigBubbleRoute();
    CollisionResult checkCollision();
    void updateLoadedBubbleAngle(float angle);
    void updateRunningBubbleAngle(float angle);
    bool isTouchShootPad(Vec2 point) const;

    // --- landing, bursts and drops ---
    int updateScore(int n, ScoreType type, int unused = 0);
    void collision(Postion& position);
    void shakeAround(Postion position);
    // One bubble of the shake: out by `fraction` of the shot's step and back.
    void nudge(BubbleSprite* bubble, float fraction);
    std::vector<BubbleSprite*> FindLinkBubble(BubbleSprite* bubble);
    void removeRunningBubble();
    // Makes the nodes of the first landings' effects ahead.
    void prepareEffects(float dt);
    void lastDelLinkSchedule(float dt);
    // The landing's second half, a moment after the shot stuck: its burst and the drop.
    virtual void handleLastDelLink();
    void lastDelLinkBubs();
    void delUnLinkBubs();
    void seqDelSchedule(float dt);
    void removeTargetBubble(BubbleSprite* bubble, ScoreType type, int& counter, bool unused = false);
    // removeTargetBubble for a bubble whose world position `at` is known already.
    void removeTargetBubbleAt(BubbleSprite* bubble, ScoreType type, int& counter, Vec2 at);
    // What removing a bubble gives, without the removal: its sound, score and effects at `at`.
    void scoreRemoved(const BubbleSprite* bubble, ScoreType type, int& counter, Vec2 at);
    void updateLinkNum();
    void keepLinkStatus(bool keep);
    void scheduleConTime(float dt);
    void goldEffectCallBack();  // a flying coin has reached the gold icon
    // A collectable the flight passed through.
    void processReplace(BubbleSprite* bubble);

    // --- the level map and the shooter supply ---
    // Keeps the selected small level and its row of data/mapBubble.csv (empty when missing).
    void initMapData();
    const LeveMapData& getMapData() const { return mapData_; }
    int getLevelId() const { return levelId_; }
    // What the shooter serves next, from the front; 0 = a random choice.
    std::vector<int>& getShotQueue() { return shotQueue_; }
    // Colours on screen and the level's special rates (boosters applied) for the next draw.
    void makeSpecialBubbleRate();
    const std::vector<BubbleType>& getVisibleColours() const { return visibleColours_; }
    const std::vector<BallRate>& getSpecialRates() const { return specialRates_; }
    // The next kind (shot queue, else the weighted draw) as the prepare bubble at (x, y).
    void createPrepareBubble(float x, float y);
    // Replaces the prepare bubble by one of the kind at (x, y).
    void createPrepareBubble(float x, float y, BubbleType kind);
    // A shooter bubble on the props-bar layer; bomb, steel and ice come boosted when the player
    // carries their booster, and announce themselves.
    BubbleSprite* createBubble(float x, float y, BubbleType kind);
    // The prepare bubble jumps into the shooter; a new one comes up behind it.
    void loadShootBubble();
    void loadShootBubbleCallback();
    void swapBubblePostion();
    // A prop of the kind may be loaded now: ready, no shot flying, something loaded that is not
    // already that prop (plain or boosted).
    bool canUserPropBubble(BubbleType kind) const;
    void createPropBubble(BubbleType kind);
    // Tallies props used in this level.
    bool UserPropBubble(BubbleType kind, int count);
    const std::vector<std::pair<BubbleType, int>>& getPropUseList() const { return propUseList_; }

    // --- special bubbles ---
    // Props that act at once, while the level is ready and no shot is flying.
    void deepSeaBomb();   // energy: clears the lowest five rows
    void waveBall();      // wave: pushes the whole board back up for a moment
    // Ends a freeze: the board may descend again and the ice picture goes.
    void scheduleIceTime(float dt);
    bool getSteelFading() const { return steelFading_; }
    bool getDropControl() const { return dropControl_; }
    float getBaseSpeed() const { return baseSpeed_; }
    void setIsReady(bool ready) { isReady_ = ready; }
    // The colourful shot's burst list around the landed bubble.
    std::vector<BubbleSprite*> searchMulBall(BubbleSprite* landed) const;

    // --- the level's flow ---
    // The base descent speed of a level: 0.35 up to level 15, rising to 0.55 at the last level.
    static float baseSpeedFor(int levelId, int lastLevelId);
    // Stars for a final score: above threeStarScore 3, above twoStarScore 2, else 1.
    static int starsForScore(int score, const SubChapterData& level);
    // 100 minus the rounded-up share of bubbles left, clamped to 0..100.
    static int completePercent(unsigned current, unsigned total);
    // Holds the level for `why` until the token is released (a dialog keeps it: keepHold).
    // While any hold is held no timer, update or action of the level runs: the descent, the
    // fail test, the ice's thaw, the boss's spits and skills, the bursts all wait.
    [[nodiscard]] Holds::Token holdPlay(const char* why);
    int getCompletePercent() const;
    // The level has ended; the results follow 1.5 s later.
    void end();
    void stop();
    void clear();
    void save();
    void sendMaxgateStatistics(int completePercent);
    void getStrengthItem();
    // The key is taken or the boss is beaten (bubble: the key or the boss, may be null): the
    // bubble flies off, every bubble left on the board is scored as dropped, the level is won.
    void keyDeal(BubbleSprite* bubble = nullptr);
    void popUpSuccessDailog();
    void restart();
    void restartCallBack();
    void nextCallBack();
    void homeCallBack();
    void homeCallBackHandler();
    void goStrength();
    void failPropCallBack();
    void directEnterGame();
    void deductHPCallbackHandler();
    void changeGoldLabel();
    void OnEvent(Int2Type<0>, void* data, int extra) override;
    using EventHandlerHelper<0>::OnEvent;
    // --- the boss ---
    Boss* getBoss() const;
    // At "GO" on a boss map, once: the boss takes its callbacks and starts its periodic spit.
    void startupBoss();
    // Once, when the boss has come into view: the level pauses for the entrance, then the
    // great skills start.
    void checkBossEntry();
    void bossEntryEffectCallBack();
    void bossSpitBallCallBack(BubbleType kind);
    // One spat bubble next to a random bubble of the board (not while paused).
    void bossSpitBall(BubbleType kind);
    void bossGreatSkillCallBack(const std::vector<BubbleType>& batch);
    // A batch of spat bubbles into the free cells of columns 4..8, from row 1 down.
    void bossSkill(const std::vector<BubbleType>& batch);
    void processBossDelyCallBack(float dt);
    void bossSpitBallArrived(Node* bubble);
    void bossSkillBallArrived(Node* bubble);

    // --- the key and the guided prompts ---
    // Once, when the key has come into view.
    void keyEntry();
    // Prop and new-kind prompts, every frame of the descent.
    void promptNewBall();
    // The shot prompt for the bubble just loaded.
    void promptShootBall();
    // Pauses the level under a picture dialog for the prompt; the prompt is never shown again.
    void showPromptDialog(int kind, int id, bool flag = false);
    // The next tutorial guide not yet seen.
    void guide();
    // Guide arrows over the props bar and the board.
    void addGuide(int guideId, const char* arrowFile);
    void removeGuide();
    bool isGuideShowing() const;
    // Shows or hides the guide on screen (marker, arrow, text) without taking it away.
    void showGuideNodes(bool shown);
    // A touch released at p while a guide shows: false when the touch is to be ignored.
    bool dismissGuide(Vec2 p);
    // The id of the guide on screen, 0 when none shows.
    int getGuideId() const;
    // The prompt dialog holding the level, null when none is open.
    AlertDialog* getPromptDialog() const;
    void promptCallBack();   // its button: the level goes on
    void releasePrompt();
    int getStartTime() const { return startTime_; }
    SuccessDialog* getSuccessDialog() const { return successDialog_; }
    NotEnoughStarDialog* getNotEnoughStarDialog() const { return notEnoughStarDialog_; }

protected:
    GameScene() = default;
    void initProperties();
    void initLayers();
    void start();
    // The level's flow.
    void initFlowProperties();
    void releaseFlowDialogs();
    void initDisplayView();
    void initBackgroundLayer();
    void initMarkLayer();
    void startFlow();
    void readyStep();
    void readyCallback(float dt);
    void monitoring();
    void checkDrop();
    void checkWarn();
    void falling();
    void gameOver();
    void scheduleStopTime(float dt);
    void musicAfterResult(float dt);
    // The level is over: the effect pool's kept nodes go, and the heap they took goes back.
    void letGoOfEffects();
    void randomShake(float dt);
    void randomWaterShake(float dt);
    void turnShooter(float angle);
    void shooterTurned(float dt);

    // Rules of other parts of the level, called from the shot and the landing.
    void processSteel();
    void SteelFadeOutEnd(Node* bubble);
    void processIce();
    void processBomb(Postion position);
    // A blast or clearing, in list order: the key wins and ends it, a boss is hit, stones stay
    // when spared, everything else is removed and scored with one counter.
    void destroyBubbles(const std::vector<BubbleSprite*>& list, bool spareStones);
    void processBoss(BubbleSprite* boss);
    bool processKey(BubbleSprite* key);
    void processDown(BubbleSprite* down);
    void downBallChangeSD(float dt);
    void deepSeaBombImp(float dt);
    void waveBallEffectCallBack1();
    void waveBallEffectCallBack2();
    void processRainbow(BubbleSprite* landed, BubbleType target);
    void processColourful(BubbleSprite* landed);
    void splitBall(BubbleSprite* bubble);
    void dyeBall(BubbleSprite* bubble);
    void processQuestion(BubbleSprite* bubble);
    Vec2 getGoldIconPostion() const;

    // Layers, back to front.
    GameMainShootLayer* mainLayer_ = nullptr;
    GameCenterMarkLayer* centerMarkLayer_ = nullptr;  // effects
    GameJumpLayer* jumpLayer_ = nullptr;               // the props bar; holds the shooter bubbles
    GameBackgroundLayer* backgroundLayer_ = nullptr;
    GameMarkLayer* markLayer_ = nullptr;               // the head-up display
    GameTouchLayer* touchLayer_ = nullptr;

    // Level state.
    float headMenuHeight_ = 70;
    float borderWidth_ = 0;       // extra inset of the side walls
    bool isReady_ = false;
    bool isFalling_ = false;
    bool fallingBeforeGuide_ = false;   // the descent as it was when the showing guide stopped it
    bool isStop_ = false;
    bool isEnd_ = false;
    bool isPass_ = false;
    float speed_ = 0;             // the board moves down by speed * 0.5 per frame
    bool dropControl_ = false;
    bool speedLocked_ = false;    // a burst has set the speed for a moment
    bool isIce_ = false;
    bool isBossEnter_ = false;
    bool isKeyEnter_ = false;
    bool isStartupBoss_ = false;
    float topMarkLine_ = 0;
    float beginMarkLine_ = 0;
    float failMarkLine_ = 0;

    // The shot (screen coordinates).
    Vec2 shootStart_;
    Vec2 prepareStart_;
    BubbleSprite* loadedBubble_ = nullptr;
    BubbleSprite* prepareBubble_ = nullptr;
    BubbleSprite* runningBubble_ = nullptr;
    Vec2 runningPosition_;
    Vec2 step_;                   // units per frame
    float extraSpeed_ = 0;        // 5 while a steel kind is fired
    bool isShoot_ = false;        // a shot flies or its bursts are still playing
    bool steelFading_ = false;

    // The turn after a landing.
    BubbleSprite* lastLandedBubble_ = nullptr;
    std::vector<BubbleSprite*> burstQueue_;  // display copies once the group is off the board
    std::unique_ptr<EffectPool> effects_;     // the bursts' and drops' copies, scores, particles
    int burstCounter_ = 0;
    int burstSize_ = 0;
    Vec2 burstPoint_;
    int comboCount_ = 0;
    std::int64_t lastLinkTime_ = 0;          // wall clock, seconds
    int comboWindow_ = 3;                    // seconds
    Score score_;
    bool holdScoreLabel_ = false;  // a whole drop is being scored: the display is set once after it

    // The level map and the shooter supply.
    int levelId_ = 0;                        // the small level played
    LeveMapData mapData_;
    std::vector<int> shotQueue_;             // served from the front
    std::vector<BubbleType> visibleColours_; // at the last random choice
    std::vector<BallRate> specialRates_;     // at the last random choice
    float jumpTime_ = 0.3f;                  // seconds a shooter bubble takes to move
    std::vector<std::pair<BubbleType, int>> propUseList_;

    // Special bubbles.
    float baseSpeed_ = 0.35f;                // the level's own descent speed
    int steelCounter_ = 0;                   // bubbles a steel flight has destroyed
    bool steelFirstHit_ = false;             // a key or boss may still stop the steel flight

    // The level's flow.
    SuccessDialog* successDialog_ = nullptr;          // the last one opened, retained
    NotEnoughStarDialog* notEnoughStarDialog_ = nullptr;  // the last one opened, retained
    int startTime_ = 0;                               // wall clock at the start, seconds

    // Prompts.
    AlertDialog* promptDialog_ = nullptr;             // retained: the last prompt shown
    Holds::Token bossEntrance_;                       // held while the boss's entrance plays
};
