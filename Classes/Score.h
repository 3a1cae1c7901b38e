#pragma once
// The level's score. Every award is a base by rule and count plus the flat score booster.
#include "ScoreType.h"

class Score {
public:
    virtual ~Score() = default;

    // Start of a level: radix 100, the score booster's value as flat bonus, score 0.
    void init();
    void init(float strength);

    // Adds the award for the n-th bubble (or count n) under the rule; returns the award.
    // The third argument is accepted for callers that pass one and has no effect.
    int addScore(int n, ScoreType type, int unused = 0);

    int getScore() const { return score_; }
    float getScoreRadix() const { return scoreRadix_; }
    float getscoreStrength() const { return scoreStrength_; }

private:
    int score_ = 0;
    float scoreRadix_ = 100.0f;    // points per unit
    float scoreStrength_ = 0.0f;   // flat bonus on every award
};
