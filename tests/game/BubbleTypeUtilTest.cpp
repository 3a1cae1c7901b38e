/*
 * Runs BubbleTypeUtil's predicates and colour mappings over tables of kind numbers. Each row pairs
 * a function pointer with its inputs and expected results, and one loop per test casts the numbers
 * to BubbleType and calls the function. The functions need only the value, so there is no fixture,
 * scene or frame to prepare. A new case is one more row or number.
 */
#include <gtest/gtest.h>

#include "BubbleTypeUtil.h"

namespace {

using Predicate = bool (*)(BubbleType);

// One predicate with its expected answers. The name serves only the failure message, so it has to
// be kept in step with the pointer by hand; an empty list checks nothing on that side.
struct PredicateCase {
    const char* name;
    Predicate predicate;
    std::vector<int> trueFor;   // every kind listed must pass
    std::vector<int> falseFor;  // every kind listed must fail
};

}  // namespace

// Each predicate with the values on both sides of its ranges and the kinds it singles out.
TEST(BubbleTypeUtil, PredicatesSeparateTheKinds) {
    // Basic kinds run from 1 to 8, split from 9 to 16 and dye from 17 to 24, so each range is
    // tried at both ends and just outside them. Ice, steel and bomb also hold for the number 30
    // higher, as 29 and 59. Boss numbers are a multiple of 100 plus 1, from 101 to 1201; 1301 is
    // already out. isMulSpe and isMulSpeFist part at 34 and 36, which only the first accepts.
    const PredicateCase cases[] = {
        {"isBasic", BubbleTypeUtil::isBasic, {1, 5, 8}, {0, 9, 25}},
        {"isSplit", BubbleTypeUtil::isSplit, {9, 12, 16}, {8, 17}},
        {"isDye", BubbleTypeUtil::isDye, {17, 20, 24}, {16, 25}},
        {"isColourful", BubbleTypeUtil::isColourful, {25}, {24, 26}},
        {"isBubV", BubbleTypeUtil::isBubV, {26, 56}, {25, 27, 55, 57}},
        {"isStone", BubbleTypeUtil::isStone, {28}, {27, 35}},
        {"isIce", BubbleTypeUtil::isIce, {29, 59}, {28, 30, 60}},
        {"isSteel", BubbleTypeUtil::isSteel, {30, 60}, {29, 31, 61}},
        {"isBomb", BubbleTypeUtil::isBomb, {31, 61}, {30, 32, 60}},
        {"isBlackStone", BubbleTypeUtil::isBlackStone, {35}, {28, 34, 36}},
        {"isKey", BubbleTypeUtil::isKey, {40}, {39, 41}},
        {"isReplace", BubbleTypeUtil::isReplace, {33, 34, 39, 42}, {32, 35, 38, 40, 41, 43}},
        {"isBoss", BubbleTypeUtil::isBoss,
         {101, 201, 301, 401, 501, 601, 701, 801, 901, 1001, 1101, 1201},
         {1, 100, 102, 150, 1301, 1200}},
        {"isStar", BubbleTypeUtil::isStar, {0, 1, 39, 1201}, {}},
        {"isMulSpe", BubbleTypeUtil::isMulSpe, {1, 26, 33, 34, 36, 39, 60},
         {27, 28, 32, 35, 40, 31, 61}},
        {"isMulSpeFist", BubbleTypeUtil::isMulSpeFist, {1, 16, 25, 33, 39, 60},
         {17, 20, 24, 27, 28, 32, 34, 35, 36, 40, 31, 61}},
        {"isCanDyeBall", BubbleTypeUtil::isCanDyeBall, {1, 24, 25, 32, 39, 42},
         {27, 28, 33, 34, 35, 36, 38, 40, 41, 31, 61}},
        {"isBubVCanRemove", BubbleTypeUtil::isBubVCanRemove, {1, 16, 24, 25, 27, 28, 32, 35},
         {0, 26, 29, 33, 34, 56}},
    };
    // EXPECT lets the loop go on after a failure, so one run reports each wrong value by function
    // and number.
    for (const auto& c : cases) {
        for (int v : c.trueFor) EXPECT_TRUE(c.predicate(BubbleType(v))) << c.name << "(" << v << ")";
        for (int v : c.falseFor) EXPECT_FALSE(c.predicate(BubbleType(v))) << c.name << "(" << v << ")";
    }
    // Takes two kinds and so does not fit the Predicate signature of the table.
    EXPECT_TRUE(BubbleTypeUtil::bubVScope(BubbleBasic3, BubbleBasic3));
    EXPECT_FALSE(BubbleTypeUtil::bubVScope(BubbleBasic3, BubbleSplit3));
}

TEST(BubbleTypeUtil, ColourMappings) {
    using Mapping = BubbleType (*)(BubbleType);
    struct Case {
        const char* name;
        Mapping mapping;
        int in, out;
    };
    // Split colours lie 8 above their basic colour (12 gives 4) and dye colours 16 above (24 gives
    // 8); getBaseColor undoes either. Kinds a mapping does not cover come back unchanged, as 25
    // does. getStrengthColor adds 30, as 29 to 59, but leaves 59 alone, so applying it twice does
    // not add 30 again.
    const Case cases[] = {
        {"getMulColorSplit", BubbleTypeUtil::getMulColorSplit, 12, 4},
        {"getMulColorSplit", BubbleTypeUtil::getMulColorSplit, 9, 1},
        {"getMulColorSplit", BubbleTypeUtil::getMulColorSplit, 20, 20},  // dye is not split
        {"getMulColorSplit", BubbleTypeUtil::getMulColorSplit, 5, 5},
        {"getDayColor", BubbleTypeUtil::getDayColor, 24, 8},
        {"getDayColor", BubbleTypeUtil::getDayColor, 12, 12},
        {"getBaseColor", BubbleTypeUtil::getBaseColor, 20, 4},
        {"getBaseColor", BubbleTypeUtil::getBaseColor, 16, 8},
        {"getBaseColor", BubbleTypeUtil::getBaseColor, 5, 5},
        {"getBaseColor", BubbleTypeUtil::getBaseColor, 25, 25},
        {"getStrengthColor", BubbleTypeUtil::getStrengthColor, 29, 59},
        {"getStrengthColor", BubbleTypeUtil::getStrengthColor, 30, 60},
        {"getStrengthColor", BubbleTypeUtil::getStrengthColor, 31, 61},
        {"getStrengthColor", BubbleTypeUtil::getStrengthColor, 37, 67},
        {"getStrengthColor", BubbleTypeUtil::getStrengthColor, 59, 59},
        {"getStrengthColor", BubbleTypeUtil::getStrengthColor, 36, 36},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mapping(BubbleType(c.in)), c.out) << c.name << "(" << c.in << ")";
}
