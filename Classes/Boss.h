#pragma once
// The boss of a boss map: a board bubble that cannot be burst. Every hit costs it one hit point
// and is answered by a batch of spat bubbles; it also spits one bubble every
// `spitBallIntervalTime` seconds and, after its entrance, its great skills one after another.
// At 0 hit points it stops and spits its money.
#include <vector>

#include "BubbleSprite.h"
#include "GameConfig.h"
#include "engine/base/Callback.h"

class Boss : public BubbleSprite {
public:
    using SpitCallback = Callback<BubbleType>;
    using SkillCallback = Callback<const std::vector<BubbleType>&>;

    // Null (and a log line) when the kind's frame is not loaded.
    static Boss* create(BubbleType type, int chapter);
    static Boss* create(BubbleType type, int chapter, int x, int y);
    static Boss* create(BubbleType type, int chapter, int x, int y, unsigned row, unsigned column);

    bool init() override;
    ~Boss() override;

    // The chapter's boss record; a chapter without one gets a record of one hit point and no
    // skills (logged), so the level can still be won.
    void initBossData();
    void initProperties();

    // Beaten: no more spits of any kind.
    void stop();
    bool isStop() const { return stopped_; }

    template <class T, class Base>
    void setSpitBallCallFunc(T* target, void (Base::*callback)(BubbleType)) {
        spitCallback_ = SpitCallback(target, callback);
    }
    template <class T, class Base>
    void setSkillCallFunc(T* target, void (Base::*callback)(const std::vector<BubbleType>&)) {
        skillCallback_ = SkillCallback(target, callback);
    }

    // Starts the periodic spit.
    void active();
    // A kind drawn from `rateBalls`; BubbleNone (and the error line) when the table has no
    // threshold above the draw.
    BubbleType randomSpitBall();
    void randomSpitBallSchedule(float dt);
    float getSpitBallIntervalTime() const { return data_->spitBallIntervalTime; }

    int getHP() const { return data_->hp; }
    int getCurrentHP() const { return currentHP_; }
    int getMoney() const { return data_->money; }
    int getChapter() const { return chapter_; }
    const BossData* getBossData() const { return data_; }

    bool isSkillEnd() const { return skillEnd_; }
    // Seconds until the next great skill; 0 (and skill end) when none is left.
    float getNextGreatSkillTime();
    const std::vector<GreatSkillData>& getRemainingGreatSkills() const { return greatSkills_; }
    void startGreatSkill();
    void greatSkillSchedule(float dt);

    // One hit: the new hit points. The skill callback gets the passive batch while the boss
    // lives, its money when this hit beats it.
    int reduceHP();
    std::vector<BubbleType> spitPassiveSkillBall();
    std::vector<BubbleType> spitMoneySkillBall();
    std::vector<BubbleType> spitGreatSkillBall();

    // The kind of `rateBalls` for a draw x in 0..99: the first entry whose rate is above x;
    // BubbleNone when there is none.
    static BubbleType pickRateBall(const std::vector<RateBall>& table, int x);
    // The kind at index int(x * (n - 1)) of the n kinds, x in [0, 1); BubbleNone for no kinds.
    static BubbleType pickBall(const std::vector<int>& balls, float x);

protected:
    Boss() = default;
    std::vector<BubbleType> randomBatch(const std::vector<int>& balls, int count) const;

    SpitCallback spitCallback_;
    SkillCallback skillCallback_;
    int currentHP_ = 0;
    bool stopped_ = false;
    int chapter_ = 0;
    const BossData* data_ = nullptr;     // the configuration's record, shared
    // This fight's great skills still to come. Each fight starts from the chapter's full list;
    // the configuration itself is never changed.
    std::vector<GreatSkillData> greatSkills_;
    bool skillEnd_ = false;
};
