/*
 * Creates key bubbles, the longer forms passing the shortest one's result to placed, and starts
 * the repeating turn once the base init has succeeded.
 */
#include "Key.h"

#include "TweenUtil.h"

Key* Key::create(BubbleType type) { return createOfKind<Key>(type); }

Key* Key::create(BubbleType type, int x, int y) { return placed(create(type), x, y); }

Key* Key::create(BubbleType type, int x, int y, unsigned row, unsigned column) {
    return placed(create(type), x, y, row, column);
}

bool Key::init() {
    if (!BubbleSprite::init()) return false;
    TweenUtil::toRepeatRotate(this, 4.0f, kRotateTag);
    return true;
}

Key::~Key() = default;
