#pragma once
// One small level: a row of data/chapterConfig.csv, bound to its nine columns by position.
#include <vector>

#include "TForEach.h"

struct SubChapterData {
    int smallID = 0;                   // id of the small level, global over all chapters
    int largeID = 0;                   // chapter (large level) it belongs to, 1-based
    std::vector<int> strengthItems;    // booster kinds offered before the level
    int twoStarScore = 0;              // a final score above this gives at least two stars
    int twoStarGold = 0;               // gold for first reaching two stars
    std::vector<int> twoStarProps;     // props for first reaching two stars: kind, count, ...
    int threeStarScore = 0;            // a final score above this gives three stars
    int threeStarGold = 0;             // gold for first reaching three stars
    std::vector<int> threeStarProps;   // props for first reaching three stars: kind, count, ...

    static constexpr auto fields() {
        return fieldList(field("smallID", &SubChapterData::smallID),
                         field("largeID", &SubChapterData::largeID),
                         field("strengthItems", &SubChapterData::strengthItems),
                         field("twoStarScore", &SubChapterData::twoStarScore),
                         field("twoStarGold", &SubChapterData::twoStarGold),
                         field("twoStarProps", &SubChapterData::twoStarProps),
                         field("threeStarScore", &SubChapterData::threeStarScore),
                         field("threeStarGold", &SubChapterData::threeStarGold),
                         field("threeStarProps", &SubChapterData::threeStarProps));
    }
};
