#include "Score.h"

#include "StrengthData.h"

void Score::init() {
    init(float(StrengthData::sharedStaticData()->getStrengthEffect(StrengthEffectScore)));
}

void Score::init(float strength) {
    scoreRadix_ = 100.0f;
    scoreStrength_ = strength;
    score_ = 0;
}

int Score::addScore(int n, ScoreType type, int) {
    float base = 0.0f;
    switch (type) {
        case ScoreLink: base = n <= 3 ? scoreRadix_ : float(n - 2) * scoreRadix_; break;
        case ScoreDrop: base = float(n) * scoreRadix_; break;
        case ScoreBonus: base = 500.0f; break;
        case ScoreCombo: base = n <= 1 ? 0.0f : float(n) * scoreRadix_; break;
        default: break;
    }
    int award = int(float(int(base)) + scoreStrength_);
    score_ += award;
    return award;
}
