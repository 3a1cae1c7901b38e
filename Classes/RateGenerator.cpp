/*
 * Picks the kind of the next bubble by weighted chance. A small level's number selects the first
 * matching range record, getRate turns that record's percentages into rates, and random lays the
 * colours' and specials' shares end to end and returns the one that x falls into.
 */
#include "RateGenerator.h"

#include <algorithm>

#include "Session.h"
#include "TweenUtil.h"

RateGenerator* RateGenerator::getDefault() {
    static RateGenerator* shared = new RateGenerator();
    return shared;
}

const std::vector<tagRate>& RateGenerator::records() const {
    return records_ != nullptr ? *records_ : Session::sharedSession()->getGameConfig().rateConfig;
}

const tagRate* RateGenerator::getRateConfig(int smallId) const {
    for (const tagRate& r : records()) {
        if (r.startSmallID <= smallId && smallId <= r.endSmallID) return &r;
    }
    return nullptr;
}

void RateGenerator::getRate(int smallId, int visibleColours, std::vector<BallRate>& rates) const {
    const tagRate* config = getRateConfig(smallId);
    if (config == nullptr || config->baseRate.empty() || config->vectSepBubbleRate.empty()) return;
    // The index is bounded by the number of special kinds configured, not by their lists.
    const int kinds = static_cast<int>(config->vectSepBubbleRate.size());
    // The empty check above keeps kinds - 1 from going negative. With 2 kinds configured, 1 colour
    // reads entry 0, while 2 or more read entry 1.
    const int i = std::clamp(visibleColours - 1, 0, kinds - 1);
    for (const SepBubbleRate& sep : config->vectSepBubbleRate) {
        if (static_cast<int>(sep.vectRate.size()) > i)
            rates.push_back({static_cast<BubbleType>(sep.bubbleType), sep.vectRate[static_cast<size_t>(i)] / 100.0f});
    }
}

BubbleType RateGenerator::random(const std::vector<BubbleType>& colours, const std::vector<BallRate>& rates) const {
    return random(colours, rates, TweenUtil::random01());
}

BubbleType RateGenerator::random(const std::vector<BubbleType>& colours, const std::vector<BallRate>& rates,
                                 float x) {
    float claimed = 0;
    for (const BallRate& r : rates) claimed += r.rate;
    // With two colours and one special at 0.1, rest is 0.9: the colours end at 0.45 and 0.9, and x
    // = 0.95 draws the special. Rates totalling 1 or more leave the colours nothing.
    const float rest = 1.0f - claimed > 0 ? 1.0f - claimed : 0.0f;
    const size_t n = colours.size();
    for (size_t k = 1; k <= n; ++k) {
        if (rest * float(k) / float(n) > x) return colours[k - 1];
    }
    float threshold = rest;
    for (const BallRate& r : rates) {
        threshold += r.rate;
        if (threshold > x) return r.type;
    }
    return BubbleBasic8;
}
