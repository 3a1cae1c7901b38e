/*
 * Answers rule questions about a bubble kind from its number alone and maps variant kinds to
 * related ones. The contiguous families are tested as closed ranges, and the colour mappings
 * subtract the family's fixed offset, so both depend on the numbering of the enum. The longer
 * lists are either allow-lists, which reject a newly added kind, or switches with a true default,
 * which accept it. Nothing is stored, so calls need no order.
 */
#include "BubbleTypeUtil.h"

namespace {
bool between(BubbleType t, int lo, int hi) { return t >= lo && t <= hi; }
}  // namespace

bool BubbleTypeUtil::isBasic(BubbleType t) { return between(t, 1, 8); }
bool BubbleTypeUtil::isSplit(BubbleType t) { return between(t, 9, 16); }
bool BubbleTypeUtil::isDye(BubbleType t) { return between(t, 17, 24); }
bool BubbleTypeUtil::isColourful(BubbleType t) { return t == BubbleColourful; }
bool BubbleTypeUtil::isBubV(BubbleType t) { return t == BubbleRainbow || t == BubbleRainbowStrong; }
bool BubbleTypeUtil::isStone(BubbleType t) { return t == BubbleStone; }
bool BubbleTypeUtil::isIce(BubbleType t) { return t == BubbleIce || t == BubbleIceStrong; }
bool BubbleTypeUtil::isSteel(BubbleType t) { return t == BubbleSteel || t == BubbleSteelStrong; }
bool BubbleTypeUtil::isBomb(BubbleType t) { return t == BubbleBomb || t == BubbleBombStrong; }
bool BubbleTypeUtil::isBlackStone(BubbleType t) { return t == BubbleBlackStone; }
bool BubbleTypeUtil::isKey(BubbleType t) { return t == BubbleKey; }

bool BubbleTypeUtil::isReplace(BubbleType t) {
    return t == BubbleWater || t == BubbleGold || t == BubbleStar || t == BubbleScore;
}

// The remainder drops numbers in the range that are no boss: 301 % 100 is 1 and passes, 350 leaves
// 50 and fails.
bool BubbleTypeUtil::isBoss(BubbleType t) {
    return t >= BubbleBoss1 && t <= BubbleBoss12 && t % 100 == 1;
}

bool BubbleTypeUtil::isStar(BubbleType) { return true; }

bool BubbleTypeUtil::isMulSpe(BubbleType t) {
    switch (t) {
        case BubbleWood: case BubbleStone: case BubbleQuestion: case BubbleBlackStone:
        case BubbleKey: case BubbleBomb: case BubbleBombStrong:
            return false;
        default:
            return true;
    }
}

// Stricter than isMulSpe: dyes, gold and energy are refused too, so 34 passes there and fails
// here.
bool BubbleTypeUtil::isMulSpeFist(BubbleType t) {
    if (isDye(t)) return false;
    switch (t) {
        case BubbleWood: case BubbleStone: case BubbleQuestion: case BubbleGold:
        case BubbleBlackStone: case BubbleEnergy: case BubbleKey: case BubbleBomb:
        case BubbleBombStrong:
            return false;
        default:
            return true;
    }
}

// BubbleNone, the question bubble and the boss kinds reach the default and give true.
bool BubbleTypeUtil::isCanDyeBall(BubbleType t) {
    switch (t) {
        case BubbleWood: case BubbleStone: case BubbleWater: case BubbleGold:
        case BubbleBlackStone: case BubbleEnergy: case Bubble38: case BubbleKey:
        case BubbleDown: case BubbleBomb: case BubbleBombStrong:
            return false;
        default:
            return true;
    }
}

// The range 1..25 takes in the basic, split, dye and colourful kinds in one test.
bool BubbleTypeUtil::isBubVCanRemove(BubbleType t) {
    return between(t, 1, 25) || t == BubbleWood || t == BubbleStone || t == BubbleQuestion ||
           t == BubbleBlackStone;
}

bool BubbleTypeUtil::bubVScope(BubbleType a, BubbleType b) { return a == b; }

// Dye kinds pass through unchanged, unlike in getBaseColor: 12 becomes 4, but 20 stays 20.
BubbleType BubbleTypeUtil::getMulColorSplit(BubbleType t) {
    return isSplit(t) ? BubbleType(t - 8) : t;
}

BubbleType BubbleTypeUtil::getDayColor(BubbleType t) {
    return isDye(t) ? BubbleType(t - 16) : t;
}

BubbleType BubbleTypeUtil::getBaseColor(BubbleType t) {
    if (isDye(t)) return BubbleType(t - 16);
    if (isSplit(t)) return BubbleType(t - 8);
    return t;
}

// A boosted kind maps to itself, so a repeated call changes nothing: 31 gives 61, and 61 gives 61.
BubbleType BubbleTypeUtil::getStrengthColor(BubbleType t) {
    switch (t) {
        case BubbleIce: return BubbleIceStrong;
        case BubbleSteel: return BubbleSteelStrong;
        case BubbleBomb: return BubbleBombStrong;
        case BubbleWave: return BubbleWaveStrong;
        default: return t;
    }
}
