// A row of the level map table built into a board, as a level start builds it: the row is
// read, judged by the start-up check, and a row the check lets through is laid out and placed
// on the grid, then searched as shots and drops search it.
#include <algorithm>

#include "BoardGrid.h"
#include "FileCSV.h"
#include "FuzzInput.h"
#include "LeveMapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = "levelID,lines,serveBalls,levBalls\n" + fuzzText(data, size);
    FileCSV table;
    table.ParseText(text.data(), text.size());
    LeveMapData map;
    if (!table.GetRecord(1, map)) return 0;
    if (map.lines < 1 || map.lines > LeveMapData::kMaxLines || map.levBalls.empty()) return 0;  // refused at start

    BoardGrid grid;
    grid.layout(uint32_t(std::max(map.lines, 5)));
    std::vector<BoardCell> cells(grid.rows() * grid.columns());
    size_t next = 0;
    for (uint32_t row = 1; row <= grid.rows() && next < map.levBalls.size(); ++row) {
        for (uint32_t column = 1; column <= grid.columns() && next < map.levBalls.size(); ++column) {
            const int kind = map.levBalls[next++];
            if (kind == BubbleNone) continue;
            BoardCell& cell = cells[BoardGrid::getIndex(row, column)];
            cell.bubbleType = BubbleType(kind);
            cell.indexRow = row;
            cell.indexColumn = column;
            grid.place(&cell, row, column);
        }
    }
    FUZZ_CHECK(grid.countAllBalls() <= cells.size());
    for (BoardCell& cell : cells)
        if (cell.indexRow != 0) FUZZ_CHECK(!grid.findLinks(&cell).empty());
    grid.findUnlinks();
    return 0;
}
