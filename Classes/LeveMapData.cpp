#include "LeveMapData.h"

#include "FileCSV.h"
#include "engine/base/Log.h"

namespace {
// The messages are kept in the GBK bytes the game has always logged them in.
// "cannot open data/mapBubble.csv"
constexpr char kTableUnreadable[] =
    "\xB2\xBB\xC4\xDC\xD5\xD2\xBF\xAA data/mapBubble.csv\xCE\xC4\xBC\xFE!";
// "cannot open data/mapBubble_%d.txt": logged as it stands, the "%d" is never filled in.
constexpr char kLevelMissing[] =
    "\xB2\xBB\xC4\xDC\xD5\xD2\xBF\xAA data/mapBubble_%d.txt\xCE\xC4\xBC\xFE!";
}  // namespace

bool LeveMapData::readLevel(const char* path, int levelId, LeveMapData& out) {
    out = LeveMapData{};
    std::vector<LeveMapData> maps;
    if (!FileCSV::ReadCsvFile(path, maps, 1)) {
        logLine("%s", kTableUnreadable);
        return false;
    }
    if (levelId < 1 || maps.size() < static_cast<size_t>(levelId)) {
        logLine("%s", kLevelMissing);
        return false;
    }
    out = maps[static_cast<size_t>(levelId) - 1];
    return true;
}

bool LeveMapData::checkTable(const char* path, std::string& error) {
    auto fault = [](const LeveMapData& map) -> std::string {
        if (map.lines < 1 || map.lines > kMaxLines)
            return "lines is " + std::to_string(map.lines) + ", not from 1 to " + std::to_string(kMaxLines);
        if (map.levBalls.empty()) return "the map holds no bubbles";
        return {};
    };
    return FileCSV::CheckCsvFile<LeveMapData>(path, 1, fault, error);
}
