#pragma once
// Progress of one chapter in the save file: its small levels in table order.
#include <vector>

#include "TForEach.h"
#include "smallChapterInfo.h"

struct maxChapterInfo {
    std::vector<smallChapterInfo> x_smallChapterInfo;
    int x_largeID = 0;  // chapter id

    static constexpr auto fields() {
        return fieldList(field("x_smallChapterInfo", &maxChapterInfo::x_smallChapterInfo),
                         field("x_largeID", &maxChapterInfo::x_largeID));
    }

    bool operator==(const maxChapterInfo&) const = default;
};
