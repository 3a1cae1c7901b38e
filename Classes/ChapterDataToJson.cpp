/*
 * Hangs small levels read from a CSV table under a caller's chapters and looks both up by id.
 * Instance builds one shared table on first use and reads the file at once, while a directly
 * constructed object has no levels to add until readFile is called. The object holds only a
 * pointer to the chapter list, so that list must outlive it.
 */
#include "ChapterDataToJson.h"

#include "FileCSV.h"
#include "Session.h"
#include "engine/base/Log.h"

ChapterDataToJson* ChapterDataToJson::Instance() {
    static ChapterDataToJson* shared = nullptr;
    if (shared) return shared;
    // The chapters are the session's configuration. Making the session can load the save data,
    // whose first launch asks for the chapters again: that inner call builds the table, and
    // this one then finds it made.
    std::vector<ChapterData>& chapters = Session::sharedSession()->getGameConfig().chapterData;
    // Without this second test the outer call would read the file again and append its levels
    // twice.
    if (!shared) {
        shared = new ChapterDataToJson(chapters, "data/chapterConfig.csv");
        shared->readFile();
    }
    return shared;
}

ChapterDataToJson::ChapterDataToJson(std::vector<ChapterData>& chapters, const char* path)
    : chapters_(&chapters), path_(path) {}

ChapterDataToJson::~ChapterDataToJson() = default;

// Appends without clearing, so it should run once per chapter list.
bool ChapterDataToJson::readFile() {
    std::vector<SubChapterData> rows;
    if (!FileCSV::ReadCsvFile(path_, rows, 1)) {  // row 0 is the header
        logLine("%s could not be read", path_);
        return false;
    }
    std::vector<ChapterData>& chapters = *chapters_;
    for (SubChapterData& row : rows) {
        // The position picks the chapter, not its id: largeID 3 goes to chapters[2].
        // getChapterData compares ids, so the two agree only while the chapters are listed as 1,
        // 2, 3 and so on.
        if (row.largeID >= 1 && static_cast<size_t>(row.largeID) <= chapters.size()) {
            chapters[row.largeID - 1].subChapters.push_back(std::move(row));
        }
    }
    return true;
}

bool ChapterDataToJson::checkTable(const char* path, std::string& error) {
    auto fault = [](const SubChapterData& row) -> std::string {
        if (row.smallID < 1) return "smallID is " + std::to_string(row.smallID) + ", not a level number";
        if (row.largeID < 1) return "largeID is " + std::to_string(row.largeID) + ", not a chapter number";
        return {};
    };
    return FileCSV::CheckCsvFile<SubChapterData>(path, 1, fault, error);
}

ChapterData* ChapterDataToJson::getChapterData(int largeID) {
    for (ChapterData& chapter : *chapters_) {
        if (chapter.largeID == largeID) {
            return &chapter;
        }
    }
    return nullptr;
}

// The result points into the chapter's vector, so levels appended later can leave it dangling.
SubChapterData* ChapterDataToJson::getSubChapterData(int smallID) {
    for (ChapterData& chapter : *chapters_) {
        for (SubChapterData& level : chapter.subChapters) {
            if (level.smallID == smallID) {
                return &level;
            }
        }
    }
    return nullptr;
}

int ChapterDataToJson::getChapterRequireStarNum(int largeID) {
    ChapterData* chapter = getChapterData(largeID);
    return chapter == nullptr ? 0 : chapter->requireStarNum;
}

// Goes by list order, not by the highest id; a last chapter without levels gives 0 even when
// earlier chapters have some.
int ChapterDataToJson::getLastSmallID() {
    if (chapters_->empty() || chapters_->back().subChapters.empty()) {
        return 0;
    }
    return chapters_->back().subChapters.back().smallID;
}
