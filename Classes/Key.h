#pragma once
// The key of a key map: a board bubble that turns half a turn every 4 s. Reaching it wins the
// level.
#include "BubbleSprite.h"

class Key : public BubbleSprite {
public:
    static constexpr int kRotateTag = 1;

    // Null (and a log line) when the kind's frame is not loaded.
    static Key* create(BubbleType type);
    static Key* create(BubbleType type, int x, int y);
    static Key* create(BubbleType type, int x, int y, unsigned row, unsigned column);

    bool init() override;
    ~Key() override;

protected:
    friend class BubbleSprite;  // its shared creation forms make keys
    Key() = default;
};
