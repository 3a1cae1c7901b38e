#include "Key.h"

#include "TweenUtil.h"

Key* Key::create(BubbleType type) {
    auto* key = new Key();
    if (!key->initWithType(type)) {
        delete key;
        return nullptr;
    }
    key->autorelease();
    return key;
}

Key* Key::create(BubbleType type, int x, int y) {
    Key* key = create(type);
    if (key) key->setPosition(float(x), float(y));
    return key;
}

Key* Key::create(BubbleType type, int x, int y, unsigned row, unsigned column) {
    Key* key = create(type, x, y);
    if (key) {
        key->setIndexRow(row);
        key->setIndexColumn(column);
    }
    return key;
}

bool Key::init() {
    if (!BubbleSprite::init()) return false;
    TweenUtil::toRepeatRotate(this, 4.0f, kRotateTag);
    return true;
}

Key::~Key() = default;
