/*
 * Drives a boss bubble from its chapter's record: it decides which bubbles are spat and when, and
 * hands their kinds to callbacks instead of creating them. Three sources feed these callbacks: a
 * repeating timer set up by active(), a chain of one-shot timers begun by startGreatSkill(), and
 * the hits reported through reduceHP(). Great skills are used up one by one from the boss's own
 * list, while the record stays unchanged. stop() cancels both timers but leaves reduceHP()
 * working.
 */
#include "Boss.h"

#include <cstdio>
#include <string>

#include "ChapterDataToJson.h"
#include "TweenUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/resources/AnimationCache.h"

namespace {
constexpr int kRateDrawRange = 100;   // the periodic spit draws 0..99

// Stands in for a chapter without a boss record: one hit wins, nothing is spat.
const BossData& fallbackBossData() {
    static const BossData data = [] {
        BossData d;
        d.hp = 1;
        return d;
    }();
    return data;
}
}  // namespace

Boss* Boss::create(BubbleType type, int chapter) {
    auto* boss = new Boss();
    // Set before initialisation, because initBossData looks up the record by this number.
    boss->chapter_ = chapter;
    if (!boss->initWithType(type)) {
        delete boss;
        return nullptr;
    }
    // The boss's own animation, named by its kind.
    if (Animation* animation = AnimationCache::instance().animation(std::to_string(int(type))))
        boss->runAction(Forever::create(FrameAnimation::create(animation)));
    boss->autorelease();
    return boss;
}

Boss* Boss::create(BubbleType type, int chapter, int x, int y) {
    return placed(create(type, chapter), x, y);
}

Boss* Boss::create(BubbleType type, int chapter, int x, int y, unsigned row, unsigned column) {
    return placed(create(type, chapter), x, y, row, column);
}

bool Boss::init() {
    if (!BubbleSprite::init()) return false;
    initBossData();
    initProperties();
    return true;
}

Boss::~Boss() = default;

void Boss::initBossData() {
    ChapterData* chapter = ChapterDataToJson::Instance()->getChapterData(chapter_);
    if (chapter) {
        // Points into the chapter's record without copying, so that record has to outlive the
        // boss.
        data_ = &chapter->boss;
    } else {
        logLine("Boss: no boss record for chapter %d, one hit beats it", chapter_);
        data_ = &fallbackBossData();
    }
}

void Boss::initProperties() {
    stopped_ = false;
    currentHP_ = data_->hp;
    greatSkills_ = data_->greatSkills;
    skillEnd_ = false;
}

void Boss::stop() {
    stopped_ = true;
    unschedule(makeCallback(this, &Boss::randomSpitBallSchedule));
    unschedule(makeCallback(this, &Boss::greatSkillSchedule));
}

void Boss::active() {
    const float interval = getSpitBallIntervalTime();
    if (interval <= 0) {
        // Every frame would bury the board; a record without an interval does not spit.
        logLine("Boss: chapter %d has no spit interval, no periodic spit", chapter_);
        return;
    }
    schedule(makeCallback(this, &Boss::randomSpitBallSchedule), interval);
}

// Rates are running upper bounds, not single shares, and need ascending order. With 30, 70 and
// 100, a draw of 30 skips the first entry and picks the second, which owns 30..69. A draw at or
// above the last rate gives BubbleNone.
BubbleType Boss::pickRateBall(const std::vector<RateBall>& table, int x) {
    for (const RateBall& entry : table)
        if (entry.rate > x) return BubbleType(entry.ball);
    return BubbleNone;
}

BubbleType Boss::pickBall(const std::vector<int>& balls, float x) {
    if (balls.empty()) return BubbleNone;
    const std::size_t index = std::size_t(x * float(balls.size() - 1));
    return BubbleType(balls[index < balls.size() ? index : balls.size() - 1]);
}

BubbleType Boss::randomSpitBall() {
    const int x = int(TweenUtil::random01() * float(kRateDrawRange));
    const BubbleType kind = pickRateBall(data_->rateBalls, x);
    if (kind == BubbleNone) logLine(" can't random spit ball ,please check the Array");
    return kind;
}

void Boss::randomSpitBallSchedule(float) {
    if (stopped_ || !spitCallback_) return;
    const BubbleType kind = randomSpitBall();
    if (kind != BubbleNone) spitCallback_(kind);
}

// Returns 0 when no skill is left, and the callers take 0 as a sign to schedule nothing.
float Boss::getNextGreatSkillTime() {
    if (greatSkills_.empty()) {
        skillEnd_ = true;
        return 0;
    }
    return float(greatSkills_.front().intervalTime);
}

void Boss::startGreatSkill() {
    const float t = getNextGreatSkillTime();
    if (t != 0) scheduleOnce(makeCallback(this, &Boss::greatSkillSchedule), t);
}

void Boss::greatSkillSchedule(float) {
    if (stopped_) return;
    // Taking the batch removes the front skill, so the delay read below belongs to the following
    // one. Intervals of 10 and 20 fire at 10 and then at 30 after the start.
    const std::vector<BubbleType> batch = spitGreatSkillBall();
    if (skillCallback_) skillCallback_(batch);
    const float t = getNextGreatSkillTime();
    if (t != 0) scheduleOnce(makeCallback(this, &Boss::greatSkillSchedule), t);
}

int Boss::reduceHP() {
    currentHP_ -= 1;
    // The hit that brings the count to 0 pays out the money batch; a hit the boss survives spits
    // the passive one.
    const std::vector<BubbleType> batch = currentHP_ >= 1 ? spitPassiveSkillBall() : spitMoneySkillBall();
    if (skillCallback_) skillCallback_(batch);
    return currentHP_;
}

std::vector<BubbleType> Boss::randomBatch(const std::vector<int>& balls, int count) const {
    std::vector<BubbleType> batch;
    if (balls.empty()) return batch;
    for (int i = 0; i < count; ++i) batch.push_back(pickBall(balls, TweenUtil::random01()));
    return batch;
}

std::vector<BubbleType> Boss::spitPassiveSkillBall() {
    if (data_->passiveSkills.empty()) return {};
    // The passive skill is read, not removed, so each surviving hit uses this same first entry.
    const PassiveSkillData& skill = data_->passiveSkills.front();
    return randomBatch(skill.balls, skill.spitBallMinNum);
}

std::vector<BubbleType> Boss::spitMoneySkillBall() {
    // A negative amount is held at 0, since converting it to size_t would ask for an enormous
    // vector.
    return std::vector<BubbleType>(std::size_t(data_->money > 0 ? data_->money : 0), BubbleGold);
}

std::vector<BubbleType> Boss::spitGreatSkillBall() {
    if (greatSkills_.empty()) {
        skillEnd_ = true;
        return {};
    }
    // A copy, because the erase below destroys the front element while its balls are still needed.
    const GreatSkillData skill = greatSkills_.front();
    greatSkills_.erase(greatSkills_.begin());
    return randomBatch(skill.balls, skill.spitBallNum);
}
