// The supply's random side: which configured record applies, which entry of each special kind's
// list is taken, and the weighted draw's thresholds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "RateGenerator.h"
#include "TweenUtil.h"

namespace {
tagRate record(int id, int first, int last, std::vector<float> base, std::vector<SepBubbleRate> seps) {
    tagRate r;
    r.id = id;
    r.startSmallID = first;
    r.endSmallID = last;
    r.baseRate = std::move(base);
    r.vectSepBubbleRate = std::move(seps);
    return r;
}

// Two special kinds for levels 1-10, so the index never passes 1 whatever the colours on screen.
const std::vector<tagRate> kRecords = {
    record(1, 1, 10, {1, 0.5f}, {{25, {10, 20, 30, 40}}, {26, {5}}}),
    record(2, 5, 20, {1}, {{31, {50, 60}}}),
    record(3, 30, 40, {}, {{25, {50}}}),      // no base rates: not used
    record(4, 41, 50, {1}, {}),               // no special kinds
};


// The shared generator is given only the table's address, so it is taken back before returning and
// no later test draws from these records.
std::vector<std::pair<int, float>> ratesFor(int level, int colours) {
    RateGenerator* g = RateGenerator::getDefault();
    g->setRateConfig(&kRecords);
    std::vector<BallRate> rates;
    g->getRate(level, colours, rates);
    g->setRateConfig(nullptr);
    std::vector<std::pair<int, float>> out;
    for (const BallRate& r : rates) out.emplace_back(int(r.type), r.rate);
    return out;
}
}  // namespace

TEST(SupplyRate, TheFirstRecordWhoseRangeHoldsTheLevelApplies) {
    RateGenerator* g = RateGenerator::getDefault();
    g->setRateConfig(&kRecords);
    struct Case {
        int level;
        int id;  // 0: none
    };
    // Both ends of a range belong to it. Level 7 lies in records 1 and 2 and the earlier one wins;
    // 21 falls in the gap between 20 and 30, and 0 comes before every range.
    for (Case c : {Case{1, 1}, Case{10, 1}, Case{7, 1}, Case{11, 2}, Case{20, 2}, Case{21, 0}, Case{0, 0}}) {
        const tagRate* r = g->getRateConfig(c.level);
        EXPECT_EQ(r ? r->id : 0, c.id) << c.level;
    }
    g->setRateConfig(nullptr);
}

TEST(SupplyRate, TheIndexIsTheColoursOnScreenLessOneBoundedByTheNumberOfKinds) {
    using P = std::vector<std::pair<int, float>>;
    struct Case {
        const char* what;
        int level;
        int colours;
        P rates;
    };
    // A rate is the list entry over 100, not scaled by the base rate: two colours at level 7 give
    // index 1 and 20 / 100 = 0.2, although the second base rate is 0.5. At level 15 three colours
    // would be index 2, but the record's single kind bounds it to 0, hence 50 / 100 = 0.5.
    const Case cases[] = {
        {"one colour: index 0 of each list", 3, 1, {{25, 0.1f}, {26, 0.05f}}},
        {"no colour: clamped up to 0", 3, 0, {{25, 0.1f}, {26, 0.05f}}},
        // Four colours would be index 3, but two kinds bound it to 1; the rainbow's list is too
        // short for index 1 and adds nothing.
        {"four colours on two kinds: index 1", 3, 4, {{25, 0.2f}}},
        {"in two ranges: the first record", 7, 2, {{25, 0.2f}}},
        {"the second record alone", 15, 3, {{31, 0.5f}}},
        {"a record without base rates", 35, 1, {}},
        {"a record without special kinds", 45, 1, {}},
        {"outside every range", 100, 2, {}},
    };
    for (const auto& c : cases) {
        P got = ratesFor(c.level, c.colours);
        ASSERT_EQ(got.size(), c.rates.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.rates[i].first) << c.what;
            EXPECT_FLOAT_EQ(got[i].second, c.rates[i].second) << c.what;
        }
    }
}

// The special rates come off 1 first, the colours share the rest equally, and the special kinds
// follow with their own widths. Two colours beside a rate of 0.1 get (1 - 0.1) / 2 = 0.45 each.
// Passing x in makes every case exact.
TEST(SupplyRate, TheDrawTakesTheFirstThresholdAboveX) {
    using C = std::vector<BubbleType>;
    using R = std::vector<BallRate>;
    struct Case {
        const char* what;
        C colours;
        R rates;
        float x;
        int kind;
    };
    const C twoSix = {BubbleBasic2, BubbleBasic6};
    const R colourfulTenth = {{BubbleColourful, 0.1f}};
    // Three colours alone put the thresholds at 1/3, 2/3 and 1, so 0.34 already takes the second.
    // Rates 0.6 and 0.5 end at 0.6 and 1.1. Without colours, 0.2 and 0.1 leave 0.7, so the first
    // kind reaches 0.9 and the second 1.0.
    const Case cases[] = {
        // Thresholds 0.45, 0.9, 1.0.
        {"below the first share", twoSix, colourfulTenth, 0.0f, 2},
        {"just below 0.45", twoSix, colourfulTenth, 0.449f, 2},
        {"at 0.45: the next one", twoSix, colourfulTenth, 0.45f, 6},
        {"0.5", twoSix, colourfulTenth, 0.5f, 6},
        {"at 0.9", twoSix, colourfulTenth, 0.9f, 25},
        {"0.95", twoSix, colourfulTenth, 0.95f, 25},
        {"colours only share equally", {BubbleBasic3, BubbleBasic5, BubbleBasic7}, {}, 0.34f, 5},
        {"colours only, the last share", {BubbleBasic3, BubbleBasic5, BubbleBasic7}, {}, 0.99f, 7},
        // Rates of 1 or more leave nothing for the colours.
        {"claimed whole: no colour at 0", twoSix, {{BubbleColourful, 0.6f}, {BubbleRainbow, 0.5f}}, 0.0f, 25},
        {"claimed whole: the second kind", twoSix, {{BubbleColourful, 0.6f}, {BubbleRainbow, 0.5f}}, 0.7f, 26},
        // Without colours the first kind also takes [0, rest).
        {"no colour: the first kind from 0", {}, {{BubbleColourful, 0.2f}, {BubbleRainbow, 0.1f}}, 0.0f, 25},
        {"no colour: the first kind to 0.9", {}, {{BubbleColourful, 0.2f}, {BubbleRainbow, 0.1f}}, 0.85f, 25},
        {"no colour: the second kind after", {}, {{BubbleColourful, 0.2f}, {BubbleRainbow, 0.1f}}, 0.95f, 26},
        {"nothing to draw from", {}, {}, 0.3f, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(int(RateGenerator::random(c.colours, c.rates, c.x)), c.kind) << c.what;
}

TEST(SupplyRate, TheRandomDrawServesOnlyWhatItWasGiven) {
    const std::vector<BubbleType> colours = {BubbleBasic2, BubbleBasic6};
    const std::vector<BallRate> rates = {{BubbleColourful, 0.1f}};
    // A fixed seed repeats the same counts on every run. About 900, 900 and 200 are expected, and
    // the bounds leave room around them.
    srand48(7);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 2000; ++i) {
        BubbleType t = RateGenerator::getDefault()->random(colours, rates);
        ASSERT_TRUE(t == BubbleBasic2 || t == BubbleBasic6 || t == BubbleColourful) << int(t);
        ++seen[t == BubbleBasic2 ? 0 : t == BubbleBasic6 ? 1 : 2];
    }
    // 45 %, 45 % and 10 %, loosely.
    EXPECT_GT(seen[0], 800);
    EXPECT_GT(seen[1], 800);
    EXPECT_GT(seen[2], 120);
    EXPECT_LT(seen[2], 280);
}

namespace {
// The 48-bit generator made to give one draw over and over (multiplier 1, addend 0), and put
// back as it was afterwards.
class FixedDraw : public ::testing::Test {
protected:
    // Only a reseeding call hands out the old state, so a throwaway seed is passed. The returned
    // pointer leads into the library's own buffer, which the next seed48 overwrites, hence the
    // copy.
    void SetUp() override {
        unsigned short probe[3] = {0x330E, 0, 0};
        const unsigned short* old = seed48(probe);
        std::copy(old, old + 3, saved_);
    }
    // seed48 also puts the default multiplier and addend back, which undoes lcong48.
    void TearDown() override { seed48(saved_); }

    // The 31-bit draw is the top of the 48-bit state, so the value moves up by 17 bits; ones below
    // it bring the state as near as possible to the next value. It must lie in 0 to 2^31 - 1, as
    // higher bits would be cut off.
    static void drawAlways(long value) {
        const unsigned long long state = (static_cast<unsigned long long>(value) << 17) | 0x1FFFF;
        // Lowest word first: three of state, three of multiplier, then the addend. A draw of 2^30
        // gives the state words 0xFFFF, 0x0001, 0x8000.
        unsigned short param[7] = {static_cast<unsigned short>(state), static_cast<unsigned short>(state >> 16),
                                   static_cast<unsigned short>(state >> 32), 1, 0, 0, 0};
        lcong48(param);
    }

private:
    unsigned short saved_[3] = {};
};
}  // namespace

TEST_F(FixedDraw, EveryDrawIsBelowOneAndTheSupplyServesOnlyWhatItWasGiven) {
    struct Case {
        long draw;  // what the generator gives, 0 .. 2^31 - 1
        float least, below;
    };
    const Case cases[] = {
        {0, 0.0f, 1e-9f},
        {1L << 30, 0.5f, 0.50001f},
        {(1L << 31) - 64, 0.99999f, 1.0f},   // rounds up to 1 in float
        {(1L << 31) - 1, 0.99999f, 1.0f},
    };
    const std::vector<BubbleType> colours = {BubbleBasic2, BubbleBasic6};
    for (const auto& c : cases) {
        drawAlways(c.draw);
        const float x = TweenUtil::random01();
        EXPECT_GE(x, c.least) << c.draw;
        EXPECT_LT(x, c.below) << c.draw;
        // Two colours alone have thresholds 0.5 and 1.0, so an x of exactly 1 would find none
        // above it.
        const BubbleType served = RateGenerator::getDefault()->random(colours, {});
        EXPECT_TRUE(served == BubbleBasic2 || served == BubbleBasic6) << c.draw << ": " << int(served);
    }
}
