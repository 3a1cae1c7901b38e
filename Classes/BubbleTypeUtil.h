#pragma once
// Classification of bubble kinds used by the rules. All pure and static.
#include "BubbleType.h"

class BubbleTypeUtil {
public:
    static bool isBasic(BubbleType t);        // 1..8
    static bool isSplit(BubbleType t);        // 9..16
    static bool isDye(BubbleType t);          // 17..24
    static bool isColourful(BubbleType t);    // 25
    static bool isBubV(BubbleType t);         // the rainbow kinds 26, 56
    static bool isStone(BubbleType t);        // 28
    static bool isIce(BubbleType t);          // 29, 59
    static bool isSteel(BubbleType t);        // 30, 60
    static bool isBomb(BubbleType t);         // 31, 61
    static bool isBlackStone(BubbleType t);   // 35
    static bool isKey(BubbleType t);          // 40
    static bool isReplace(BubbleType t);      // the collectables a shot flies through
    static bool isBoss(BubbleType t);         // 100 * n + 1 for n = 1..12
    static bool isStar(BubbleType t);         // every kind
    static bool isMulSpe(BubbleType t);
    static bool isMulSpeFist(BubbleType t);
    static bool isCanDyeBall(BubbleType t);
    static bool isBubVCanRemove(BubbleType t);
    static bool bubVScope(BubbleType a, BubbleType b);

    static BubbleType getMulColorSplit(BubbleType t);  // the colour a split bubble links as
    static BubbleType getDayColor(BubbleType t);       // the colour a dye bubble paints
    static BubbleType getBaseColor(BubbleType t);      // split or dye kind -> its plain colour
    static BubbleType getStrengthColor(BubbleType t);  // prop kind -> its boosted form
};
