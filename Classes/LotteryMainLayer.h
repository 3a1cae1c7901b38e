#pragma once
// The prize wheel of the once-a-day free draw. The prize is drawn first by weighted chance over
// the sectors (in id order); the pointer then spins three turns and more, slows down and stops
// inside that prize's sector; the prize is shown, credited, and only then is the day's draw
// recorded.
#include <map>
#include <vector>

#include "BaseLayer.h"
#include "GameConfig.h"

class ColorLayer;
class Menu;
class Ref;
class Sprite;

class LotteryMainLayer : public BaseLayer {
public:
    static constexpr int kHintTag = 103;
    static constexpr int kHintTextTag = 200;
    static constexpr int kWheelHint = 29;
    static constexpr int kHomeHint = 30;
    static constexpr int kMenuPriority = -128;
    static constexpr float kStartSpeed = 10;        // degrees per tick
    static constexpr float kFullTurns = 1080;       // degrees before the drawn sector
    static constexpr float kFadeTime = 0.5f;        // seconds

    static LotteryMainLayer* create();
    bool init() override;

    void initProperties();
    void initDisplayView();
    void refreshPrize();
    void lotteryDrawBeginCallBack(Ref* sender);
    void lotteryDraw();
    void lotteryDrawScheduleTime(float dt);
    void lotteryDrawEndCallBack();
    void showPrize(LotteryData& prize, LotteryRate& sector);
    void showPrizeCallBack(Node* moved);
    void startLotteryButAni();
    void stopLotteryButAni();
    void enterHomeCallBack(Ref* sender);

    // The sector a draw number in 0..999 lands in, and the angle where that sector starts;
    // false when the number lies beyond the sum of the weights.
    bool findSector(int drawNumber, LotteryRate& sector, float& startAngle) const;
    // The prize whose sectors include that sector id (the last such in the list), or null.
    const LotteryData* findPrize(int sectorId) const;
    // Credits a prize: props of one of the four prop kinds, or gold; other kinds give nothing.
    static void creditPrize(const LotteryData& prize, const LotteryRate& sector);

    bool isSpinning() const { return spinning; }
    float getTargetRotation() const { return targetRotation; }
    int getTickCount() const { return tickCount; }
    bool hasPrize() const { return prizeDrawn; }
    const LotteryData& getPrize() const { return prize; }
    Sprite* getPointer() const { return pointer; }
    Sprite* getWheel() const { return wheel; }
    Menu* getDrawButton() const { return drawButton; }
    Menu* getHomeButton() const { return homeButton; }
    ColorLayer* getPrizeOverlay() const { return overlay; }

protected:
    LotteryMainLayer() = default;
    void finishSpin();

    std::vector<LotteryData> prizes;
    std::map<int, LotteryRate> sectors;     // by id, ascending
    std::vector<Sprite*> prizePictures;     // on the wheel
    LotteryData prize;
    LotteryRate sector;
    bool prizeDrawn = false;
    float speed = 1;             // degrees per tick
    float deceleration = 0;      // degrees per tick, each tick
    float targetRotation = 0;    // degrees
    int tickCount = 0;
    float duration = 3.0f;       // seconds
    float tickInterval = 0.01f;  // seconds
    bool spinning = false;
    long long drawPressedAt = 0;   // the press that started the running spin, seconds since the epoch

    Sprite* wheel = nullptr;     // children
    Sprite* pointer = nullptr;
    Menu* drawButton = nullptr;
    Sprite* drawAnimation = nullptr;
    Menu* homeButton = nullptr;
    Sprite* homeLabel = nullptr;
    ColorLayer* overlay = nullptr;
};
