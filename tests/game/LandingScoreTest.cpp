/*
 * Points are awarded for links, drops, bonuses and combos, with and without a flat booster. init()
 * sets the booster, from its argument or from the shared StrengthData store, and clears the
 * running score, to which addScore() adds the award it returns.
 */
#include <gtest/gtest.h>

#include "Score.h"

// Awards by rule and count, with and without the flat score booster.
TEST(LandingScore, AwardsFollowTheRuleAndCount) {
    struct Case {
        float strength;
        ScoreType type;
        int n;
        int award;
    };
    // Links pay 100 up to a count of 3, then 100 * (n - 2), so 14 gives 1200. Drops and combos pay
    // 100 * n, but a combo of 1 pays nothing beyond the booster.
    const Case cases[] = {
        {0, ScoreLink, 1, 100}, {0, ScoreLink, 3, 100}, {0, ScoreLink, 4, 200}, {0, ScoreLink, 5, 300},
        {0, ScoreLink, 14, 1200},
        {0, ScoreDrop, 1, 100}, {0, ScoreDrop, 4, 400},
        {0, ScoreBonus, 1, 500}, {0, ScoreBonus, 9, 500},
        {0, ScoreCombo, 1, 0}, {0, ScoreCombo, 2, 200}, {0, ScoreCombo, 5, 500},
        {0, ScoreType(7), 3, 0},
        {25, ScoreLink, 2, 125}, {25, ScoreDrop, 3, 325}, {25, ScoreCombo, 1, 25}, {25, ScoreBonus, 1, 525},
        {0.5f, ScoreLink, 1, 100},  // the whole award is truncated
    };
    for (const auto& c : cases) {
        Score score;
        score.init(c.strength);
        EXPECT_EQ(score.addScore(c.n, c.type, 99), c.award) << "type " << c.type << " n " << c.n;
        EXPECT_EQ(score.getScore(), c.award);
    }
}

TEST(LandingScore, GroupsAndDropsAddUp) {
    Score score;
    score.init(0);
    int total = 0;
    // 100 + 100 + 100 + 200 + 300 = 800; the drop then adds 100 + 200 + 300 + 400 = 1000.
    for (int k = 1; k <= 5; ++k) total += score.addScore(k, ScoreLink);  // a group of 5
    EXPECT_EQ(total, 800);
    for (int k = 1; k <= 4; ++k) total += score.addScore(k, ScoreDrop);  // a drop of 4
    EXPECT_EQ(total, 1800);
    EXPECT_EQ(score.getScore(), 1800);
    score.init(0);
    EXPECT_EQ(score.getScore(), 0);
    EXPECT_FLOAT_EQ(score.getScoreRadix(), 100.0f);
}

#include "StrengthData.h"

// A level started with the score booster adds its value to every award.
TEST(LandingScore, InitTakesTheScoreBooster) {
    StrengthData* store = StrengthData::sharedStaticData();
    store->clearStrengthEffect();
    store->addStrengthEffect(StrengthEffectScore, 30);
    Score score;
    score.init();
    // The store is emptied right after init(), so the 30 below shows that the score keeps its own
    // copy.
    store->clearStrengthEffect();
    EXPECT_FLOAT_EQ(score.getscoreStrength(), 30.0f);
    EXPECT_EQ(score.addScore(1, ScoreLink), 130);
    score.init();
    EXPECT_FLOAT_EQ(score.getscoreStrength(), 0.0f);
}
