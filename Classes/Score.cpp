#include "Score.h"

#include <algorithm>
#include <cmath>
#include <climits>

#include "StrengthData.h"
#include "engine/base/Saturating.h"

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
    // A booster value from the configuration can be anything: the award and the sum stop at the
    // ends of int instead of wrapping.
    double exact = std::trunc(double(std::clamp(base, float(INT_MIN), float(INT_MAX)))) + double(scoreStrength_);
    int award = std::isnan(exact) ? 0 : int(std::clamp(exact, double(INT_MIN), double(INT_MAX)));
    score_ = addSaturating(score_, award);
    return award;
}
