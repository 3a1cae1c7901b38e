#pragma once
// The level-complete window: the score counts up, the stars of this play drop in one by one,
// then a halo turns, the rewards for newly reached stars are listed, the banner pops and the
// buttons (home, next, replay) glide in; afterwards one of them sways now and then.
#include <vector>

#include "Dialog.h"
#include "engine/base/Geometry.h"

class Layer;
class NumberLabelSprite;
class Sprite;
struct smallChapterInfo;

class SuccessDialog : public Dialog {
public:
    static constexpr float kScoreTickInterval = 0.01f;   // seconds
    static constexpr int kScoreTicks = 100;
    static constexpr float kStarInterval = 0.3f;          // seconds between two stars
    static constexpr float kEndDelay = 0.3f;              // last star -> ending, seconds
    static constexpr float kShakeInterval = 5.0f;         // the first sway, seconds
    static constexpr int kRetryGuide = 31;

    static SuccessDialog* create();

    bool onCreate() override;
    void unregisterEventListeners() override;

    virtual void homeCallBackHandler(Ref* sender);
    virtual void nextCallBackHandler(Ref* sender);
    virtual void restartCallBackHandler(Ref* sender);

    void setRestartCallFunc(Callback<> callback) { restartCallback = callback; }
    void setNextCallFunc(Callback<> callback) { nextCallback = callback; }
    void setHomeCallFunc(Callback<> callback) { homeCallback = callback; }
    template <class T, class Base>
    void setRestartCallFunc(T* target, void (Base::*selector)()) { setRestartCallFunc(Callback<>(target, selector)); }
    template <class T, class Base>
    void setNextCallFunc(T* target, void (Base::*selector)()) { setNextCallFunc(Callback<>(target, selector)); }
    template <class T, class Base>
    void setHomeCallFunc(T* target, void (Base::*selector)()) { setHomeCallFunc(Callback<>(target, selector)); }

    void updateScoreProgressTime(float dt);
    void startEffect();
    void scheduleStar(float dt);
    void endScheduleTime(float dt);
    void addPersets();
    void addBottomMenu();
    void randomWaterShake(float dt);

    // The rewards newly reached going from `oldStars` to `newStars` best stars, in ascending kind
    // order (a kind in both lists takes the three-star count).
    struct Rewards {
        int gold = 0;
        std::vector<std::pair<int, int>> props;   // kind, count
    };
    static Rewards newRewards(int oldStars, int newStars, int level);

    int getTick() const { return tick; }
    int getStarCount() const { return starCount; }
    const char* getPassFrame() const { return passFrame; }
    Sprite* getPanel() const { return panel; }
    Sprite* getHalo() const { return halo; }
    NumberLabelSprite* getScoreLabel() const { return scoreLabel; }
    Sprite* getRewardPlate() const { return rewardPlate; }
    const std::vector<Node*>& getShakeNodes() const { return shakeNodes; }

protected:
    SuccessDialog() = default;
    Node* addGlidingButton(const char* frame, const char* icon, Vec2 iconAt, float scale, Vec2 from, Vec2 to,
                           float duration, void (SuccessDialog::*handler)(Ref*), Node** iconOut);

    int tick = 0;
    int starCount = 0;
    Vec2 starPositions[3] = {{70, 402}, {200, 430}, {330, 401}};
    smallChapterInfo* levelRecord = nullptr;   // owned by the save data
    const char* passFrame = "pass1.png";
    Sprite* panel = nullptr;                   // the other elements are its children
    NumberLabelSprite* scoreLabel = nullptr;
    Sprite* halo = nullptr;
    Sprite* rewardPlate = nullptr;
    Sprite* bannerPlate = nullptr;
    Callback<> restartCallback;
    Callback<> nextCallback;
    Callback<> homeCallback;
    std::vector<Node*> shakeNodes;             // children; take turns to sway
};
