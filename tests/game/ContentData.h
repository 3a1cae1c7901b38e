#pragma once
// The shipped content read through the game's own readers, once per test process, for the
// content tests: data/gameConfig.txt, data/chapterConfig.csv (attached to its chapters),
// data/mapBubble.csv and data/resConfig.txt, plus the sprite sheets resConfig lists.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ChapterDataToJson.h"
#include "FileCSV.h"
#include "GameConfig.h"
#include "LeveMapData.h"
#include "StaticData.h"
#include "TForEach.h"
#include "Table.h"
#include "engine/resources/SpriteFrameCache.h"

namespace content {

using MapRow = LeveMapData;

struct Content {
    GameConfig config;
    bool configRead = false;
    bool chaptersAttached = false;
    std::vector<MapRow> maps;
    bool mapsRead = false;
    std::vector<SubChapterData> levels;  // rows of chapterConfig.csv in file order
    bool levelsRead = false;

    const SubChapterData* level(int id) const {
        for (const SubChapterData& s : levels) {
            if (s.smallID == id) return &s;
        }
        return nullptr;
    }
};

inline const Content& shipped() {
    static Content* c = [] {
        auto* out = new Content;
        out->configRead = out->config.readFile("data/gameConfig.txt");
        ChapterDataToJson attach(out->config.chapterData, "data/chapterConfig.csv");
        out->chaptersAttached = attach.readFile();
        out->levelsRead = FileCSV::ReadCsvFile("data/chapterConfig.csv", out->levels, 1);
        out->mapsRead = FileCSV::ReadCsvFile("data/mapBubble.csv", out->maps, 1);
        return out;
    }();
    return *c;
}

// Every sheet that resConfig lists, loaded into the frame cache (a sheet already there is not
// read again; the cache starts every test empty).
inline SpriteFrameCache& frames() {
    Table::tagTable* sheets = StaticData::sharedStaticData()->arrayFromKey("plist");
    for (int i = 0; i < int(sheets->GetMemberCount()); ++i) {
        SpriteFrameCache::instance().addSheet((*sheets)[i]["plist"].getString());
    }
    return SpriteFrameCache::instance();
}

inline std::string frameName(int kind) { return std::to_string(kind) + ".png"; }

inline bool isBossKind(int k) { return k >= 101 && k <= 1201 && k % 100 == 1; }

// Kinds a level map may hold: plain, split and dye colours, the fixed board specials, the key
// and the bosses. Shot-only kinds (rainbow, props and their boosted forms) never sit on a map.
inline bool isBoardKind(int k) {
    static const std::set<int> board = {25, 27, 28, 32, 33, 34, 35, 39, 40, 41, 42};
    return (k >= 1 && k <= 24) || board.count(k) || isBossKind(k);
}

inline int baseColour(int k) {
    if (k >= 9 && k <= 16) return k - 8;
    if (k >= 17 && k <= 24) return k - 16;
    return k;
}

}  // namespace content
