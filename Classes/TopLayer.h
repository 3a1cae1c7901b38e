#pragma once
// The bar at the top of the home map, the level grid, the booster dialog and the lottery: five
// hearts with the countdown to the next life, and the gold held. It is also what refills lives:
// on creation it credits every whole refill period since the save data's anchor, and while it
// is on stage it checks once a second. Gold and lives changes reach it through the event bus.
#include <string>

#include "BaseLayer.h"
#include "EventHandlerHelper.h"

class Label;
class NumberLabelSprite;
class StarLabelSprite;

class TopLayer : public BaseLayer, public EventHandlerHelper<0>, public EventHandlerHelper<1> {
public:
    static constexpr int kRefillSeconds = 2100;    // one life every 35 minutes
    static constexpr float kCheckInterval = 1.0f;  // seconds
    static constexpr int kLastCountdownLife = 4;   // with more lives no countdown is shown

    static TopLayer* create();
    bool init() override;
    ~TopLayer() override;

    void addHPMenu();
    void initTimer();
    void scheduleUpdateHP(float dt);
    void UpdateHP(bool animate);

    using EventHandlerHelper<0>::OnEvent;
    using EventHandlerHelper<1>::OnEvent;
    void OnEvent(Int2Type<0>, void* data, int extra) override;   // gold changed
    void OnEvent(Int2Type<1>, void* data, int extra) override;   // lives changed

    // "mm:ss" of a number of seconds, as the countdown shows it.
    static std::string countdownText(int seconds);
    // Seconds until the next life is credited, as the countdown counts them.
    static int secondsToNextLife();

    StarLabelSprite* getHearts() const { return hearts; }
    Label* getCountdownLabel() const { return countdown; }
    NumberLabelSprite* getGoldLabel() const { return goldLabel; }

protected:
    TopLayer();
    // Moves the anchor on by the whole periods in `elapsed` and credits them; the rest.
    static int creditPeriods(int elapsed);
    static int elapsedSinceAnchor();

    StarLabelSprite* hearts = nullptr;      // children
    Label* countdown = nullptr;             // null while lives are full
    NumberLabelSprite* goldLabel = nullptr;
};
