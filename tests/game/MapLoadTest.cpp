// Level maps: selecting a level's row of data/mapBubble.csv, the two failure lines, placing the
// board list, and the scene keeping the map and its shot list.
#include <algorithm>

#include "LeveMapData.h"
#include "Session.h"
#include "SpecialScene.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteBatch.h"

namespace {
const std::string kMaps = std::string(ORBFLICK_FIXTURES) + "/maps/";
const std::string kTable = kMaps + "data/mapBubble.csv";

// The GBK bytes of the two lines: "cannot open data/mapBubble.csv" and, for a missing row,
// "cannot open data/mapBubble_%d.txt" with the "%d" left as it is.
const std::string kUnreadableLine = "\xB2\xBB\xC4\xDC\xD5\xD2\xBF\xAA data/mapBubble.csv\xCE\xC4\xBC\xFE!";
const std::string kMissingRowLine = "\xB2\xBB\xC4\xDC\xD5\xD2\xBF\xAA data/mapBubble_%d.txt\xCE\xC4\xBC\xFE!";

struct Read {
    bool ok;
    LeveMapData map;
    std::vector<std::string> log;
};

Read readLevel(const std::string& path, int level) {
    Read r;
    r.map.lines = -1;  // must be emptied on failure
    logSetQuiet(true);
    logCaptureBegin();
    r.ok = LeveMapData::readLevel(path.c_str(), level, r.map);
    r.log = logCaptureEnd();
    logSetQuiet(false);
    return r;
}

bool isEmpty(const LeveMapData& m) {
    return m.levelID == 0 && m.lines == 0 && m.serveBalls.empty() && m.levBalls.empty();
}
}  // namespace

TEST(MapLoad, TheRowIsChosenByPositionNotByItsId) {
    struct Case {
        int level;
        int id;                 // column 0 of the chosen row
        int lines;
        std::vector<int> serve;
        size_t boardValues;
    };
    const Case cases[] = {
        {1, 1, 5, {5, 0, 31}, 18},
        {2, 7, 6, {}, 18},
        {3, 99, 5, {2, 2}, 3},  // the fourth line of the file, whatever its id says
        {5, 5, 0, {}, 0},
    };
    for (const auto& c : cases) {
        Read r = readLevel(kTable, c.level);
        ASSERT_TRUE(r.ok) << c.level;
        EXPECT_TRUE(r.log.empty()) << c.level;
        EXPECT_EQ(r.map.levelID, c.id) << c.level;
        EXPECT_EQ(r.map.lines, c.lines) << c.level;
        EXPECT_EQ(r.map.serveBalls, c.serve) << c.level;
        EXPECT_EQ(r.map.levBalls.size(), c.boardValues) << c.level;
    }
}

TEST(MapLoad, FailuresLogTheirLineAndLeaveTheMapEmpty) {
    struct Case {
        const char* what;
        std::string path;
        int level;
        std::string line;
    };
    const Case cases[] = {
        {"no such file", kMaps + "nothing.csv", 1, kUnreadableLine},
        {"a row too short for the record", kMaps + "mapBubbleShortRow.csv", 1, kUnreadableLine},
        {"more levels than rows", kTable, 6, kMissingRowLine},
        {"level 0", kTable, 0, kMissingRowLine},
    };
    for (const auto& c : cases) {
        Read r = readLevel(c.path, c.level);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(isEmpty(r.map)) << c.what;
        ASSERT_FALSE(r.log.empty()) << c.what;
        EXPECT_EQ(r.log.back(), c.line) << c.what;
    }
}

class MapScene : public SpecialScene {
protected:
    void load(int level) {
        Read r = readLevel(kTable, level);
        ASSERT_TRUE(r.ok);
        board->loadSpriteByMapData(r.map);
    }
};

TEST_F(MapScene, TheBoardListFillsRowByRowAndStopsWhereItEnds) {
    struct Case {
        int level;
        unsigned rows;
        unsigned total;
        std::vector<std::string> top;  // the first rows afterwards
    };
    const Case cases[] = {
        {1, 5, 10, {"1 2 3 4 5 6 7 8 1", ". . . . . . . . 2", ". . . . . . . . ."}},
        // Three values: the rest of the board stays empty.
        {3, 5, 3, {"4 4 4 . . . . . .", ". . . . . . . . ."}},
        // Fifty values on a five-row map: the last five are ignored.
        {4, 5, 45, {"1 2 3 4 5 6 7 8 1", "2 3 4 5 6 7 8 1 2", "3 4 5 6 7 8 1 2 3", "4 5 6 7 8 1 2 3 4",
                    "5 6 7 8 1 2 3 4 5"}},
        // An empty record places nothing and has no rows.
        {5, 0, 0, {". . . . . . . . ."}},
    };
    for (const auto& c : cases) {
        restart();
        load(c.level);
        EXPECT_EQ(board->getRows(), c.rows) << c.level;
        EXPECT_EQ(board->getTotalBalls(), c.total) << c.level;
        EXPECT_EQ(board->countAllBalls(), c.total) << c.level;
        std::vector<std::string> rows = boardRows(unsigned(c.top.size()));
        EXPECT_EQ(rows, c.top) << c.level;
        EXPECT_EQ(kindAt(c.rows + 1, 1), 0) << c.level;
    }
}

// A map shorter than five rows keeps its rows and places lines x 9 values; its bottom row still
// sits five rows below the screen top.
TEST_F(MapScene, AShortMapPlacesOnlyItsOwnRows) {
    LeveMapData map;
    map.lines = 3;
    for (int i = 0; i < 40; ++i) map.levBalls.push_back(1 + i % 8);
    board->loadSpriteByMapData(map);
    EXPECT_EQ(board->getRows(), 3u);
    EXPECT_EQ(board->getTotalBalls(), 27u);
    EXPECT_EQ(board->countAllBalls(), 27u);
    EXPECT_EQ(kindAt(3, 9), 3);
    EXPECT_EQ(kindAt(4, 1), 0) << "values beyond lines x 9 are ignored";
    const float screenTop = Session::sharedSession()->getScreenHeight();
    const float bh = Session::sharedSession()->getBubbleHeight();
    EXPECT_FLOAT_EQ(board->getAbsolutePostion(3, 1).y, screenTop - 5 * bh);
}

TEST_F(MapScene, TheFirstKeyMakesAKeyMapAndASecondIsAnOrdinaryBubble) {
    load(2);
    EXPECT_TRUE(board->getISKeyMap());
    EXPECT_FALSE(board->getISBossMap());
    ASSERT_NE(board->getKey(), nullptr);
    EXPECT_EQ(board->getKey(), board->getBall(1, 4));
    EXPECT_EQ(board->getKey()->parent(), board->getMapLayer());
    BubbleSprite* second = board->getBall(2, 6);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getBubbleType(), BubbleKey);
    EXPECT_EQ(second->parent(), static_cast<Node*>(board->getBatchNode()));
    EXPECT_EQ(board->getTotalBalls(), 6u);
    EXPECT_EQ(board->getRows(), 6u);
}

TEST_F(MapScene, TheFirstBossMakesABossMap) {
    // Boss pictures come from a sheet of their own, which the board's batch does not draw.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 52, 52, 32, SDL_PIXELFORMAT_RGBA32);
    Texture* bossSheet = TextureCache::instance().add("test/boss-sheet.png", surface);
    SpriteFrameCache::instance().addFrame("301.png", SpriteFrame::create(bossSheet, Rect(0, 0, 52, 52)));

    LeveMapData map;
    map.lines = 5;
    map.levBalls = {1, 101, 1, 0, 301};
    board->loadSpriteByMapData(map);
    EXPECT_TRUE(board->getISBossMap());
    ASSERT_NE(board->getBoss(), nullptr);
    EXPECT_EQ(board->getBoss(), board->getBall(1, 2));
    // The second boss is an ordinary bubble; its picture cannot join the batch, so it is drawn
    // on the map layer rather than lost.
    BubbleSprite* second = board->getBall(1, 5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent(), board->getMapLayer());
    second->retain();
    EXPECT_TRUE(board->removeBubble(1, 5));
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(board->getBall(1, 5), nullptr);
    second->release();
}

TEST_F(MapScene, TheSceneKeepsItsLevelsMapAndServesItsShotList) {
    const std::vector<std::string> saved = FileUtil::instance().searchPaths();
    FileUtil::instance().addSearchPathFront(kMaps);
    Session::sharedSession()->selectedSmallLevel = 1;
    GameScene* level = GameScene::create();
    FileUtil::instance().setResourceRoot(saved.front());
    for (size_t i = 1; i < saved.size(); ++i) FileUtil::instance().addSearchPath(saved[i]);

    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getLevelId(), 1);
    EXPECT_EQ(level->getMapData().levelID, 1);
    EXPECT_EQ(level->getMapData().levBalls.size(), 18u);
    EXPECT_EQ(level->getShotQueue(), (std::vector<int>{5, 0, 31}));
    EXPECT_EQ(level->getMainShootLayer()->getTotalBalls(), 10u);
}
