// The operations on the save data: limits, events, the save flag, levels and chapters, the
// lottery day and the default nickname.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "EventHandler.h"
#include "EventServer.h"
#include "HostBridge.h"
#include "SaveTestEnv.h"
#include "WriteData.h"

using savetest::Env;

namespace {

constexpr int kGold = EventServer::EVENT_GOLD, kLives = EventServer::EVENT_LIVES, kProp = EventServer::EVENT_PROP;

// What one event carried, copied out of the payload.
struct Posted {
    int id;
    std::vector<int> values;
    // Lets a whole list of events be compared at once, so a missing, extra or reordered event
    // fails the test.
    bool operator==(const Posted&) const = default;
};

// Listens for the three save events from construction on and keeps them in the order they arrive.
// Tests clear the list between cases and compare it with the events they expect.
class Recorder : public EventHandler {
public:
    Recorder() {
        for (int id : {kGold, kLives, kProp}) registerEvent(id);
    }
    void OnEvent(int id, void* data, int) override {
        // The payload type depends on the id: a prop change is a struct, while gold and lives are
        // both two ints, the old value and then the new. A further event id needs its own branch
        // here if its payload differs.
        if (id == kProp) {
            auto* p = static_cast<SavePropChange*>(data);
            // The order is kind, old count, new count, old active flag, new active flag. The
            // expected lists in the prop test rely on it.
            posted.push_back({id, {p->bubbleType, p->oldNum, p->newNum, p->oldActive, p->newActive}});
        } else {
            auto* v = static_cast<int*>(data);
            posted.push_back({id, {v[0], v[1]}});
        }
    }
    std::vector<Posted> posted;
};

class SaveData : public Env {
protected:
    void SetUp() override {
        Env::SetUp();
        // A skip inside Env::SetUp() only returns from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        save.init();
        // Created after init(), so nothing posted while the defaults are built can end up in a
        // test's list.
        recorder = std::make_unique<Recorder>();
    }
    void TearDown() override {
        // The recorder goes first, while the environment it registered in is still up.
        recorder.reset();
        Env::TearDown();
    }
    // Whether the last operation wrote the file (the directory starts without one).
    bool saved() const { return savetest::exists(savePath); }

    WriteData save;
    std::unique_ptr<Recorder> recorder;
};

}  // namespace

// Gold stops at 99999 and a change of zero or less is refused. For example 99989 + 20 would be
// 100009, so it is cut to 99999 and the call still succeeds. A refused call leaves the gold alone,
// writes no file and posts no event.
TEST_F(SaveData, GoldKeepsItsLimits) {
    struct Case {
        int gold;
        bool increase;
        int n;
        bool ok;
        int goldAfter;
    } cases[] = {
        {99989, true, 20, true, 99999},  // capped
        {100, true, 1, true, 101},
        {100, true, 0, false, 100},
        {100, true, -5, false, 100},
        {100, false, 100, true, 0},
        {100, false, 101, false, 100},   // more than held
        {100, false, 0, false, 100},
        {100, false, -3, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gold " << c.gold << (c.increase ? " + " : " - ") << c.n);
        // saved() only looks for the file, so the one left by the previous case must go first.
        std::filesystem::remove(savePath);
        recorder->posted.clear();
        // The field is set directly, which posts nothing; the one event expected comes from the
        // call under test. It carries the amount after capping, such as 99989 and 99999.
        save.x_gold = c.gold;
        bool ok = c.increase ? save.increaseGlod(c.n, true) : save.deductGlod(c.n, true);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(save.x_gold, c.goldAfter);
        EXPECT_EQ(saved(), c.ok);
        std::vector<Posted> expected;
        if (c.ok) expected.push_back({kGold, {c.gold, c.goldAfter}});
        EXPECT_EQ(recorder->posted, expected);
    }
}

// Gains are cut at five (4 + 3 gives 5), but a loss below zero is refused rather than cut. A delta
// of 0 succeeds without a write or an event, so success alone does not mean that something was
// saved.
TEST_F(SaveData, LivesStayBetweenNoneAndFive) {
    struct Case {
        int hp;
        int delta;
        bool ok;
        int hpAfter;
        bool posted;
    } cases[] = {
        {5, 1, true, 5, true},    // capped, and still announced as (5, 5)
        {4, 3, true, 5, true},
        {0, -1, false, 0, false},
        {2, -2, true, 0, true},
        {3, 0, true, 3, false},   // nothing to do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lives " << c.hp << " + " << c.delta);
        std::filesystem::remove(savePath);
        recorder->posted.clear();
        save.x_HP = c.hp;
        // An arbitrary marker: updateHP() must not touch the time stamp, whichever way the lives
        // change.
        save.x_HP_second = 777;
        EXPECT_EQ(save.updateHP(c.delta, true), c.ok);
        EXPECT_EQ(save.x_HP, c.hpAfter);
        EXPECT_EQ(save.x_HP_second, 777u);
        // The file is written in just the cases that post an event, so one column serves both
        // checks.
        EXPECT_EQ(saved(), c.posted);
        std::vector<Posted> expected;
        if (c.posted) expected.push_back({kLives, {c.hp, c.hpAfter}});
        EXPECT_EQ(recorder->posted, expected);
    }
}

// The bombs go 0, 2, 5, then 1: taking 6 from 5 is refused, taking 4 leaves 1, and taking 0 is
// refused. The arrows go from 1 to 4 and become active in the same step.
TEST_F(SaveData, PropsAreCountedAndUnlockedPerKind) {
    const int bomb = 40, ice = 41, arrow = 42;
    std::filesystem::remove(savePath);
    EXPECT_FALSE(save.deductPropNum(bomb, 1, true));  // never owned
    EXPECT_FALSE(save.addPropNum(bomb, 0, true));
    EXPECT_FALSE(saved());

    EXPECT_TRUE(save.addPropNum(bomb, 2, false));      // new kind: an inactive entry
    EXPECT_TRUE(save.addPropNum(bomb, 3, false));
    EXPECT_FALSE(save.deductPropNum(bomb, 6, false));  // more than owned
    EXPECT_TRUE(save.deductPropNum(bomb, 4, false));
    EXPECT_FALSE(save.deductPropNum(bomb, 0, false));
    save.activeProp(ice, 2, false);                    // none yet: an active entry
    EXPECT_TRUE(save.addPropNum(arrow, 1, false));
    // The only successful call here that asks for a save, so the file found below is its work. The
    // earlier calls with the flag set were refused.
    save.activeProp(arrow, 3, true);                   // unlocks the existing entry
    EXPECT_TRUE(saved());

    // Each entry is the active flag, the kind and the count, in the order the kinds were first
    // obtained. The refused calls on bombs at the top left no entry behind.
    EXPECT_EQ(save.userProp, (std::vector<PlayerProp>{{0, bomb, 1}, {1, ice, 2}, {1, arrow, 4}}));
    EXPECT_EQ(save.getPropNum(bomb), 1);
    EXPECT_EQ(save.getPropNum(99), 0);
    EXPECT_FALSE(save.isActiveProp(bomb));
    EXPECT_TRUE(save.isActiveProp(ice));
    EXPECT_FALSE(save.isActiveProp(99));
    // One event for each of the six successful changes, posted even when the save flag is off. A
    // refused call posts nothing. An unlock that also adds props is a single event with both
    // changes in it.
    std::vector<Posted> expected = {
        {kProp, {bomb, 0, 2, 0, 0}},  {kProp, {bomb, 2, 5, 0, 0}},
        {kProp, {bomb, 5, 1, 0, 0}},  {kProp, {ice, 0, 2, 0, 1}},
        {kProp, {arrow, 0, 1, 0, 0}}, {kProp, {arrow, 1, 4, 0, 1}},
    };
    EXPECT_EQ(recorder->posted, expected);
}

// Level ids run on from chapter to chapter instead of starting again at 1. The fourth chapter has
// no levels but still gets its entry.
TEST_F(SaveData, FirstLaunchBuildsOneEntryPerChapterAndLevel) {
    ASSERT_EQ(save.maxLev.size(), 4u);
    std::vector<std::vector<int>> levels;
    for (const maxChapterInfo& chapter : save.maxLev) {
        // The row for this chapter is added on the next line, so the size so far plus one is the
        // id expected.
        EXPECT_EQ(chapter.x_largeID, static_cast<int>(levels.size()) + 1);
        levels.emplace_back();
        for (const smallChapterInfo& level : chapter.x_smallChapterInfo) {
            levels.back().push_back(level.m_chapterID);
            EXPECT_EQ(level.m_ownerlargeID, chapter.x_largeID);
            EXPECT_EQ(level.m_maxStarNum + level.m_todayStarNum + level.m_curScore + level.m_maxScore, 0);
        }
    }
    EXPECT_EQ(levels, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}, {7, 8}, {}}));
}

TEST_F(SaveData, LevelLookupsFollowTheChapters) {
    // This is level 6, the third of chapter 2. Looking it up must put the owner back to 2.
    save.maxLev[1].x_smallChapterInfo[2].m_ownerlargeID = 0;  // repaired by the walk
    smallChapterInfo* level6 = save.getsmallChapterInfo(6);
    ASSERT_NE(level6, nullptr);
    EXPECT_EQ(level6->m_chapterID, 6);
    EXPECT_EQ(level6->m_ownerlargeID, 2);
    // Just past the end: the test content has eight levels and four chapters.
    EXPECT_EQ(save.getsmallChapterInfo(9), nullptr);
    EXPECT_EQ(save.getMaxLevInfo(5), nullptr);

    save.x_maxActiveLevelID = 7;
    EXPECT_EQ(save.getActiveSmallLevel(), save.getsmallChapterInfo(7));
    EXPECT_EQ(save.getActiveLargeLevelID(), 3);
    // Comparing addresses shows that the lookup returns the entry inside maxLev and not a copy.
    // Changes through the pointer therefore reach the save data, and resizing the list would leave
    // the pointer dangling.
    EXPECT_EQ(save.getActiveLargeLevel(), &save.maxLev[2]);
    // An active level that belongs to no chapter gives chapter id 0 and a null chapter, so callers
    // have to handle both.
    save.x_maxActiveLevelID = 20;
    EXPECT_EQ(save.getActiveLargeLevelID(), 0);
    EXPECT_EQ(save.getActiveLargeLevel(), nullptr);

    // 3 + 0 + 1 makes 4 stars. A chapter without levels and an unknown chapter both count 0, so
    // the count alone cannot tell them apart.
    save.maxLev[0].x_smallChapterInfo[0].m_maxStarNum = 3;
    save.maxLev[0].x_smallChapterInfo[2].m_maxStarNum = 1;
    EXPECT_EQ(save.countMaxLevStar(1), 4);
    EXPECT_EQ(save.countMaxLevStar(4), 0);
    EXPECT_EQ(save.countMaxLevStar(9), 0);
}

// The new active level is the one after the finished level, if that lies ahead and exists.
// Finishing 5 with 3 active gives 6; finishing 2 with 5 active gives 3, which is behind, so
// nothing changes or is written. Finishing 8 has no level 9 to open, yet the file is still
// written.
TEST_F(SaveData, ActiveLevelOnlyMovesForward) {
    struct Case {
        int active;
        int finished;
        int activeAfter;
        bool written;
    } cases[] = {
        {1, 1, 2, true},
        {3, 5, 6, true},   // finishing a later level opens the one after it
        {6, 6, 7, true},   // across the chapter boundary
        {8, 8, 8, true},   // the last level stays the active one
        {5, 2, 5, false},  // an earlier level changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", finished " << c.finished);
        std::filesystem::remove(savePath);
        save.x_maxActiveLevelID = c.active;
        save.updateActiveSmallLevelID(c.finished, true);
        EXPECT_EQ(save.x_maxActiveLevelID, c.activeAfter);
        EXPECT_EQ(saved(), c.written);
    }
}

// Unlike the active level, the open chapter can go back: 3 becomes 2 here. Only an id without a
// chapter is turned down.
TEST_F(SaveData, OpenChapterFollowsTheCaller) {
    save.x_maxOpenLargeID = 3;
    save.updateOpenLargeLevelID(2, true, false);   // lower, but an existing chapter
    EXPECT_EQ(save.getOpenLargeID(), 2);
    save.updateOpenLargeLevelID(7, false, true);   // unknown: unchanged, but still saved
    EXPECT_EQ(save.getOpenLargeID(), 2);
    EXPECT_TRUE(saved());
}

// An open chapter can be entered whatever the stars. For any other, the active level must be at
// least the chapter's id, the chapter before must have enough stars, and the chapter itself must
// have levels.
TEST_F(SaveData, EnteringAChapterNeedsTheStarsOfTheOneBefore) {
    // Chapter 2 needs 5 stars of chapter 1, chapter 3 needs 4 of chapter 2, chapter 4 has no
    // levels.
    struct Case {
        int chapter;
        int openChapter;
        int activeLevel;
        // Stars to hand out over the levels of the chapter before.
        int starsBefore;
        bool can;
    } cases[] = {
        {2, 2, 1, 0, true},    // already open
        {1, 1, 1, 0, true},
        {2, 1, 4, 5, true},
        {2, 1, 4, 4, false},   // one star short
        {2, 1, 1, 9, false},   // active level below the chapter id
        {3, 2, 7, 4, true},
        {4, 3, 8, 9, false},   // a chapter without levels
        {9, 3, 20, 9, false},  // no such chapter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " with " << c.starsBefore << " stars");
        // A new object for each case, so that stars given in one case cannot open a chapter in the
        // next.
        WriteData fresh;
        fresh.init();
        fresh.x_maxOpenLargeID = c.openChapter;
        fresh.x_maxActiveLevelID = c.activeLevel;
        if (maxChapterInfo* before = fresh.getMaxLevInfo(c.chapter - 1)) {
            int left = c.starsBefore;
            for (smallChapterInfo& level : before->x_smallChapterInfo) {
                // At most three stars go to a level: 5 become 3, 2, 0 and 4 become 3, 1, 0. What
                // does not fit is dropped, so 9 stars on the two levels of chapter 3 come to 6.
                level.m_maxStarNum = std::min(left, 3);
                left -= level.m_maxStarNum;
            }
        }
        EXPECT_EQ(fresh.isCanEnterLargeLevel(c.chapter), c.can);
    }
}

TEST_F(SaveData, FlagsPromptsAndNicknameAreKept) {
    EXPECT_TRUE(save.isFirstLaunch());
    // Setting the value it already has reports success without writing, so the return value does
    // not tell whether the file changed.
    EXPECT_TRUE(save.setFirstLaunch(true));
    EXPECT_FALSE(saved());  // unchanged: not written
    EXPECT_TRUE(save.setFirstLaunch(false));
    EXPECT_TRUE(saved());
    EXPECT_FALSE(save.isFirstLaunch());

    EXPECT_FALSE(save.isPrompt(12));
    save.addPrompt(12, false);
    EXPECT_TRUE(save.isPrompt(12));
    EXPECT_FALSE(save.isPrompt(13));

    save.setNickName("Ann", false);
    EXPECT_EQ(save.getNickName(), "Ann");
}

namespace {

// A host that answers with a device model the test can change.
class TestHost : public HostBridge {
public:
    std::string model = "Pebble 3";
    const char* getDeviceId() override { return "id"; }
    const char* getPackageName() override { return "pkg"; }
    const char* getVersionCode() override { return "1"; }
    const char* getImei() override { return ""; }
    const char* getImsi() override { return ""; }
    const char* getDeviceName() override { return "dev"; }
    // The pointer refers to the string above and is good only until the model is changed.
    const char* getDeviceModel() override { return model.c_str(); }
    const char* getChannel() override { return "1"; }
};

}  // namespace

TEST_F(SaveData, DefaultNicknameIsMadeOncePerRun) {
    auto host = std::make_unique<TestHost>();
    // install() takes over the host, so a plain pointer is kept beforehand to change the model
    // later.
    TestHost* hostView = host.get();
    HostBridge::install(std::move(host));
    // The default is "Bubbler" followed by the device model, made when a name is first asked for
    // and none is set.
    EXPECT_EQ(save.getNickName(), "BubblerPebble 3");
    hostView->model = "Slate 9";
    EXPECT_EQ(save.getNickName(), "BubblerPebble 3");
    save.setNickName("Ann", false);
    EXPECT_EQ(save.getNickName(), "Ann");
    // An empty name brings the default back. It is still the one made from "Pebble 3", although
    // the model has changed and another name was set in between.
    save.setNickName("", false);
    EXPECT_EQ(save.getNickName(), "BubblerPebble 3");
}

namespace {

// Seconds since the epoch of a local wall-clock time in the current time zone.
time_t localTime(int year, int month, int day, int hour, int minute) {
    struct tm t = {};
    // struct tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // Leaves it to mktime() to work out whether daylight saving applies in the current zone.
    t.tm_isdst = -1;
    return mktime(&t);
}

time_t utcTime(int year, int month, int day, int hour, int minute) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // timegm() reads the fields as UTC whatever TZ says, so these moments stay the same when the
    // zone changes.
    return timegm(&t);
}

// Switches the zone of the whole process for one block and puts the old one back at its end, even
// when a failed assertion returns early. Scopes may be nested, since each restores what it found.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* old = getenv("TZ");
        hadOld = old != nullptr;
        // Copied before setenv(), which may invalidate the pointer that getenv() returned.
        if (old) previous = old;
        setenv("TZ", zone, 1);
        // The C library picks up the changed variable here; localtime_r(), for one, need not look
        // at TZ again by itself.
        tzset();
    }
    ~ZoneScope() {
        // A TZ that was not set before is removed again, not left as an empty string, which would
        // be a different setting.
        if (hadOld) setenv("TZ", previous.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool hadOld = false;
    std::string previous;
};

}  // namespace

TEST_F(SaveData, LotteryDayIsTheLocalCalendarDay) {
    struct Case {
        const char* zone;
        time_t drawn;
        time_t checked;
        bool today;
    };
    std::vector<Case> cases;
    {
        // A POSIX zone counts westward, so -9 means UTC+9. The rows must be built inside this
        // scope because localTime() uses the zone in force when it is called.
        ZoneScope zone("XST-9");  // nine hours east of UTC, no daylight saving
        cases = {
            {"XST-9", localTime(2026, 3, 14, 23, 59), localTime(2026, 3, 15, 0, 1), false},
            {"XST-9", localTime(2026, 3, 15, 0, 1), localTime(2026, 3, 15, 23, 59), true},
            {"XST-9", localTime(2026, 12, 31, 12, 0), localTime(2027, 12, 31, 12, 0), false},  // a year on
            {"XST-9", localTime(2026, 3, 15, 12, 0), localTime(2026, 3, 15, 11, 0), true},   // clock set back
            {"XST-9", 0, localTime(2026, 3, 15, 12, 0), false},                             // never drawn
        };
    }
    // The same two moments fall on one day or on two depending on the player's zone.
    const time_t utc2330 = utcTime(2026, 3, 14, 23, 30), utc0030 = utcTime(2026, 3, 15, 0, 30);
    // The reverse of the pair above: one day in UTC but two in the eastern zone. Together the
    // pairs rule out both a comparison of UTC days and a fixed 24-hour wait.
    const time_t utc1450 = utcTime(2026, 3, 15, 14, 50), utc1510 = utcTime(2026, 3, 15, 15, 10);
    cases.push_back({"XST-9", utc2330, utc0030, true});   // 08:30 and 09:30 local
    cases.push_back({"UTC0", utc2330, utc0030, false});
    cases.push_back({"XST-9", utc1450, utc1510, false});  // 23:50 and 00:10 local
    cases.push_back({"UTC0", utc1450, utc1510, true});
    for (const Case& c : cases) {
        // The check itself also has to run in the case's zone; the scope the rows were built in
        // has already ended.
        ZoneScope zone(c.zone);
        SCOPED_TRACE(testing::Message() << c.zone << ": drawn " << c.drawn << ", checked " << c.checked);
        save.x_LastLotteryTime = static_cast<int>(c.drawn);
        Clock::set(c.checked);
        EXPECT_EQ(save.isTodayLotteryDraw(), c.today);
    }

    // Draw and check share one moment here, so the zone in force outside the scopes does not
    // matter. The loop only set the field directly, so the file found below comes from
    // setTodayLotteryDraw().
    Clock::set(utc1450);
    save.setTodayLotteryDraw(true);
    EXPECT_EQ(save.x_LastLotteryTime, static_cast<int>(utc1450));
    EXPECT_TRUE(saved());
    EXPECT_TRUE(save.isTodayLotteryDraw());
}
