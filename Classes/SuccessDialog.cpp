/*
 * Plays the end of a won level as a chain of timed callbacks over one panel. onCreate builds the
 * static parts and starts the score ticks; updateScoreProgressTime hands over to startEffect,
 * scheduleStar drops the stars, and endScheduleTime adds the rewards, buttons and banner and
 * starts the swaying. The score and star steps share `tick`, so it has to be back at 0 before the
 * stars begin. unregisterEventListeners stops the chain at whatever step it has reached and
 * forgets the nodes.
 */
#include "SuccessDialog.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "ChapterDataToJson.h"
#include "GameAudioEngine.h"
#include "NumberLabelSprite.h"
#include "Session.h"
#include "StaticData.h"
#include "SubChapterData.h"
#include "TweenUtil.h"
#include "Util.h"
#include "WriteData.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace {
constexpr char kPanelFile[] = "res/bg/yewllowbg.png";
constexpr char kHaloFile[] = "res/bg/hg.png";
constexpr char kBannerPlateFile[] = "res/bg/tg_bg.png";
constexpr char kRewardPlateFile[] = "res/bg/jl_bg.png";
constexpr int kButtonPriority = -9999;
constexpr float kRewardFontSize = 25;
constexpr Color3 kRewardColor{93, 58, 26};
constexpr float kRewardGap = 6;       // between an icon and its count, and between two rewards
// Home and replay stand low enough to leave the rewards row uncovered.
constexpr float kRoundButtonsY = 185;
constexpr float kRewardFadeTime = 0.3f;
// A full turn takes 360 / 15 * 0.4 = 9.6 seconds.
constexpr float kHaloTurn = 15;       // degrees every kHaloTurnTime
constexpr float kHaloTurnTime = 0.4f;
constexpr float kSwayTime = 0.5f;
constexpr float kSwayAngle = -10;

GameAudioEngine* audio() { return GameAudioEngine::sharedEngine(); }

// Dark brown on the cream reward plate (white was all but invisible there).
Label* rewardLabel(const std::string& text) {
    Label* label = Label::create(text, StaticData::sharedStaticData()->stringFromKey("frankfurter"), kRewardFontSize);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 0.5f});
    label->setColor(kRewardColor);
    return label;
}

// The opacity is zeroed first so that the node does not show at full strength before the action
// starts.
void fadeIn(Node* node) {
    node->setOpacity(0);
    node->runAction(FadeIn::create(kRewardFadeTime));
}
}  // namespace

SuccessDialog* SuccessDialog::create() { return initAndAutorelease(new SuccessDialog()); }

// Fails only when the panel image cannot be created. The other pictures are optional: their
// pointers stay null and later steps test them before use. Without a level record, score and stars
// both count as 0.
bool SuccessDialog::onCreate() {
    const float w = session->getScreenWidth();
    tick = 0;
    levelRecord = WriteData::instance()->getsmallChapterInfo(session->getSelectedSmallLevel());

    panel = Sprite::createWithFile(kPanelFile);
    // The star and ending steps use the panel without testing it, so the dialog must not come up
    // without one.
    if (!panel) return false;
    panel->setPosition({w / 2 + 5, 400});
    addChild(panel);
    const Size p = panel->contentSize();

    halo = Sprite::createWithFile(kHaloFile);
    if (halo) {
        halo->setPosition({p.width / 2, p.height + 5});
        // Stays hidden until endScheduleTime shows it and sets it turning.
        halo->setVisible(false);
        panel->addChild(halo, 0);
    }
    bannerPlate = Sprite::createWithFile(kBannerPlateFile);
    if (bannerPlate) {
        bannerPlate->setPosition({p.width / 2, p.height});
        // Order 1 puts the plate over the halo (0) and under the caption, score and stars (2).
        panel->addChild(bannerPlate, 1);
    }
    if (Sprite* caption = Sprite::createWithFrameName("bgdf.png")) {
        caption->setPosition({w / 2 - 40, 250});
        panel->addChild(caption, 2);
    }
    scoreLabel = NumberLabelSprite::create(StaticData::sharedStaticData()->stringFromKey("ct"), "lvid_%d.png", 0, 0);
    if (scoreLabel) {
        scoreLabel->setPosition({w / 2 - 40, 200});
        panel->addChild(scoreLabel, 2);
    }
    // Holds only its title for now; addPersets puts the rewards row on it at the end.
    rewardPlate = Sprite::createWithFile(kRewardPlateFile);
    if (rewardPlate) {
        rewardPlate->setPosition({w / 2 - 45, 70});
        panel->addChild(rewardPlate);
        if (Sprite* title = Sprite::createWithFrameName("passjl.png")) {
            title->setPosition({rewardPlate->contentSize().width / 2, rewardPlate->contentSize().height});
            rewardPlate->addChild(title);
        }
    }

    const int stars = levelRecord ? levelRecord->m_todayStarNum : 0;
    const bool lastLevel = session->getSelectedSmallLevel() == ChapterDataToJson::Instance()->getLastSmallID();
    static const char* const kPass[] = {"pass1.png", "pass2.png", "pass3.png"};
    static const char* const kThrough[] = {"through1.png", "through2.png", "through3.png"};
    // Clamped to 1..3 so that s - 1 is a valid index into both frame lists: 0 stars gives
    // "pass1.png", 5 would give "pass3.png". The unclamped number goes to starCount, which sets
    // how many star steps run.
    const int s = stars < 1 ? 1 : (stars > 3 ? 3 : stars);
    // The frame name points to a string literal, so it stays valid until endScheduleTime uses it.
    passFrame = lastLevel ? kThrough[s - 1] : kPass[s - 1];

    starCount = stars;
    tick = 0;
    audio()->soundProgressAddScore();
    // 100 ticks of 0.01 seconds make the count last nominally one second.
    schedule(makeCallback(this, &SuccessDialog::updateScoreProgressTime), kScoreTickInterval);
    return true;
}

// Shows tick / kScoreTicks of the score on each call. Tick 100 shows the exact final score, and
// the call after it ends the count and starts the stars.
void SuccessDialog::updateScoreProgressTime(float) {
    tick += 1;
    if (tick <= kScoreTicks) {
        // Widened to long long because the product can outgrow an int: 30000000 * 100 is past the
        // 32-bit limit. A score of 2500 shows 925 at tick 37.
        const long long score = levelRecord ? levelRecord->m_curScore : 0;
        if (scoreLabel) scoreLabel->setValue(int(score * tick / kScoreTicks));
        return;
    }
    unschedule(makeCallback(this, &SuccessDialog::updateScoreProgressTime));
    // scheduleStar numbers its stars from this counter.
    tick = 0;
    startEffect();
}

void SuccessDialog::startEffect() {
    if (starCount > 0) schedule(makeCallback(this, &SuccessDialog::scheduleStar), kStarInterval);
}

// One call drops one star. With three stars they land about 0.3, 0.6 and 0.9 seconds after
// startEffect, and the ending follows kEndDelay after the last, at about 1.2.
void SuccessDialog::scheduleStar(float) {
    audio()->soundAddStar();
    tick += 1;
    const int k = tick;
    // starPositions has three entries; a higher number plays the sound but draws nothing.
    if (k >= 1 && k <= 3) {
        const Vec2 at = starPositions[k - 1];
        if (Sprite* star = Sprite::createWithFrameName("Star_L.png")) {
            // The star starts displaced and 2.5 times too large, then snaps to its place in 0.05
            // seconds.
            star->setPosition({at.x, at.y - 20});
            star->setScale(2.5f);
            // Tilts the three stars by -15, 0 and 15 degrees.
            star->setRotation(float(k - 2) * 15.0f);
            panel->addChild(star, 2);
            star->runAction(Parallel::create({MoveTo::create(0.05f, at), ScaleTo::create(0.05f, 1.0f)}));
        }
        if (Sprite* flash = Sprite::createWithFrameName("hit.png")) {
            flash->setPosition(at);
            flash->setScale(0);
            panel->addChild(flash, 2);
            // The delay equals the star's flight time, so the flash begins on impact. Growing and
            // fading are two separate actions that run side by side.
            flash->runAction(Sequence::create({Delay::create(0.05f), ScaleTo::create(0.2f, 1.0f)}));
            flash->runAction(Sequence::create({Delay::create(0.05f), FadeOut::create(0.2f)}));
        }
    }
    if (tick >= starCount) {
        unschedule(makeCallback(this, &SuccessDialog::scheduleStar));
        scheduleOnce(makeCallback(this, &SuccessDialog::endScheduleTime), kEndDelay);
    }
}

// Runs once, after the last star. The buttons are added before the banner, so when everything
// could be created shakeNodes holds home, next, replay and banner in that order.
void SuccessDialog::endScheduleTime(float) {
    const float w = session->getScreenWidth();
    const float h = session->getScreenHeight();
    if (halo) {
        halo->setVisible(true);
        // Never ends by itself; unregisterEventListeners stops it.
        halo->runAction(Forever::create(RotateBy::create(kHaloTurnTime, kHaloTurn)));
    }
    addPersets();
    addBottomMenu();
    if (bannerPlate) {
        if (Sprite* banner = Sprite::createWithFrameName(passFrame)) {
            banner->setPosition({panel->contentSize().width / 2 + 10, 70});
            banner->setScale(0);
            bannerPlate->addChild(banner);
            banner->runAction(Sequence::create({Delay::create(0.3f), ScaleTo::create(0.2f, 1.0f)}));
            shakeNodes.push_back(banner);
        }
    }
    TweenUtil::addHpEffect(this, {w / 2, h / 2 + 10}, {}, 0.3f);
}

// Going from 0 to 2 stars pays the two-star rewards, 1 to 3 pays both sets, 2 to 3 only the
// three-star set, and 0 to 1 nothing. An unknown level or no gain in stars gives an empty result.
SuccessDialog::Rewards SuccessDialog::newRewards(int oldStars, int newStars, int level) {
    Rewards rewards;
    const SubChapterData* data = ChapterDataToJson::Instance()->getSubChapterData(level);
    if (!data || oldStars >= newStars) return rewards;
    std::map<int, int> props;
    // Reads a flat list of kind, count pairs and ignores an odd last entry: {3, 1, 5} yields only
    // kind 3 with count 1. Assigning through the map lets a later list replace the count of an
    // earlier one instead of adding to it.
    auto take = [&props](const std::vector<int>& pairs) {
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) props[pairs[i]] = pairs[i + 1];
    };
    if (newStars == 2 || (oldStars < 2 && newStars == 3)) {
        rewards.gold = data->twoStarGold;
        take(data->twoStarProps);
    }
    // Must come after the two-star block, which sets the gold that this one adds to and the prop
    // counts that this one overrides.
    if (newStars == 3) {
        rewards.gold += data->threeStarGold;
        take(data->threeStarProps);
    }
    rewards.props.assign(props.begin(), props.end());
    return rewards;
}

// Lays the rewards out on a separate row node from x = 0, then centres that row on the plate once
// its width is known. The star numbers come from the session, not from starCount, which counts the
// stars of this play.
void SuccessDialog::addPersets() {
    if (!rewardPlate) return;
    const Rewards rewards = newRewards(session->oldStarNum, session->newStarNum, session->getSelectedSmallLevel());
    Node* row = Node::create();
    int x = 0;
    auto place = [row](Node* node, float nx, float ny, float scale) {
        // With the anchor at the left middle, nx is the left edge of the node, which the width
        // sums below rely on.
        node->setAnchorPoint({0, 0.5f});
        node->setPosition({nx, ny});
        node->setScale(scale);
        row->addChild(node);
        fadeIn(node);
    };
    // Each reward is its icon, then its count, laid left to right by their drawn widths.
    auto reward = [&](Sprite* icon, float scale, const std::string& count) {
        place(icon, float(x), 0, scale);
        // For an icon 40 wide at scale 0.5 placed at x = 0, the count starts at 20 + 3 = 23. A
        // label 30 wide then moves x to 23 + 30 + 12 = 65 for the next reward.
        const float countX = float(x) + icon->contentSize().width * scale + kRewardGap / 2;
        x = int(std::ceil(countX));
        if (Label* label = rewardLabel(count)) {
            place(label, countX, 1, 1.0f);
            x = int(std::ceil(countX + label->contentSize().width + 2 * kRewardGap));
        }
    };
    // The heart is listed on every win, whatever newRewards returns.
    if (Sprite* heart = Sprite::createWithFrameName("Heart.png")) reward(heart, 1.0f, "X1");
    if (rewards.gold > 0)
        if (Sprite* gold = Sprite::createWithFrameName("gold.png")) reward(gold, 0.9f, "X" + std::to_string(rewards.gold));
    for (const auto& [kind, count] : rewards.props) {
        // The prop kind is also its picture name, so kind 7 uses "7.png"; a kind without a picture
        // is left out of the row.
        Sprite* icon = Sprite::createWithFrameName(std::to_string(kind) + ".png");
        if (icon) reward(icon, 0.5f, "X" + std::to_string(count));
    }
    // Takes off the gap after the last reward, so that only the visible width is centred: 65
    // becomes 53, and a plate 300 wide puts the row at 123.5.
    x -= int(2 * kRewardGap);
    const Size plate = rewardPlate->contentSize();
    row->setPosition({(plate.width - float(x)) / 2, plate.height / 2 - 5});
    rewardPlate->addChild(row);
}

// Builds a button, lets it glide from `from` to `to` and enters it for swaying. Returns null when
// the menu cannot be created. `iconOut` is written only when the icon picture exists, so the
// caller has to initialise its pointer.
Node* SuccessDialog::addGlidingButton(const char* frame, const char* icon, Vec2 iconAt, float scale, Vec2 from,
                                      Vec2 to, float duration, void (SuccessDialog::*handler)(Ref*), Node** iconOut) {
    Menu* menu = Util::createMenuByFrameName(frame, frame, Callback<Ref*>(this, handler), kButtonPriority);
    if (!menu) return nullptr;
    Node* button = menu;
    if (icon) {
        // The wrapper node makes the menu and its icon scale, glide and sway as one.
        button = Node::create();
        button->addChild(menu);
        if (Sprite* picture = Sprite::createWithFrameName(icon)) {
            picture->setPosition(iconAt);
            button->addChild(picture);
            if (iconOut) *iconOut = picture;
        }
    }
    button->setScale(scale);
    button->setPosition(from);
    addChild(button);
    TweenUtil::toEaseOut(button, duration, to, 0);
    shakeNodes.push_back(button);
    return button;
}

void SuccessDialog::addBottomMenu() {
    const float w = session->getScreenWidth();
    addGlidingButton("menubg.png", "menu.png", {-3, 5}, 1.0f, {-250, kRoundButtonsY}, {w / 2 - 130, kRoundButtonsY}, 0.2f,
                     &SuccessDialog::homeCallBackHandler, nullptr);
    addGlidingButton("play.png", nullptr, {}, 0.9f, {-50, 205}, {w / 2 + 120, 165}, 0.5f,
                     &SuccessDialog::nextCallBackHandler, nullptr);
    Node* replayIcon = nullptr;
    addGlidingButton("menubg.png", "replay.png", {0, 3}, 1.0f, {-150, kRoundButtonsY}, {w / 2 + 10, kRoundButtonsY},
                     0.2f,
                     &SuccessDialog::restartCallBackHandler, &replayIcon);
    WriteData* save = WriteData::instance();
    // The hint on the replay button is for players whose save has no mark for it yet; the mark is
    // set here, when the buttons first appear.
    if (!save->isPrompt(kRetryGuide)) {
        save->addPrompt(kRetryGuide, true);
        if (replayIcon) TweenUtil::showFreshGuide(replayIcon, kRetryGuide, 0, 0);
    }
    schedule(makeCallback(this, &SuccessDialog::randomWaterShake), kShakeInterval);
}

// One random number sets both the pause and the node. With r from 0 to 1, t runs from 1 to 5
// seconds: 3.7 picks index 3 of four nodes and asks for the next sway 3.7 seconds later.
void SuccessDialog::randomWaterShake(float) {
    const float r = TweenUtil::random01();
    const float t = 1 + 4 * r;
    schedule(makeCallback(this, &SuccessDialog::randomWaterShake), t);
    // Also keeps the modulo below from dividing by zero.
    if (shakeNodes.empty()) return;
    Node* node = shakeNodes[std::size_t(int(t)) % shakeNodes.size()];
    TweenUtil::toSkew(node, kSwayTime, kSwayAngle);
}

// The three button handlers differ only in the stored callback they pass on, which the owner of
// the dialog sets through the matching setter.
void SuccessDialog::homeCallBackHandler(Ref*) {
    clickAndCall(homeCallback);
}

void SuccessDialog::nextCallBackHandler(Ref*) {
    clickAndCall(nextCallback);
}

void SuccessDialog::restartCallBackHandler(Ref*) {
    clickAndCall(restartCallback);
}

// The timers go first, because their callbacks use the panel and the nodes whose pointers are
// cleared below. All four are removed, since the dialog may close during any step.
void SuccessDialog::unregisterEventListeners() {
    unschedule(makeCallback(this, &SuccessDialog::updateScoreProgressTime));
    unschedule(makeCallback(this, &SuccessDialog::scheduleStar));
    unschedule(makeCallback(this, &SuccessDialog::endScheduleTime));
    unschedule(makeCallback(this, &SuccessDialog::randomWaterShake));
    if (halo) halo->stopAllActions();
    restartCallback = {};
    nextCallback = {};
    homeCallback = {};
    panel = nullptr;
    scoreLabel = nullptr;
    halo = nullptr;
    rewardPlate = nullptr;
    bannerPlate = nullptr;
    shakeNodes.clear();
}
