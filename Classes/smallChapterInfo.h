#pragma once
// Progress of one small level in the save file.
#include "TForEach.h"

struct smallChapterInfo {
    int m_chapterID = 0;     // the small level id (not a chapter id, despite the name)
    int m_maxStarNum = 0;    // best stars reached, 0 to 3
    int m_ownerlargeID = 0;  // id of the chapter the level belongs to
    int m_todayStarNum = 0;  // stars of the latest finished play
    int m_curScore = 0;      // score of the latest finished play
    int m_maxScore = 0;      // best score

    static constexpr auto fields() {
        return fieldList(field("m_chapterID", &smallChapterInfo::m_chapterID),
                         field("m_maxStarNum", &smallChapterInfo::m_maxStarNum),
                         field("m_ownerlargeID", &smallChapterInfo::m_ownerlargeID),
                         field("m_todayStarNum", &smallChapterInfo::m_todayStarNum),
                         field("m_curScore", &smallChapterInfo::m_curScore),
                         field("m_maxScore", &smallChapterInfo::m_maxScore));
    }

    bool operator==(const smallChapterInfo&) const = default;
};
