#pragma once
// Hangs the small levels of data/chapterConfig.csv under their chapters of the game
// configuration, once, and answers lookups over chapters and small levels.
#include <string>
#include <vector>

#include "GameConfig.h"

class ChapterDataToJson {
public:
    // Created on first call over the session's configuration; construction runs readFile.
    static ChapterDataToJson* Instance();

    // Works on `chapters` (owned by the caller) and small levels read from `path`; does not
    // read until readFile is called.
    ChapterDataToJson(std::vector<ChapterData>& chapters, const char* path);
    virtual ~ChapterDataToJson();

    // Attaches every row, in file order, to the chapter at position largeID - 1; rows whose
    // chapter does not exist are skipped. When the file is missing or a row is short, nothing at
    // all is attached and the result is false.
    bool readFile();

    // Whether the level table at `path` can be played: at least one level row, every row complete
    // and naming a level and a chapter from 1. Otherwise `error` names the file and the line of
    // the first fault.
    static bool checkTable(const char* path, std::string& error);

    std::vector<ChapterData>& getChapterDataArray() { return *chapters_; }
    // First chapter with that id, or null.
    ChapterData* getChapterData(int largeID);
    // First small level with that id, walking the chapters in order, or null.
    SubChapterData* getSubChapterData(int smallID);
    // Stars needed to open the chapter; 0 for an unknown chapter.
    int getChapterRequireStarNum(int largeID);
    // Id of the last small level of the last chapter (the game's final level); 0 if there is none.
    int getLastSmallID();

private:
    std::vector<ChapterData>* chapters_;
    const char* path_;
};
