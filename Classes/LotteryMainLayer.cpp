/*
 * Runs the prize wheel: a press draws a number, the weights turn it into a sector, the pointer
 * turns there tick by tick, and the prize is shown and then credited. lotteryDraw settles the
 * outcome in `sector`, `prize` and `targetRotation` before anything moves; the later steps play it
 * out. Control passes from lotteryDraw to lotteryDrawScheduleTime, lotteryDrawEndCallBack,
 * showPrize and finally showPrizeCallBack. `spinning` and the disabled buttons hold until
 * finishSpin, so a second draw cannot overwrite those fields midway.
 */
#include "LotteryMainLayer.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>

#include "BubbleType.h"
#include "GameAudioEngine.h"
#include "GameScene.h"
#include "HomeScene.h"
#include "Notice.h"
#include "Session.h"
#include "TweenUtil.h"
#include "Util.h"
#include "WriteData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/resources/AnimationCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Menu.h"

namespace {
// Scales a draw to the range from 0 up to but not including 1.
constexpr double kRandScale = 1.0 / 2147483648.0;   // lrand48 gives 0 .. 2^31 - 1
constexpr int kGlowTag = 1;
// Equal to kGlowTag without a clash, because the glow is a child of the prize picture and the
// amount a child of the overlay.
constexpr int kAmountTag = 1;
constexpr int kGotTag = 2;

std::string framePng(const std::string& icon) { return icon + ".png"; }
}  // namespace

LotteryMainLayer* LotteryMainLayer::create() { return initAndAutorelease(new LotteryMainLayer()); }

bool LotteryMainLayer::init() {
    if (!BaseLayer::init()) return false;
    initProperties();
    initDisplayView();
    return true;
}

void LotteryMainLayer::initProperties() {
    speed = 1.0f;
    tickInterval = 0.01f;
    // Together with tickInterval this plans a spin of 3.0 / 0.01 = 300 ticks.
    duration = 3.0f;
    tickCount = 0;
    spinning = false;
    srand48(long(Clock::now()));
}

void LotteryMainLayer::initDisplayView() {
    const float w = gameState_->getScreenWidth(), h = gameState_->getScreenHeight();
    wheel = Sprite::createWithFile("res/bg/lottery_bg.png");
    if (!wheel) {
        // An empty sprite takes the picture's place, so the code below can add its children
        // without testing for null.
        wheel = Sprite::create();
        logLine("lottery: no wheel picture");
    }
    wheel->setPosition({w / 2, h / 2 + 30});
    addChild(wheel);
    // Needs the wheel in place, because the prize pictures become its children.
    refreshPrize();
    const Size s = wheel->contentSize();

    homeButton = Util::createMenuByFrameName("startBtnBg.png", "startBtnBg.png",
                                             makeCallback(this, &LotteryMainLayer::enterHomeCallBack), kMenuPriority);
    if (homeButton) {
        homeButton->setPosition({s.width / 2, -60});
        wheel->addChild(homeButton);
    }
    homeLabel = Sprite::createWithFrameName("start_game.png");
    if (homeLabel) {
        homeLabel->setPosition({s.width / 2, -60});
        wheel->addChild(homeLabel);
    }
    pointer = Sprite::createWithFile("res/bg/jt.png");
    if (!pointer) pointer = Sprite::create();
    pointer->setPosition({s.width / 2, s.height / 2 - 35});
    wheel->addChild(pointer);
    drawButton = Util::createMenuByFrameName("Cj.png", "Cj1.png", makeCallback(this, &LotteryMainLayer::lotteryDrawBeginCallBack),
                                             kMenuPriority);
    if (drawButton) {
        drawButton->setPosition({s.width / 2, s.height / 2 - 40});
        wheel->addChild(drawButton);
    }
    // Lies exactly over the draw button and stays hidden until a spin starts.
    drawAnimation = Sprite::createWithFrameName("Cj.png");
    if (drawAnimation) {
        drawAnimation->setPosition({s.width / 2, s.height / 2 - 40});
        drawAnimation->setVisible(false);
        wheel->addChild(drawAnimation);
    }
    // The hint comes back each time the layer is built until the first press of the draw button
    // records it.
    if (!WriteData::instance()->isPrompt(kWheelHint)) TweenUtil::showFreshGuide(wheel, kWheelHint, 0, 0);
}

void LotteryMainLayer::refreshPrize() {
    prizes = gameState_->getGameConfig().prizes.defaultPrizes;
    sectors.clear();
    // Pictures of an earlier call are taken off the wheel first, so a repeated refresh does not
    // stack them.
    for (Sprite* picture : prizePictures) picture->removeFromParent();
    prizePictures.clear();
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const LotteryData& entry = prizes[i];
        if (wheel) {
            // A missing picture is merely skipped; the prize's sectors are still entered below and
            // can be drawn.
            if (Sprite* picture = Sprite::createWithFrameName(framePng(entry.icon))) {
                picture->setPosition({float(entry.x), float(entry.y)});
                wheel->addChild(picture, 0, int(i));
                prizePictures.push_back(picture);
            }
        }
        // A repeated sector id keeps the last rate, and findPrize also settles on the last owner,
        // so the two agree.
        for (const LotteryRate& rate : entry.rates) sectors[rate.id] = rate;
    }
}

void LotteryMainLayer::lotteryDrawBeginCallBack(Ref*) {
    // Runs before the checks below, so the press counts as having seen the hint even when no spin
    // follows.
    if (wheel && wheel->childByTag(kHintTag)) {
        wheel->removeChildByTag(kHintTag);
        wheel->removeChildByTag(kHintTextTag);
        WriteData::instance()->addPrompt(kWheelHint, true);
    }
    if (spinning) return;
    GameAudioEngine::sharedEngine()->soundMenu1();
    if (WriteData::instance()->isTodayLotteryDraw()) Notice::show(Notice::spinTaken());
    else lotteryDraw();
}

// Walks the sectors, adding up weights and angles side by side. With weights 100, 200, 700 and
// angles 30, 60, 270, draw 250 passes the first sum of 100 and falls below the second of 300,
// giving the second sector with start angle 30.
bool LotteryMainLayer::findSector(int drawNumber, LotteryRate& found, float& startAngle) const {
    int sum = 0;
    float start = 0;
    for (const auto& [id, rate] : sectors) {
        sum += rate.rate;
        if (drawNumber < sum) {
            found = rate;
            startAngle = start;
            return true;
        }
        start += float(rate.angle);
    }
    // Reached when the weights add up to no more than the draw; both outputs are then unchanged.
    return false;
}

// The search runs to the end, so the last match wins. The result points into `prizes` and is valid
// only until refreshPrize replaces that list.
const LotteryData* LotteryMainLayer::findPrize(int sectorId) const {
    const LotteryData* owner = nullptr;
    for (const LotteryData& entry : prizes)
        for (const LotteryRate& rate : entry.rates)
            if (rate.id == sectorId) owner = &entry;
    return owner;
}

void LotteryMainLayer::lotteryDraw() {
    // Gives 0 to 999, so weights count in thousandths: a rate of 50 is met by about 5 draws in
    // 100.
    const int drawNumber = int(std::floor(double(lrand48()) * kRandScale * 1000));
    float start = 0;
    if (!findSector(drawNumber, sector, start)) {
        // The weights leave this number uncovered: no prize, and the day's draw stays free.
        logLine("lottery: draw %d lies beyond the weights", drawNumber);
        return;
    }
    const LotteryData* owner = findPrize(sector.id);
    // A sector without an owner still spins; the flag tells the end of the spin to skip the prize
    // display.
    prizeDrawn = owner != nullptr;
    if (owner) prize = *owner;
    spinning = true;
    drawPressedAt = Clock::now();
    // Until the prize is credited and the day's draw recorded, the wheel cannot be left: a
    // Play pressed meanwhile would drop the prize and leave the day's draw free to spin again.
    if (drawButton) drawButton->setEnabled(false);
    if (homeButton) homeButton->setEnabled(false);
    startLotteryButAni();
    tickCount = 0;
    const float u = float(double(lrand48()) * kRandScale);
    // The random share places the stop inside the sector: start 30, angle 60 and a share of 0.5
    // give kFullTurns + 60.
    targetRotation = u * float(sector.angle) + start + kFullTurns;
    speed = kStartSpeed;
    const float ticks = duration / tickInterval;
    // Solves distance = speed * ticks - deceleration * ticks^2 / 2 for the deceleration. As an
    // example, a start speed of 10, 300 ticks and a target of 1500 give 2 * (3000 - 1500) / 90000,
    // about 0.033 per tick, which brings the speed to about 0 at the last tick.
    deceleration = 2 * (kStartSpeed * ticks - targetRotation) / (ticks * ticks);
    schedule(makeCallback(this, &LotteryMainLayer::lotteryDrawScheduleTime), tickInterval);
}

void LotteryMainLayer::lotteryDrawScheduleTime(float) {
    ++tickCount;
    speed -= deceleration;
    // Summing tick by tick covers slightly less than the formula, so some distance can remain when
    // the speed runs out. Resetting it to one small step lets the pointer creep on until it
    // arrives.
    if (speed < 0) speed = deceleration;   // never stops short of the target
    const float r = (pointer ? pointer->rotation() : 0) + speed;
    if (r >= targetRotation) {
        // Set to the exact target, since the last step may overshoot it into the next sector.
        if (pointer) pointer->setRotation(targetRotation);
        // Stopped before the end is handled, so no further tick can start it a second time.
        unschedule(makeCallback(this, &LotteryMainLayer::lotteryDrawScheduleTime));
        lotteryDrawEndCallBack();
        return;
    }
    if (pointer) pointer->setRotation(r);
}

void LotteryMainLayer::startLotteryButAni() {
    if (!drawAnimation) return;
    drawAnimation->setVisible(true);
    // Without the animation the still picture is shown for the length of the spin.
    if (Animation* animation = AnimationCache::instance().animation("lottery"))
        drawAnimation->runAction(Forever::create(FrameAnimation::create(animation)));
}

void LotteryMainLayer::stopLotteryButAni() {
    if (!drawAnimation) return;
    // The animation repeats forever and has to be stopped explicitly.
    drawAnimation->stopAllActions();
    drawAnimation->setVisible(false);
}

void LotteryMainLayer::lotteryDrawEndCallBack() {
    stopLotteryButAni();
    if (!prizeDrawn) {
        // A sector without a prize: the spin ends with nothing shown or credited.
        finishSpin();
        WriteData::instance()->setLotteryDrawTime(drawPressedAt, true);
        return;
    }
    // On this path the draw day is recorded later, by showPrizeCallBack, after the prize has been
    // credited.
    showPrize(prize, sector);
}

void LotteryMainLayer::showPrize(LotteryData& shown, LotteryRate& rate) {
    const float w = gameState_->getScreenWidth(), h = gameState_->getScreenHeight();
    overlay = ColorLayer::create({0, 0, 0, 127}, w, h);
    addChild(overlay, 500);
    Sprite* picture = Sprite::createWithFrameName(framePng(shown.icon));
    // An empty sprite keeps the sequence going: the move below must run for its callback to credit
    // the prize and unlock the buttons.
    if (!picture) picture = Sprite::create();
    // Converts the prize's place on the wheel through world coordinates into the overlay's, so the
    // picture starts over its twin on the wheel.
    const Vec2 from = wheel ? overlay->convertToNodeSpace(wheel->convertToWorldSpace({float(shown.x), float(shown.y)}))
                            : Vec2{w / 2, h / 2};
    picture->setPosition(from);
    overlay->addChild(picture, 400);
    Sprite* glow = Sprite::createWithFile("res/bg/l_sunnly.png");
    if (glow) {
        glow->setScale(0.1f);
        const Size p = picture->contentSize();
        glow->setPosition({p.width / 2, p.height / 2});
        // As a child of the picture at order -1, the glow is drawn behind it and travels with it.
        picture->addChild(glow, -1, kGlowTag);
        if (Sprite* cloud = Sprite::createWithFrameName("l_cloudy.png")) {
            const Size g = glow->contentSize();
            cloud->setPosition({g.width / 2, g.height / 2});
            glow->addChild(cloud);
        }
        TweenUtil::toRepeatRotate(glow, 3, 1);
        TweenUtil::toScale(glow, 1, 1);
    }
    char amountName[64];
    // The amount is a ready-made picture chosen by number: a rate.num of 5 asks for lx5.png. If it
    // is missing, only the display suffers, not the credit.
    std::snprintf(amountName, sizeof amountName, "lx%d.png", rate.num);
    if (Sprite* amount = Sprite::createWithFrameName(amountName)) {
        amount->setPosition({w / 2, -40});
        overlay->addChild(amount, 10, kAmountTag);
        TweenUtil::toEaseOut(amount, 1, {w / 2, 250}, 0.5f);
    }
    if (Sprite* got = Sprite::createWithFrameName("huode.png")) {
        got->setPosition({w / 2, -40});
        overlay->addChild(got, 10, kGotTag);
        TweenUtil::toEaseOut(got, 0.8f, {w / 2, 200}, 0.5f);
    }
    // Without a draw button to fly to, the target stays close to the starting point and the move
    // still runs.
    Vec2 to = from;
    if (drawButton && drawButton->parent())
        to = overlay->convertToNodeSpace(drawButton->parent()->convertToWorldSpace(drawButton->position()));
    TweenUtil::toMove(picture, 1.0f, to + Vec2{4, -2}, 2.5f, makeCallback(this, &LotteryMainLayer::showPrizeCallBack));
}

void LotteryMainLayer::finishSpin() {
    spinning = false;
    if (homeButton) homeButton->setEnabled(true);
    if (drawButton) drawButton->setEnabled(true);
    // The child test prevents a second hint when several spins end before the first one is gone.
    if (homeLabel && !WriteData::instance()->isPrompt(kHomeHint) && !homeLabel->childByTag(kHintTag))
        TweenUtil::showFreshGuide(homeLabel, kHomeHint, 0, 0);
    // The target is an absolute rotation, so the next spin has to start from 0 again.
    if (pointer) pointer->setRotation(0);
}

void LotteryMainLayer::showPrizeCallBack(Node* moved) {
    if (moved)
        if (Node* glow = moved->childByTag(kGlowTag)) glow->stopAllActions();
    if (overlay) {
        // Removes the prize picture along with the overlay, so `moved` must not be used from here
        // on.
        overlay->removeFromParent();
        overlay = nullptr;
    }
    finishSpin();
    creditPrize(prize, sector);
    WriteData::instance()->setLotteryDrawTime(drawPressedAt, true);  // the day of the press
}

// Props are added under their bubble type, while gold goes to the gold balance; rate.num is the
// quantity in both cases.
void LotteryMainLayer::creditPrize(const LotteryData& won, const LotteryRate& rate) {
    WriteData* data = WriteData::instance();
    switch (won.bubbleType) {
        case BubbleSteel:
        case BubbleBomb:
        case BubbleEnergy:
        case BubbleWave:
            data->addPropNum(won.bubbleType, rate.num, true);
            break;
        case BubbleGold:
            data->increaseGlod(rate.num, true);
            break;
        // Other bubble types have been shown as a prize but add nothing to the save data.
        default:
            break;
    }
}

void LotteryMainLayer::enterHomeCallBack(Ref*) {
    GameAudioEngine::sharedEngine()->soundMenu1();
    Director& director = Director::instance();
    // The home map lies beneath on the scene stack in this case, so popping returns to it without
    // building a new one.
    if (gameState_->isEnterHome()) {
        director.popScene();
        return;
    }
    WriteData* data = WriteData::instance();
    // The first launch skips the home map and opens level 1 of large level 1, at the cost of one
    // HP. The selection is set before the game scene is created, so that the scene can already
    // find it.
    if (data->isFirstLaunch()) {
        gameState_->setSelectedLargeLevel(1);
        gameState_->setSelectedSmallLevel(1);
        data->updateHP(-1, false);
        // Cleared here, so a later press of this button goes on to the home map.
        data->setFirstLaunch(false);
        if (GameScene* level = GameScene::create()) director.pushScene(level);
        return;
    }
    if (HomeScene* home = HomeScene::create()) director.replaceScene(CrossFadeTransition::create(kFadeTime, home));
}
