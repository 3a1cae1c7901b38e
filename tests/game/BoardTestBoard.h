#pragma once
// A board of plain cells drawn as text for the search tests: one string per row, one token per
// column, "." for an empty cell, otherwise the kind's number.
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "BoardGrid.h"

struct TestBoard {
    BoardGrid grid;
    std::deque<BoardCell> store;  // stable addresses

    explicit TestBoard(const std::vector<std::string>& rows, uint32_t mapRows = 0) {
        grid.setMetrics(480.0f, 800.0f, 49.5f, 46.0f);
        grid.layout(mapRows ? mapRows : uint32_t(std::max<size_t>(rows.size(), 5)));
        for (uint32_t r = 0; r < rows.size(); ++r) {
            std::istringstream in(rows[r]);
            std::string token;
            for (uint32_t c = 1; in >> token; ++c)
                if (token != ".") add(BubbleType(std::stoi(token)), r + 1, c);
        }
    }

    BoardCell* add(BubbleType type, uint32_t row, uint32_t column) {
        store.push_back(BoardCell{type, row, column, false, false});
        grid.place(&store.back(), row, column);
        return &store.back();
    }

    BoardCell* at(uint32_t row, uint32_t column) const { return grid.getBall(row, column); }

    bool anyMarkSet() const {
        for (const BoardCell& c : store)
            if (c.isConnect || c.isSearch) return true;
        return false;
    }
};

// Cells as (row, column) pairs, for readable expectations.
inline std::vector<Postion> positionsOf(const std::vector<BoardCell*>& cells) {
    std::vector<Postion> out;
    for (const BoardCell* c : cells) out.emplace_back(c->indexRow, c->indexColumn);
    return out;
}

inline std::ostream& operator<<(std::ostream& os, const Postion& p) {
    return os << "(" << p.row << "," << p.column << ")";
}
