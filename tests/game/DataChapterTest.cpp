// Small levels attached to their chapters, and the lookups over them.
#include <gtest/gtest.h>

#include <string>

#include "ChapterDataToJson.h"
#include "GameConfig.h"

namespace {

// Ends with a slash, so file names are simply appended.
const std::string kDir = std::string(ORBFLICK_FIXTURES) + "/datalayer/";

// Returns a copy, so callers get chapters without levels that they may change freely. EXPECT is
// used because ASSERT cannot return from a function with a result.
std::vector<ChapterData> fixtureChapters() {
    GameConfig config;
    EXPECT_TRUE(config.readFile((kDir + "gameConfig.txt").c_str()));
    return config.chapterData;
}

TEST(ChapterData, AttachesRowsToTheirChaptersInFileOrder) {
    std::vector<ChapterData> chapters = fixtureChapters();
    std::string path = kDir + "chapterConfig.csv";
    // The table works on the caller's vector, not on a copy, so readFile fills these chapters in
    // place. The vector must outlive the table.
    ChapterDataToJson table(chapters, path.c_str());
    ASSERT_TRUE(table.readFile());
    ASSERT_EQ(chapters[0].subChapters.size(), 2u);
    ASSERT_EQ(chapters[1].subChapters.size(), 2u);  // the row of chapter 9 is skipped
    EXPECT_EQ(chapters[0].subChapters[0].smallID, 1);
    EXPECT_EQ(chapters[0].subChapters[1].smallID, 2);
    EXPECT_EQ(chapters[1].subChapters[0].smallID, 3);
    EXPECT_EQ(chapters[1].subChapters[1].smallID, 5);
    EXPECT_EQ(chapters[0].subChapters[0].threeStarProps, (std::vector<int>{30, 1, 31, 2}));

    EXPECT_EQ(&table.getChapterDataArray(), &chapters);
    // The lookups give pointers into that vector, or null for an unknown id; anything that moves
    // its elements makes them stale.
    EXPECT_EQ(table.getChapterData(2), &chapters[1]);
    EXPECT_EQ(table.getChapterData(3), nullptr);
    EXPECT_EQ(table.getSubChapterData(5), &chapters[1].subChapters[1]);
    EXPECT_EQ(table.getSubChapterData(4), nullptr);  // its chapter does not exist
    EXPECT_EQ(table.getChapterRequireStarNum(2), 12);
    // An unknown chapter gives 0, the same as one that requires no stars.
    EXPECT_EQ(table.getChapterRequireStarNum(7), 0);
    EXPECT_EQ(table.getLastSmallID(), 5);
}

TEST(ChapterData, AFailedReadAttachesNothing) {
    for (const char* file : {"chapterConfigShortRow.csv", "chapterConfigTwoLineFeeds.csv", "absent.csv"}) {
        // Fresh chapters for each file, so rows attached by one case could not hide in the next.
        std::vector<ChapterData> chapters = fixtureChapters();
        std::string path = kDir + file;
        ChapterDataToJson table(chapters, path.c_str());
        EXPECT_FALSE(table.readFile()) << file;
        // Reading records keeps the rows before a fault, but here even those must not reach the
        // chapters.
        EXPECT_TRUE(chapters[0].subChapters.empty()) << file;
        EXPECT_EQ(table.getSubChapterData(1), nullptr) << file;
        EXPECT_EQ(table.getLastSmallID(), 0) << file;
    }
}

}  // namespace
