/*
 * Draws the bar from the save data and keeps the refill clock that adds lives. init builds the
 * hearts and gold figure first, from the stored values, and only then credits the time that has
 * passed and starts the periodic check. Elapsed time is measured from x_HP_second, and
 * creditPeriods moves that anchor on by whole periods, so the unused remainder counts towards the
 * next life. Later changes arrive as events 0 and 1, whose handlers read the values again from
 * WriteData.
 */
#include "TopLayer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "NumberLabelSprite.h"
#include "Session.h"
#include "StarLabelSprite.h"
#include "StaticData.h"
#include "WriteData.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kFontSize = 20;
const Color3 kCountdownColor{255, 221, 106};
const Color3 kCountdownEdge{62, 39, 35};
}  // namespace

TopLayer* TopLayer::create() { return initAndAutorelease(new TopLayer()); }

TopLayer::TopLayer() {
    // Registration precedes init, so an event may find the widgets still null; the handlers test
    // for that. The destructor must undo both registrations.
    EventHandlerHelper<0>::registerEvent(0);
    EventHandlerHelper<1>::registerEvent(1);
}

TopLayer::~TopLayer() {
    EventHandlerHelper<0>::unregisterEvent(0);
    EventHandlerHelper<1>::unregisterEvent(1);
}

bool TopLayer::init() {
    if (!BaseLayer::init()) return false;
    addHPMenu();
    initTimer();
    return true;
}

void TopLayer::addHPMenu() {
    const float h = gameState_->getScreenHeight();
    const std::string charset = StaticData::sharedStaticData()->stringFromKey("ct");
    WriteData* data = WriteData::instance();
    const Vec2 frameAt{101.5f, h - 35};
    if (Sprite* frame = Sprite::createWithFrameName("topbg.png")) {
        frame->setPosition(frameAt);
        addChild(frame);
    }
    hearts = StarLabelSprite::create(charset, WriteData::kMaxHP, "Heart.png", "Heart_kong.png", 0);
    if (hearts) {
        hearts->setPosition({frameAt.x - 13, frameAt.y - 3});
        hearts->setValue(data->x_HP, false);
        addChild(hearts);
    }
    // The money icon, gold figure and second frame are placed relative to this point. Without the
    // icon, iconWidth stays 0 and the figure moves left by that width.
    const Vec2 iconAt{frameAt.x + 127, frameAt.y};
    float iconWidth = 0;
    if (Sprite* icon = Sprite::createWithFrameName("money.png")) {
        icon->setPosition(iconAt);
        iconWidth = icon->contentSize().width;
        addChild(icon);
    }
    goldLabel = NumberLabelSprite::create(charset, "gkf_%d.png", data->x_gold, 0);
    if (goldLabel) {
        goldLabel->setPosition({iconAt.x + iconWidth + 30, iconAt.y});
        addChild(goldLabel);
    }
    if (Sprite* frame = Sprite::createWithFrameName("topbg.png")) {
        frame->setPosition({iconAt.x + 60, iconAt.y});
        addChild(frame);
    }
}

// The clock is read as a 32-bit count of seconds, like the anchor; the difference is signed, so
// a clock set back gives a negative elapsed time.
int TopLayer::elapsedSinceAnchor() {
    const auto now = static_cast<std::uint32_t>(Clock::now());
    return static_cast<std::int32_t>(now - WriteData::instance()->x_HP_second);
}

int TopLayer::creditPeriods(int elapsed) {
    // With 5000 seconds elapsed, periods is 2, the anchor moves on by 4200 and 800 is returned.
    const int periods = elapsed / kRefillSeconds;   // truncated toward zero
    WriteData* data = WriteData::instance();
    data->x_HP_second += static_cast<std::uint32_t>(periods * kRefillSeconds);
    data->updateHP(periods, true);
    return elapsed - periods * kRefillSeconds;
}

void TopLayer::initTimer() {
    creditPeriods(elapsedSinceAnchor());
    schedule(makeCallback(this, &TopLayer::scheduleUpdateHP), kCheckInterval);
}

void TopLayer::scheduleUpdateHP(float) {
    int elapsed = elapsedSinceAnchor();
    if (elapsed >= kRefillSeconds) elapsed = creditPeriods(elapsed);
    // Tested after the credit, because that may have changed the lives.
    if (WriteData::instance()->x_HP > kLastCountdownLife) {
        if (countdown) {
            countdown->removeFromParent();
            countdown = nullptr;
        }
        return;
    }
    // After the 5000-second example the remainder is 800, so 1300 seconds are left and the label
    // reads "21:40".
    const std::string text = countdownText(kRefillSeconds - elapsed);
    if (!countdown) {
        countdown = Label::create(text, StaticData::sharedStaticData()->stringFromKey("frankfurter"), kFontSize);
        if (!countdown) return;
        // A dark edge keeps the yellow figures readable on any map, the yellow sun included.
        countdown->setOutline(kCountdownEdge, 2);
        addChild(countdown);
    } else {
        countdown->setString(text);
    }
    countdown->setPosition({108.5f, contentSize().height - 66.5f});
    countdown->setColor(kCountdownColor);
}

int TopLayer::secondsToNextLife() {
    // The clamp turns a negative remainder, from a clock set back, into 0, so the result stays
    // within 1 to 2100.
    const int into = std::clamp(elapsedSinceAnchor() % kRefillSeconds, 0, kRefillSeconds - 1);
    return kRefillSeconds - into;
}

std::string TopLayer::countdownText(int seconds) {
    char text[32];
    // "%.2d" pads to two digits: 65 seconds give "01:05".
    std::snprintf(text, sizeof text, "%.2d:%.2d", seconds / 60, seconds % 60);
    return text;
}

void TopLayer::UpdateHP(bool animate) {
    if (hearts) hearts->setValue(WriteData::instance()->x_HP, animate);
}

void TopLayer::OnEvent(Int2Type<0>, void*, int) {
    if (goldLabel) goldLabel->setValue(WriteData::instance()->x_gold);
}

void TopLayer::OnEvent(Int2Type<1>, void*, int) { UpdateHP(true); }
