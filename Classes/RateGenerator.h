#pragma once
// Where the shooter's random bubbles come from: the special kinds configured for a level range
// (data/gameConfig.txt, "rateConfig") and the weighted draw between them and the colours on
// screen. Keeps no state of its own.
#include <vector>

#include "BubbleType.h"
#include "GameConfig.h"

// A special kind the supply may serve and its chance (0.1 = 10 %).
struct BallRate {
    BubbleType type = BubbleNone;
    float rate = 0;
};

class RateGenerator {
public:
    // Created on first call, never destroyed.
    static RateGenerator* getDefault();

    // The records searched, in file order. Null (the default) means the session's configuration.
    void setRateConfig(const std::vector<tagRate>* records) { records_ = records; }

    // The first record whose range (both ends included) holds the small level, or null.
    const tagRate* getRateConfig(int smallId) const;
    // Appends the special rates of the level for `visibleColours` colours on screen.
    void getRate(int smallId, int visibleColours, std::vector<BallRate>& rates) const;

    // The weighted draw with a fresh uniform number from the 48-bit generator.
    BubbleType random(const std::vector<BubbleType>& colours, const std::vector<BallRate>& rates) const;
    // The draw for a given x in [0, 1): the colours share what the special kinds leave equally,
    // then each special kind takes its own rate; 8 when x lies beyond every share.
    static BubbleType random(const std::vector<BubbleType>& colours, const std::vector<BallRate>& rates, float x);

private:
    RateGenerator() = default;
    const std::vector<tagRate>& records() const;

    const std::vector<tagRate>* records_ = nullptr;
};
