#pragma once
// What the board's searches need to know of one bubble: its kind, its cell and the scratch marks of
// the link and drop searches. BubbleSprite carries it; the searches themselves know no sprites.
#include <cstdint>

#include "BubbleType.h"

struct BoardCell {
    BubbleType bubbleType = BubbleNone;  // fixed while on the board: the grid keeps a copy
    uint32_t indexRow = 0;     // 1 = top row; 0 while not on the board
    uint32_t indexColumn = 0;  // 1..9; 0 while not on the board
    bool isConnect = false;    // drop search: hangs from the top row
    bool isSearch = false;     // link and drop searches: already visited
};
