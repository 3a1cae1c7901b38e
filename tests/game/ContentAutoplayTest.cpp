// The autoplay bot's shot choice (ShotChooser) on boards made by hand in a real
// level scene: the chosen shot is the one the game then plays out, it goes for bursts, and
// choosing leaves the real scene and the random generator untouched.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ShotChooser.h"
#include "WriteData.h"
#include "engine/net/Analytics.h"
#include "tests/support/TextFiles.h"
#include "engine/resources/SpriteFrameCache.h"
#include "../scenario/ShotScene.h"
#include "ContentData.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sys/wait.h>

namespace {
class ContentAutoplay : public ShotScene {
protected:
    std::vector<int> kinds() const {
        std::vector<int> out;
        for (BubbleSprite* b : board->getAllBalls()) out.push_back(b ? int(b->bubbleType) : 0);
        return out;
    }
    // Fires the plan in the real scene and plays the turn out.
    bool play(const autoplay::ShotPlan& plan) {
        scene->shootTo(plan.target);
        return runTurn();
    }
    autoplay::ShotChooser chooser;
};
}  // namespace

TEST_F(ContentAutoplay, ChosenShotBurstsTheReachableGroupAndScoresWhatItForetold) {
    makeBoard({"1 1 1 1 1 1 1 1 1", "1 1 1 3 3 1 1 1 1"});
    ASSERT_NE(scene->putShootBubble(BubbleType(3)), nullptr);
    autoplay::ShotPlan plan = chooser.choose(scene);
    ASSERT_TRUE(plan.valid);
    EXPECT_GT(plan.angle, 15.0f);
    EXPECT_LT(plan.angle, 165.0f);
    EXPECT_GE(plan.removed, 3);
    EXPECT_GT(plan.score, 0);
    ASSERT_TRUE(play(plan));
    for (int k : kinds()) EXPECT_NE(k, 3) << "the group of 3 is still on the board";
    EXPECT_EQ(scene->getScoreData().getScore(), plan.score);
}

TEST_F(ContentAutoplay, ChoosingLeavesTheRealSceneAndTheRandomSequenceAlone) {
    makeBoard({"1 2 1 2 1 2 1 2 1", "2 1 2 1 2 1 2 1 2", "1 1 . . . . . 2 2"});
    BubbleSprite* loaded = scene->putShootBubble(BubbleType(2));
    ASSERT_NE(loaded, nullptr);
    std::vector<int> before = kinds();
    unsigned short seed[3] = {1, 2, 3};
    seed48(seed);
    double expected = drand48();
    seed48(seed);
    autoplay::ShotPlan plan = chooser.choose(scene);
    EXPECT_TRUE(plan.valid);
    EXPECT_EQ(drand48(), expected);
    EXPECT_EQ(kinds(), before);
    EXPECT_EQ(scene->getScoreData().getScore(), 0);
    EXPECT_EQ(scene->getLoadedBubble(), loaded);
    EXPECT_FALSE(scene->getIsShoot());
}

// The probe is a level of its own, made and played out while the bot chooses: none of it is
// heard, reported (its level start above all) or saved.
TEST_F(ContentAutoplay, TrialFlightsAreNeitherHeardNorReportedNorSaved) {
    makeBoard({"1 1 1 1 1 1 1 1 1", "1 1 1 3 3 1 1 1 1", "2 2 . . . . . 2 2"});
    ASSERT_NE(scene->putShootBubble(BubbleType(3)), nullptr);
    ASSERT_TRUE(WriteData::instance()->saveInfo());
    const std::string saved = testfiles::readFile(WriteData::savePath());
    const int gold = WriteData::instance()->x_gold;
    AudioService::instance().playEffect("res/sound/before.ogg");
    const std::vector<AudioRecord> heard = AudioService::instance().records();
    const std::vector<std::string> reported = Analytics::instance().buffered();

    autoplay::ShotPlan plan = chooser.choose(scene);
    ASSERT_TRUE(plan.valid);
    EXPECT_GE(plan.removed, 3) << "the trials burst and drop";
    EXPECT_EQ(AudioService::instance().records().size(), heard.size());
    EXPECT_EQ(Analytics::instance().buffered(), reported);
    EXPECT_EQ(testfiles::readFile(WriteData::savePath()), saved);
    EXPECT_EQ(WriteData::instance()->x_gold, gold);
    EXPECT_FALSE(AudioService::instance().isMuted()) << "the real level is heard again";
    EXPECT_FALSE(Analytics::instance().isMuted());

    ASSERT_TRUE(play(plan));
    EXPECT_GT(AudioService::instance().records().size(), heard.size()) << "the real shot is heard";
}

TEST_F(ContentAutoplay, WithNothingToBurstTheShotStillLandsBesideItsColour) {
    makeBoard({"1 1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1 5"});
    ASSERT_NE(scene->putShootBubble(BubbleType(5)), nullptr);
    autoplay::ShotPlan plan = chooser.choose(scene);
    ASSERT_TRUE(plan.valid);
    EXPECT_EQ(plan.removed, 0);
    const unsigned count = board->countAllBalls();
    ASSERT_TRUE(play(plan));
    EXPECT_EQ(board->countAllBalls(), count + 1);
    // The new 5 touches the old one.
    int fives = 0;
    for (int k : kinds()) fives += k == 5;
    ASSERT_EQ(fives, 2);
    BubbleSprite* old = board->getBall(2, 9);
    ASSERT_NE(old, nullptr);
    bool touching = false;
    for (BubbleSprite* n : board->getAroundExistByPostion(2, 9)) touching = touching || n->bubbleType == 5;
    EXPECT_TRUE(touching);
}

// Meeting a down bubble removes it, but pulls the whole board three rows nearer the fail line: the
// bot takes a plain landing instead, although the straight shot it passes over is its first try.
TEST_F(ContentAutoplay, ADownBubbleIsNotTakenForARemoval) {
    const std::vector<std::string> rows = {"1 1 1 1 41 1 1 1 1", "1 1 1 . . . 1 1 1"};
    makeBoard(rows);
    const unsigned count = board->countAllBalls();
    // The shot to pass over is there to take: straight up meets the down bubble.
    ASSERT_NE(scene->putShootBubble(BubbleType(3)), nullptr);
    scene->shootTo({scene->getShootStartX(), scene->getShootStartY() + 100});
    ASSERT_TRUE(runTurn());
    ASSERT_EQ(kindAt(1, 5), 0);
    ASSERT_EQ(board->countAllBalls(), count - 1);  // met and taken away, nothing landed

    for (BubbleSprite* b : board->getAllBalls())
        if (b) board->removeBubble(b);
    makeBoard(rows);
    ASSERT_NE(scene->putShootBubble(BubbleType(3)), nullptr);
    autoplay::ShotPlan plan = chooser.choose(scene);
    ASSERT_TRUE(plan.valid);
    EXPECT_FALSE(plan.pullsDown);
    ASSERT_TRUE(play(plan));
    EXPECT_EQ(kindAt(1, 5), 41);
    EXPECT_EQ(board->countAllBalls(), count + 1);  // the shot landed
}

// The board is cleared a second after the boss's last hit; the bot fires nothing in that second
// (a bubble landing then would be swept away under the level's feet).
TEST_F(ContentAutoplay, NoShotOnceTheBossIsBeaten) {
    SpriteFrameCache::instance().addFrame("101.png", SpriteFrameCache::instance().frame("1.png"));
    Session::sharedSession()->selectedLargeLevel = 9999;  // no record: one hit beats the boss
    makeBoard({"1 1 1 . 101 . 1 1 1"});
    ASSERT_NE(scene->getBoss(), nullptr);
    ASSERT_NE(scene->putShootBubble(BubbleType(3)), nullptr);
    autoplay::ShotPlan plan = chooser.choose(scene);
    ASSERT_TRUE(plan.valid);
    EXPECT_TRUE(plan.hitsBoss);
    EXPECT_TRUE(plan.wins);
    ASSERT_TRUE(play(plan));
    ASSERT_TRUE(scene->getIsPass());
    ASSERT_FALSE(scene->getIsEnd());
    ASSERT_NE(scene->putShootBubble(BubbleType(1)), nullptr);
    EXPECT_FALSE(chooser.choose(scene).valid);
}

// The targets a less exact player picks from: each outcome once, best first, aimed at the middle
// of its window of angles, and that middle really reaches it when fired.
TEST_F(ContentAutoplay, TargetsAreDistinctBestFirstAndTheirMiddleAngleReachesThem) {
    makeBoard({"1 1 1 1 1 1 1 1 1", "1 1 1 3 3 1 1 1 1"});
    ASSERT_NE(scene->putShootBubble(BubbleType(3)), nullptr);
    const std::vector<autoplay::ShotPlan> targets = chooser.targets(scene, BubbleType(3));
    ASSERT_GE(targets.size(), 3u);
    EXPECT_EQ(targets.front().value, chooser.choose(scene, false).value);
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE("target " + std::to_string(i));
        EXPECT_GT(targets[i].window, 0.0f);
        EXPECT_GT(targets[i].angle, 15.0f);
        EXPECT_LT(targets[i].angle, 165.0f);
        if (i > 0) EXPECT_GE(targets[i - 1].value, targets[i].value);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(targets[i].landedRow == targets[j].landedRow && targets[i].landedColumn == targets[j].landedColumn);
    }
    const autoplay::ShotPlan best = targets.front();
    ASSERT_GE(best.removed, 3);
    ASSERT_TRUE(play(best));
    for (int k : kinds()) EXPECT_NE(k, 3) << "the middle of the best window missed the group";
}

// The player model at both paces on the first level, through the real level screen: it wins,
// and it shoots at a person's pace, not the bot's 0.7 s.
TEST(ContentAutoplaySample, ThePlayerModelsWinTheFirstLevelAtAPersonsPace) {
    const std::string tool = std::string(ORBFLICK_BINARY_DIR) + "/autoplay";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "autoplay is not built (content tools off)";
    for (const char* player : {"casual", "skilled"}) {
        SCOPED_TRACE(player);
        std::string cmd = "cd \"" ORBFLICK_SOURCE_DIR "\" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \"" + tool +
                          "\" --levels 1 --runs 3 --player " + player + " 2>/dev/null";
        FILE* out = popen(cmd.c_str(), "r");
        ASSERT_NE(out, nullptr);
        int runs = 0, wins = 0;
        char line[512];
        while (std::fgets(line, sizeof line, out)) {
            int level = 0, run = 0, score = 0, shots = 0, left = 0, stars = 0;
            char result[16] = {0};
            float seconds = 0;
            if (std::sscanf(line, "level %d run %d: %15s score %d shots %d time %f s, %d bubbles left, %d stars", &level,
                            &run, result, &score, &shots, &seconds, &left, &stars) < 7)
                continue;
            SCOPED_TRACE(line);
            ++runs;
            wins += std::string(result) == "won";
            ASSERT_GT(shots, 0);
            EXPECT_GT(seconds / float(shots), 2.0f);
            if (std::string(result) == "won") {
                EXPECT_GE(stars, 1);
                EXPECT_LE(stars, 3);
            }
        }
        pclose(out);
        EXPECT_EQ(runs, 3);
        EXPECT_GE(wins, 2);
    }
}

// A level list the game cannot play is refused before any run, naming what is wrong, rather
// than played as levels lost in every run.
TEST(ContentAutoplaySample, LevelsTheGameDoesNotHaveAreRefused) {
    const std::string tool = std::string(ORBFLICK_BINARY_DIR) + "/autoplay";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "autoplay is not built (content tools off)";
    struct Case {
        const char* levels;
        const char* says;
    } cases[] = {{"108-109", "level 109 does not exist: the game has levels 1 to 108"},
                 {"1-2000000000", "bad level list"}, {"0-3", "bad level list"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        std::string cmd = "cd \"" ORBFLICK_SOURCE_DIR "\" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \"" + tool +
                          "\" --runs 1 --levels " + c.levels + " 2>&1";
        FILE* out = popen(cmd.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char line[512];
        while (std::fgets(line, sizeof line, out)) text += line;
        const int status = pclose(out);
        EXPECT_EQ(WEXITSTATUS(status), 2) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find(" run 0:"), std::string::npos) << "no level was played";
    }
}

// The first two chapters walked from a fresh save as a person moves through them: the map, the
// chapter's button, its grid, a card, the level, back to the map. Each chapter must open on the
// stars its gate asks for (scripts/walkthrough walks all twelve).
TEST(ContentAutoplaySample, TheSkilledModelWalksIntoTheThirdChapterFromAFreshSave) {
    const std::string tool = std::string(ORBFLICK_BINARY_DIR) + "/autoplay";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "autoplay is not built (content tools off)";
    std::string cmd = "cd \"" ORBFLICK_SOURCE_DIR "\" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \"" + tool +
                      "\" --walk 2 --player skilled 2>/dev/null";
    FILE* out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::map<int, int> held, asked;
    std::set<int> won;
    std::string all;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        all += line;
        int chapter = 0, need = 0, have = 0, level = 0, replays = 0;
        if (std::sscanf(line, "walk: chapter %d opened (%d stars asked, %d held after the first pass, %d replays)",
                        &chapter, &need, &have, &replays) == 4) {
            asked[chapter] = need;
            held[chapter] = have;
        }
        char result[8] = {0};
        if (std::sscanf(line, "walk: level %d %7s", &level, result) == 2 && std::string(result) == "won")
            won.insert(level);
    }
    const int status = pclose(out);
    SCOPED_TRACE(all);
    EXPECT_EQ(status, 0);
    for (int chapter : {2, 3}) {
        ASSERT_EQ(asked.count(chapter), 1u) << "chapter " << chapter << " never opened";
        EXPECT_GT(asked[chapter], 9) << "a gate that only asks for every level won";
    }
    EXPECT_EQ(won.size(), 18u);
    EXPECT_TRUE(won.count(1) && won.count(18));
}

// The bot on a sample of shipped levels, from the first chapter to the last: key levels early and
// late, an early boss and the hardest one (chapter 11's), each played three times. Every level is
// meant to be won by the bot in at least 80 % of its runs, so each sampled level must be won in at
// least two of three, and every run must come to an end (won or lost) rather than run out of time.
TEST(ContentAutoplaySample, TheBotWinsSampledLevels) {
    const std::string tool = std::string(ORBFLICK_BINARY_DIR) + "/autoplay";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "autoplay is not built (content tools off)";
    const content::Content& c = content::shipped();
    ASSERT_TRUE(c.mapsRead);
    const std::vector<int> sample = {1, 28, 45, 64, 99, 100};
    std::string list;
    for (int level : sample) list += (list.empty() ? "" : ",") + std::to_string(level);
    std::string cmd = "cd \"" ORBFLICK_SOURCE_DIR "\" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \"" + tool +
                      "\" --levels " + list + " --runs 3 --max-seconds 300 2>/dev/null";
    FILE* out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::map<int, int> runs, wins;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        int level = 0, run = 0, score = 0, shots = 0, left = 0;
        char result[16] = {0};
        float seconds = 0;
        if (std::sscanf(line, "level %d run %d: %15s score %d shots %d time %f s, %d bubbles left", &level, &run, result,
                        &score, &shots, &seconds, &left) != 7) {
            continue;
        }
        SCOPED_TRACE(line);
        ++runs[level];
        EXPECT_GT(shots, 0);
        EXPECT_GT(score, 0);
        if (std::string(result) == "won") {
            ++wins[level];
            EXPECT_EQ(left, 0) << "a won level leaves its board empty";
        } else {
            EXPECT_STREQ(result, "lost") << "the run neither ended nor was won";
        }
    }
    pclose(out);
    for (int level : sample) {
        EXPECT_EQ(runs[level], 3) << "level " << level;
        EXPECT_GE(wins[level], 2) << "level " << level;
    }
}
