#pragma once
// A board position: row 1 is the top row of the map, columns run 1..9. Row 0 or column 0 is no cell.
#include <cstdint>

struct Postion {
    uint32_t row = 0;
    uint32_t column = 0;

    Postion() = default;
    Postion(uint32_t r, uint32_t c) : row(r), column(c) {}

    bool isNone() const { return row == 0 || column == 0; }
    bool operator==(const Postion& o) const { return row == o.row && column == o.column; }
};
