// The shipped level tables, data/mapBubble.csv and data/chapterConfig.csv, read through the
// game's CSV reader: every row reads, every map is playable (known kinds with pictures, exactly
// one goal in the right place, nothing loose), and the chapters grow harder in the intended
// ways.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentData.h"
#include "GameMainShootLayer.h"
#include "engine/base/Director.h"
#include "engine/resources/FileUtil.h"

#include <cstdlib>

using namespace content;

namespace {
constexpr int kChapters = 12;
constexpr int kLevels = 108;

int chapterOf(int level) { return (level - 1) / 9 + 1; }

// The bubbles of a map that have no path of occupied cells to the top row.
int looseBubbles(const MapRow& m) {
    std::vector<char> hung(m.levBalls.size(), 0);
    std::vector<size_t> stack;
    for (size_t i = 0; i < 9 && i < m.levBalls.size(); ++i) {
        if (m.levBalls[i]) {
            hung[i] = 1;
            stack.push_back(i);
        }
    }
    while (!stack.empty()) {
        size_t i = stack.back();
        stack.pop_back();
        int row = int(i / 9) + 1, col = int(i % 9) + 1;
        int s = row % 2 ? col - 1 : col + 1;
        for (auto [r, c] : {std::pair{row - 1, s}, {row - 1, col}, {row, col - 1}, {row, col + 1}, {row + 1, s},
                            {row + 1, col}}) {
            if (r < 1 || c < 1 || c > 9) continue;
            size_t j = size_t(r - 1) * 9 + size_t(c - 1);
            if (j < m.levBalls.size() && m.levBalls[j] && !hung[j]) {
                hung[j] = 1;
                stack.push_back(j);
            }
        }
    }
    int loose = 0;
    for (size_t i = 0; i < m.levBalls.size(); ++i) loose += m.levBalls[i] && !hung[i];
    return loose;
}
}  // namespace

TEST(ContentLevels, BothTablesReadWholeWithOneRowPerLevel) {
    const Content& c = shipped();
    ASSERT_TRUE(c.mapsRead);
    ASSERT_TRUE(c.levelsRead);
    ASSERT_TRUE(c.chaptersAttached);
    ASSERT_EQ(c.maps.size(), size_t(kLevels));
    ASSERT_EQ(c.levels.size(), size_t(kLevels));
    ASSERT_EQ(c.config.chapterData.size(), size_t(kChapters));
    for (int i = 0; i < kLevels; ++i) {
        // The game picks a map row by position, so position and id must agree.
        EXPECT_EQ(c.maps[size_t(i)].levelID, i + 1);
        EXPECT_EQ(c.levels[size_t(i)].smallID, i + 1);
        EXPECT_EQ(c.levels[size_t(i)].largeID, chapterOf(i + 1)) << "level " << i + 1;
    }
    for (const ChapterData& ch : c.config.chapterData) {
        ASSERT_EQ(ch.subChapters.size(), 9u) << "chapter " << ch.largeID;
        EXPECT_EQ(ch.subChapters.front().smallID, (ch.largeID - 1) * 9 + 1);
    }
}

TEST(ContentLevels, EveryMapHoldsKnownKindsWithPictures) {
    const Content& c = shipped();
    SpriteFrameCache& cache = frames();
    for (const MapRow& m : c.maps) {
        EXPECT_GE(m.lines, 5) << "level " << m.levelID;
        EXPECT_LE(m.levBalls.size(), size_t(m.lines) * 9) << "level " << m.levelID << ": cells past the last row";
        for (int k : m.levBalls) {
            if (k == 0) continue;
            EXPECT_TRUE(isBoardKind(k)) << "level " << m.levelID << ": kind " << k;
            EXPECT_TRUE(cache.hasFrame(frameName(k))) << "level " << m.levelID << ": no picture for " << k;
        }
        for (int k : m.serveBalls) {
            EXPECT_TRUE(k == 0 || (k >= 1 && k <= 8)) << "level " << m.levelID << ": shot " << k;
        }
        EXPECT_EQ(looseBubbles(m), 0) << "level " << m.levelID << " has bubbles hanging from nothing";
    }
}

TEST(ContentLevels, KeyLevelsHaveOneKeyInTheTopRowAndBossLevelsTheirChaptersBoss) {
    const Content& c = shipped();
    for (const MapRow& m : c.maps) {
        int keys = 0, bosses = 0, bossKind = 0, keyRow = 0;
        for (size_t i = 0; i < m.levBalls.size(); ++i) {
            int k = m.levBalls[i];
            if (k == 40) {
                ++keys;
                keyRow = int(i / 9) + 1;
            }
            if (isBossKind(k)) {
                ++bosses;
                bossKind = k;
            }
        }
        int chapter = chapterOf(m.levelID);
        if (m.levelID % 9 == 0) {
            EXPECT_EQ(keys, 0) << "boss level " << m.levelID;
            EXPECT_EQ(bosses, 1) << "boss level " << m.levelID;
            EXPECT_EQ(bossKind, 100 * chapter + 1) << "boss level " << m.levelID;
        } else {
            EXPECT_EQ(bosses, 0) << "key level " << m.levelID;
            EXPECT_EQ(keys, 1) << "key level " << m.levelID;
            // A key lower down could be dropped with the bubbles holding it, and the level could
            // no longer be won.
            EXPECT_EQ(keyRow, 1) << "key level " << m.levelID;
        }
    }
}

TEST(ContentLevels, ColoursGrowFromThreeToSevenOverTheChapters) {
    const Content& c = shipped();
    std::vector<int> colours(kChapters + 1, 0);
    for (const MapRow& m : c.maps) {
        std::set<int> used;
        for (int k : m.levBalls) {
            if (k >= 1 && k <= 24) used.insert(baseColour(k));
        }
        int& most = colours[size_t(chapterOf(m.levelID))];
        most = std::max(most, int(used.size()));
    }
    EXPECT_EQ(colours[1], 3);
    EXPECT_GE(colours[kChapters], 7);
    for (int ch = 2; ch <= kChapters; ++ch) EXPECT_GE(colours[size_t(ch)], colours[size_t(ch - 1)]) << "chapter " << ch;
}

TEST(ContentLevels, StarScoresRiseAndRewardsOnlyUnlockedProps) {
    const Content& c = shipped();
    // The level from which each prop is unlocked (its prop prompt).
    std::map<int, int> unlocked;
    for (const PromptPropBallData& p : c.config.promptData.promptProps) unlocked[p.type] = p.level;
    std::set<int> boosters;
    for (const StrengthItem& s : c.config.strengthData) boosters.insert(s.bubbleType);
    for (const SubChapterData& s : c.levels) {
        EXPECT_GT(s.twoStarScore, 0) << "level " << s.smallID;
        EXPECT_GT(s.threeStarScore, s.twoStarScore) << "level " << s.smallID;
        EXPECT_GT(s.twoStarGold, 0) << "level " << s.smallID;
        EXPECT_GE(s.threeStarGold, s.twoStarGold) << "level " << s.smallID;
        for (const std::vector<int>* props : {&s.twoStarProps, &s.threeStarProps}) {
            ASSERT_EQ(props->size() % 2, 0u) << "level " << s.smallID << ": props come in kind, count pairs";
            for (size_t i = 0; i < props->size(); i += 2) {
                int kind = (*props)[i];
                ASSERT_TRUE(unlocked.count(kind)) << "level " << s.smallID << ": reward kind " << kind << " is no prop";
                EXPECT_LE(unlocked[kind], s.smallID) << "level " << s.smallID << " rewards a locked prop " << kind;
                EXPECT_GT((*props)[i + 1], 0);
            }
        }
        for (int kind : s.strengthItems) {
            EXPECT_TRUE(boosters.count(kind)) << "level " << s.smallID << " offers an unknown booster " << kind;
            // A prop's booster is offered only once the prop can be used.
            if (unlocked.count(kind)) {
                EXPECT_LE(unlocked[kind], s.smallID) << "level " << s.smallID << ", booster " << kind;
            }
        }
    }
}

TEST(ContentLevels, EveryMapLoadsIntoTheGamesBoardAsAKeyOrABossMap) {
    // The board reads the session, whose start-up reads the save data: keep that in a folder of
    // this test's own.
    char dir[] = "/tmp/orbflick-content-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_TRUE(FileUtil::instance().setWritableDir(dir));
    Director::instance().reset();
    frames();
    const Content& c = shipped();
    for (const MapRow& m : c.maps) {
        SCOPED_TRACE("level " + std::to_string(m.levelID));
        GameMainShootLayer* board = GameMainShootLayer::create();
        ASSERT_NE(board, nullptr);
        board->retain();
        board->loadSpriteByMapData(m);
        unsigned placed = unsigned(std::count_if(m.levBalls.begin(), m.levBalls.end(), [](int k) { return k != 0; }));
        EXPECT_EQ(board->getTotalBalls(), placed) << "a kind without a picture was not placed";
        EXPECT_NE(board->getISKeyMap(), board->getISBossMap());
        if (board->getISKeyMap()) {
            ASSERT_NE(board->getKey(), nullptr);
            EXPECT_EQ(board->getKey()->indexRow, 1u);
        }
        // The game's own hanging test finds nothing that would fall at the first landing.
        EXPECT_TRUE(board->findUnlinks().empty());
        board->release();
    }
    Director::instance().reset();
}
