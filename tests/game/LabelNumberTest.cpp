/*
 * Numbers are laid out as digit pictures over a background, and the label is tried with negative
 * values, changed frames and bad formats. The fixture registers a 120 by 40 background and ten
 * digit frames of different widths, so a digit's content width reveals which frame it uses. The
 * tests build labels through create() and inspect their children, found by decimal place or in
 * child order.
 */
#include <string>
#include <vector>

#include "KitFixture.h"
#include "NumberLabelSprite.h"
#include "engine/base/Log.h"

namespace {

// Digit d is 10 + 2d points wide, so a digit's width tells which digit it is.
float digitWidth(int d) { return 10.0f + 2.0f * d; }

class NumberLabels : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        addPicture("test/ct.png", 120, 40);
        for (int d = 0; d <= 9; ++d) addFrame("n_" + std::to_string(d) + ".png", int(digitWidth(d)), 30);
    }
};

struct LayoutCase {
    int value;
    int spacing;
    std::vector<int> digits;   // most significant first
};

TEST_F(NumberLabels, DigitsAreCentredOnTheBackgroundMostSignificantLeftmost) {
    const LayoutCase cases[] = {
        {0, 0, {0}},
        {7, 0, {7}},
        {1234, 0, {1, 2, 3, 4}},
        {1234, 9, {1, 2, 3, 4}},
        {90807, 3, {9, 0, 8, 0, 7}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " spacing " << c.spacing);
        NumberLabelSprite* label = NumberLabelSprite::create("test/ct.png", "n_%d.png", c.value, c.spacing);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getValue(), c.value);
        ASSERT_EQ(label->childCount(), c.digits.size());

        float total = 0;
        // Spacing is taken off every digit, the last included: 1234 at spacing 9 is 12 + 14 + 16 +
        // 18 - 36 = 24 wide, so x starts at (120 - 24) / 2 = 48.
        for (int d : c.digits) total += digitWidth(d) - c.spacing;
        float x = (120 - total) / 2;
        for (std::size_t i = 0; i < c.digits.size(); ++i) {
            int place = int(c.digits.size() - 1 - i);   // tag 0 = units
            Node* digit = label->childByTag(place);
            ASSERT_NE(digit, nullptr) << "place " << place;
            // A digit is centred in its reduced advance, not in its own width: the 1 of 1234 at
            // spacing 9 advances 12 - 9 = 3, so its centre is at 49.5.
            float advance = digitWidth(c.digits[i]) - c.spacing;
            EXPECT_FLOAT_EQ(digit->contentSize().width, digitWidth(c.digits[i])) << "place " << place;
            EXPECT_FLOAT_EQ(digit->position().x, x + advance / 2) << "place " << place;
            EXPECT_FLOAT_EQ(digit->position().y, 20);
            EXPECT_TRUE(digit->isVisible());
            x += advance;
        }
    }
}

TEST_F(NumberLabels, NegativeShowsNothingAndALaterValueRebuilds) {
    NumberLabelSprite* label = NumberLabelSprite::create("test/ct.png", "n_%d.png", -1, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->childCount(), 0u);
    label->setValue(56);
    EXPECT_EQ(label->childCount(), 2u);
    // A negative value removes the digits but is itself kept, as getValue() shows below.
    label->setValue(-5);
    EXPECT_EQ(label->childCount(), 0u);
    EXPECT_EQ(label->getValue(), -5);
}

TEST_F(NumberLabels, WithoutAValueNoDigitsAreShownYet) {
    // This form without a value also reports 0, yet has no digits, whereas value 0 in the layout
    // table shows one.
    NumberLabelSprite* label = NumberLabelSprite::create("test/ct.png", "n_%d.png", 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getValue(), 0);
    EXPECT_EQ(label->childCount(), 0u);
    EXPECT_FLOAT_EQ(label->contentSize().width, 120);
}

TEST_F(NumberLabels, OpacityReachesTheDigitsButNotTheNextValue) {
    NumberLabelSprite* label = NumberLabelSprite::create("test/ct.png", "n_%d.png", 42, 0);
    label->setOpacity(100);
    EXPECT_EQ(label->opacity(), 100);
    for (Node* digit : label->children()) EXPECT_EQ(digit->opacity(), 100);
    label->setValue(43);
    for (Node* digit : label->children()) EXPECT_EQ(digit->opacity(), 255);
}

// Labels keep the digit frames they looked up; a digit frame replaced or taken out of the
// frame cache must show at the next value, on a label kept and on a new one.
TEST_F(NumberLabels, DigitsFollowTheFrameCacheWhenItsFramesChange) {
    NumberLabelSprite* kept = NumberLabelSprite::create("test/ct.png", "n_%d.png", 55, 0);
    ASSERT_NE(kept, nullptr);
    // Hidden digits are skipped, so the result holds the widths on show, in child order, which the
    // expectations below take as most significant first.
    auto widths = [](NumberLabelSprite* label) {
        std::vector<float> w;
        for (Node* digit : label->children())
            if (digit->isVisible()) w.push_back(digit->contentSize().width);
        return w;
    };
    EXPECT_EQ(widths(kept), std::vector<float>({20, 20}));

    addFrame("n_5.png", 40, 30);   // replaced
    // The value is the same as before, so setValue() must pick up the new frame even when the
    // number has not changed.
    kept->setValue(55);
    EXPECT_EQ(widths(kept), std::vector<float>({40, 40}));
    EXPECT_EQ(widths(NumberLabelSprite::create("test/ct.png", "n_%d.png", 15, 0)), std::vector<float>({12, 40}));

    SpriteFrameCache::instance().removeFrame("n_5.png");   // gone: the digit is not shown
    logSetQuiet(true);
    logCaptureBegin();
    // The digit 5 has no frame now, so just the 1, 12 wide, is left showing and the lookup logs
    // one line.
    kept->setValue(51);
    const auto lines = logCaptureEnd();
    logSetQuiet(false);
    EXPECT_EQ(widths(kept), std::vector<float>({12}));
    EXPECT_EQ(lines, std::vector<std::string>({"no sprite frame n_5.png"}));

    addFrame("n_5.png", 24, 30);   // back, at another size
    kept->setValue(5);
    EXPECT_EQ(widths(kept), std::vector<float>({24}));
}

TEST_F(NumberLabels, RefusesMissingPicturesAndUnusableFormats) {
    EXPECT_EQ(NumberLabelSprite::create("test/no-such.png", "n_%d.png", 1, 0), nullptr);
    // A format without exactly one integer conversion shows no digits (and reads no stray
    // arguments) rather than naming frames from garbage.
    for (const char* format : {"n_.png", "n_%d_%d.png", "n_%s.png", "n_%", "n_%5d.png"}) {
        NumberLabelSprite* label = NumberLabelSprite::create("test/ct.png", format, 12, 0);
        ASSERT_NE(label, nullptr) << format;
        EXPECT_EQ(label->childCount(), 0u) << format;
    }
    // A literal percent sign is fine.
    addFrame("100%_3.png", 20, 20);
    // The doubled percent prints as one, so value 3 asks for the frame 100%_3.png added above.
    NumberLabelSprite* percent = NumberLabelSprite::create("test/ct.png", "100%%_%d.png", 3, 0);
    EXPECT_EQ(percent->childCount(), 1u);
}

}  // namespace
