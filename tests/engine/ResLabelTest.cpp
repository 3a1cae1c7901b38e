/*
 * Creates labels and checks what they report (content size, wrapped lines, chosen font) against
 * the pixels of the texture they render. Sizes are mostly compared between labels or against loose
 * ranges, so the tests lean little on exact glyph shapes. Where position or colour matters, the
 * surface is read directly, with inkColumns giving the leftmost and rightmost inked columns. The
 * last test changes the window size on the shared Director, so it resets that object before and
 * after.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"

namespace {
// Columns of the rendered text that hold any ink.
std::pair<int, int> inkColumns(Label* label) {
    // Pixels are read as four bytes with alpha last, and alpha of 128 or less is ignored so that
    // faint smoothed edges do not count. Without any ink the result is {width, -1}, first greater
    // than last.
    SDL_Surface* s = label->texture()->surface();
    int first = s->w, last = -1;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch because a surface row may be padded beyond w * 4 bytes.
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}
}  // namespace

TEST(ResLabel, SizeIsKnownBeforeDrawingAndFollowsTheText) {
    Label* one = Label::create("Score", "", 20);
    ASSERT_NE(one, nullptr);
    Size single = one->contentSize();
    EXPECT_GT(single.width, 20);
    EXPECT_GT(single.height, 15);
    EXPECT_LT(single.height, 40);
    EXPECT_EQ(one->texture()->width(), int(single.width));

    Label* two = Label::create("Score\nScore", "", 20);
    EXPECT_EQ(two->contentSize().width, single.width);
    EXPECT_NEAR(two->contentSize().height, 2 * single.height, 2) << "two lines, two line heights";

    Label* bigger = Label::create("Score", "", 40);
    // Doubling the font size need not exactly double the rounded glyph widths, hence 1.8 and not
    // 2.
    EXPECT_GT(bigger->contentSize().width, 1.8f * single.width);

    one->setOutline(Color3(0, 0, 0), 2);
    EXPECT_EQ(one->contentSize(), Size(single.width + 4, single.height + 4)) << "an outline adds its width around";

    one->setString("");
    // The 2-pixel outline is still set here, yet empty text must give width 0, not 4.
    EXPECT_EQ(one->contentSize().width, 0);
    EXPECT_EQ(one->texture(), nullptr);
    one->setString("Score Score");
    EXPECT_GT(one->contentSize().width, single.width);
}

TEST(ResLabel, WrapsAtTheBoxWidthAndAligns) {
    Label* label = Label::create("one two three four five six", "", 18, Size(120, 0), TextAlign::Left);
    // The width reported is that of the box, not of the longest wrapped line.
    EXPECT_EQ(label->contentSize().width, 120);
    ASSERT_GT(label->lines().size(), 1u);
    for (const std::string& line : label->lines()) EXPECT_FALSE(line.empty());

    struct Case {
        TextAlign align;
        // The centred range is 30 columns either side of the middle, 100; 199 is the last column
        // of the box.
        int minFirst, maxLast;  // where the ink of "Go" may lie in a 200-wide box
    } cases[] = {{TextAlign::Left, 0, 60}, {TextAlign::Center, 70, 130}, {TextAlign::Right, 140, 199}};
    for (const Case& c : cases) {
        Label* go = Label::create("Go", "", 24, Size(200, 50), c.align, VerticalAlign::Center);
        EXPECT_EQ(go->contentSize(), Size(200, 50));
        auto [first, last] = inkColumns(go);
        EXPECT_GE(first, c.minFirst) << int(c.align);
        EXPECT_LE(last, c.maxLast) << int(c.align);
    }
}

TEST(ResLabel, FontsAreFoundByNameOrFallBack) {
    EXPECT_EQ(Label::resolveFont("DejaVuSans-Bold"), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_EQ(Label::resolveFont("Marker Felt"), Label::kFallbackFont);
    EXPECT_EQ(Label::resolveFont(""), Label::kFallbackFont);
    Label* unknown = Label::create("Level 12", "No Such Face", 22);
    Label* fallback = Label::create("Level 12", Label::kFallbackFont, 22);
    Label* bold = Label::create("Level 12", "DejaVuSans-Bold", 22);
    EXPECT_EQ(unknown->contentSize(), fallback->contentSize());
    // A differing width shows that the bold face was really loaded and did not fall back as the
    // unknown one does.
    EXPECT_NE(bold->contentSize().width, fallback->contentSize().width);
}

TEST(ResLabel, InkHasTheLabelColourAndTheOutlineItsOwn) {
    Label* label = Label::create("H", "", 40);
    label->setColor(Color3(255, 200, 0));
    SDL_Surface* s = label->texture()->surface();
    // The middle of the H's left stem.
    auto [first, last] = inkColumns(label);
    // Two columns in from the first ink steps past the smoothed edge, where colour could be
    // blended.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch + (first + 2) * 4;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 200);
    EXPECT_EQ(p[2], 0);
    label->setOutline(Color3(0, 0, 255), 3);
    // Fetched again, since the outline changes the rendered picture and the earlier pointer may no
    // longer be current.
    s = label->texture()->surface();
    auto outlined = inkColumns(label);
    const Uint8* rim = static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch + outlined.first * 4;
    EXPECT_EQ(rim[2], 255) << "the outermost ink is the outline";
    EXPECT_EQ(rim[0], 0);
    (void)last;
}

TEST(ResLabel, SharpOnABiggerScreenWithTheSameSizeInPoints) {
    Director& director = Director::instance();
    director.reset();
    Size normal = Label::create("Level 12", "", 22, Size(0, 0))->contentSize();
    director.setWindowSize(Size(960, 1600));  // two pixels per point
    Label* sharp = Label::create("Level 12", "", 22);
    EXPECT_NEAR(sharp->contentSize().width, normal.width, 2);
    EXPECT_NEAR(sharp->contentSize().height, normal.height, 2);
    EXPECT_NEAR(sharp->texture()->width(), 2 * sharp->contentSize().width, 1) << "rendered at the pixel density";
    Label* boxed = Label::create("Go", "", 22, Size(200, 50));
    EXPECT_EQ(boxed->contentSize(), Size(200, 50));
    // The box stays 200 points wide while its texture has 200 * 2 = 400 pixels.
    EXPECT_EQ(boxed->texture()->width(), 400);
    director.reset();
}
