#pragma once
// One slot of the level's props bar: the prop's picture, its owned count and its lock.
#include "BubbleType.h"

class Label;
class Sprite;

struct PropNum {
    Label* countLabel = nullptr;   // owned count, one character; the elements are children of the bar
    Sprite* lockSprite = nullptr;  // shown while the prop is locked
    Sprite* dotSprite = nullptr;   // the badge behind the count
    Sprite* propIcon = nullptr;    // the prop's picture; the sprite that wobbles
    int count = 0;                 // owned count at the last refresh
    BubbleType kind = BubbleNone;

    // The count as shown: the digit up to 9, "N" from 10 on.
    static char countText(int count) { return count >= 10 ? 'N' : char('0' + (count < 0 ? 0 : count)); }
};
