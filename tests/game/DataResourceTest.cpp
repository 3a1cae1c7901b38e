// Preloading the sheets and animations listed in the string table.
#include <gtest/gtest.h>

#include <string>

#include "ResouceManager.h"
#include "StaticData.h"
#include "engine/actions/Actions.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtil.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/SpriteFrame.h"

namespace {

// The string table and both caches are shared singletons that outlive a test, so each test starts
// from the fixture's table and empty caches and puts the table back afterwards.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string dir = std::string(ORBFLICK_FIXTURES) + "/datalayer/";
        // The table names its sheets by relative paths such as sheets/a.plist, which are found
        // under this directory.
        FileUtil::instance().addSearchPath(dir);  // after the game's own paths
        ASSERT_TRUE(StaticData::sharedStaticData()->load((dir + "data/resConfig.txt").c_str()));
        // With both caches emptied here, a frame or animation a test finds was put there by its
        // own preload call.
        SpriteFrameCache::instance().clear();
        AnimationCache::instance().clear();
    }
    void TearDown() override {
        SpriteFrameCache::instance().clear();
        AnimationCache::instance().clear();
        StaticData::sharedStaticData()->init();
    }
    ResouceManager* manager = ResouceManager::sharedResouceManager();
};

TEST_F(ResourceTest, SheetsAreRegisteredInIndexOrder) {
    EXPECT_TRUE(manager->preloadPlistPPALL());
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    for (const char* sheet : {"sheets/a.plist", "sheets/b.plist", "sheets/c.plist"}) {
        EXPECT_TRUE(cache.hasSheet(sheet)) << sheet;
    }
    EXPECT_TRUE(cache.hasFrame("a_1.png"));
    EXPECT_TRUE(cache.hasFrame("b_1.png"));
    // Sheets a and c both hold "dup.png"; c comes later in the list, so its 8x8 frame stays.
    ASSERT_NE(cache.frame("dup.png"), nullptr);
    EXPECT_FLOAT_EQ(cache.frame("dup.png")->rect().size.width, 8.0f);
}

TEST_F(ResourceTest, AnimationsFromNamedFramesInOrder) {
    // The sheets are not preloaded first: the caches start empty, so the frames compared below
    // were registered by this call itself.
    EXPECT_TRUE(manager->preloadPlistTX());
    Animation* spin = AnimationCache::instance().animation("spin");
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(spin->frames().size(), 3u);
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    // The expected order is 2, 1, 2, so a list sorted by name or stripped of repeats would fail.
    EXPECT_EQ(spin->frames()[0], cache.frame("c_2.png"));
    EXPECT_EQ(spin->frames()[1], cache.frame("c_1.png"));
    EXPECT_EQ(spin->frames()[2], cache.frame("c_2.png"));
    EXPECT_FLOAT_EQ(spin->delayPerFrame(), 0.3f);

    Animation* still = AnimationCache::instance().animation("still");  // empty "elements"
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(still->frames().empty());
    EXPECT_TRUE(cache.hasSheet("sheets/a.plist"));  // its sheet was registered too
}

TEST_F(ResourceTest, EmptyTablePreloadsNothing) {
    // The load fails and leaves the table empty, so both preloads below have no entries to go
    // through and still report success.
    StaticData::sharedStaticData()->load("no/such/file.txt");
    EXPECT_TRUE(manager->preloadPlistPPALL());
    EXPECT_TRUE(manager->preloadPlistTX());
    EXPECT_EQ(SpriteFrameCache::instance().frameCount(), 0u);
    // Audio differs from the sheets and animations: with an empty table its preload reports false.
    EXPECT_FALSE(manager->preloadAudio());
}

}  // namespace
