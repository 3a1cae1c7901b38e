#pragma once
// The level screen's backmost layer: the background picture, the warning line the field must not
// reach, and the warning itself (the line animating, a blinking red overlay, an alarm once a
// second) while the lowest bubble is close to that line.
#include "BaseLayer.h"

class Action;
class Sprite;

class GameBackgroundLayer : public BaseLayer {
public:
    static constexpr int kWarnLineActionTag = 100;
    static constexpr float kWarnLineY = 168.0f;
    static constexpr float kAlarmInterval = 1.0f;   // seconds between two alarm sounds
    static constexpr float kBlinkTime = 0.3f;       // each of the overlay's fade out and in, seconds

    static GameBackgroundLayer* create();
    bool init() override;
    ~GameBackgroundLayer() override;

    virtual int getGold() const { return gold; }
    virtual void setGold(int value) { gold = value; }
    virtual float getWarnLineX() const { return warnLineX; }
    virtual void setWarnLineX(float x) { warnLineX = x; }
    virtual float getWarnLineY() const { return warnLineY; }
    virtual void setWarnLineY(float y) { warnLineY = y; }

    // The picture does not depend on the level.
    void setBackgroundForLevel(int level);
    void showWarnLine();
    void hideWarnLine();
    // Both are idempotent: a second start changes nothing, a stop without a warning does nothing.
    void startWarnAnimation();
    void stopWarnAnimation();
    // The alarm's tick.
    void scheduleTime(float dt);

    bool isWarnLineShown() const { return warnLineShown; }
    bool isWarning() const { return warnLineAction != nullptr; }
    Sprite* getWarnLineSprite() const { return warnLineSprite; }
    Sprite* getWarnOverlay() const { return warnOverlay; }

protected:
    GameBackgroundLayer() = default;

    int gold = 0;                       // kept, read by nobody
    float warnLineX = 0;
    float warnLineY = 0;
    bool warnLineShown = false;
    Sprite* warnLineSprite = nullptr;   // a child of this layer
    Sprite* warnOverlay = nullptr;      // a child while the warning runs
    Action* warnLineAction = nullptr;   // retained while the warning runs
    Action* warnOverlayAction = nullptr;
};
