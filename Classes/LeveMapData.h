#pragma once
// One level's map: a row of data/mapBubble.csv, bound to its four columns by position.
#include <string>
#include <vector>

#include "TForEach.h"

struct LeveMapData {
    int levelID = 0;                 // the small level's id; informative only (rows go by position)
    int lines = 0;                   // board rows, at least 5
    std::vector<int> serveBalls;     // the shot list, served from the front; 0 = a random choice
    std::vector<int> levBalls;       // the board, row by row from the top, 9 per row; 0 = empty

    static constexpr auto fields() {
        return fieldList(field("levelID", &LeveMapData::levelID), field("lines", &LeveMapData::lines),
                         field("serveBalls", &LeveMapData::serveBalls), field("levBalls", &LeveMapData::levBalls));
    }

    // The map of a small level: the record at position levelId - 1 of the table at `path` (row 0
    // is the header). When the table cannot be read or is too short, a line is logged, `out` is
    // left empty and the result is false.
    static bool readLevel(const char* path, int levelId, LeveMapData& out);

    // More board rows than any screen could scroll through; a larger `lines` is a damaged row.
    static constexpr int kMaxLines = 100;

    // Whether the table at `path` can be played: at least one map, every row complete, `lines`
    // from 1 to kMaxLines and a board with at least one value. Otherwise `error` names the file
    // and the line of the first fault.
    static bool checkTable(const char* path, std::string& error);
};
