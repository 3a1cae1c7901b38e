// Repeatable runs: the input log's text form, and a recorded run played back in a fresh save
// ending exactly where the recorded one did.
#include <cstdio>

#include "PlayerRun.h"
#include "engine/platform/InputLog.h"

using namespace playertest;

TEST(PlayerInputLog, RecorderWritesWhatTheLoaderReadsBackExactly) {
    Player player;
    const std::string path = player.path("run.log");
    InputRecorder recorder;
    ASSERT_TRUE(recorder.open(path, true, 1767225600, 3));
    const Vec2 odd(0.1f, 1.0f / 3.0f);  // floats with no short decimal form
    recorder.touch(12, TouchPhase::Began, odd);
    recorder.touch(12, TouchPhase::Moved, Vec2(479.99f, 12345.5f));
    recorder.back(12);
    recorder.touch(40, TouchPhase::Cancelled, Vec2(-3, 0));
    recorder.close(41);

    InputLog log;
    std::string error;
    ASSERT_TRUE(log.load(path, error)) << error;
    EXPECT_TRUE(log.hasClock);
    EXPECT_EQ(log.clock, 1767225600);
    EXPECT_EQ(log.level, 3);
    ASSERT_TRUE(log.hasEnd);
    EXPECT_EQ(log.endFrame, 41u);
    ASSERT_EQ(log.events.size(), 4u);
    EXPECT_EQ(log.events[0].location.x, odd.x);
    EXPECT_EQ(log.events[0].location.y, odd.y);
    EXPECT_EQ(log.events[1].phase, TouchPhase::Moved);
    EXPECT_EQ(log.events[2].kind, InputEvent::Kind::Back);
    EXPECT_EQ(log.events[3].frame, 40u);
    EXPECT_EQ(log.events[3].phase, TouchPhase::Cancelled);

    // Events come out in their frames, and one whose frame was skipped is not lost.
    InputReplay replay(log);
    std::vector<std::uint64_t> frames;
    auto sink = [&](const InputEvent& e) { frames.push_back(e.frame); };
    replay.feed(11, sink);
    EXPECT_TRUE(frames.empty());
    replay.feed(12, sink);
    EXPECT_EQ(frames.size(), 3u);
    replay.feed(50, sink);
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_TRUE(replay.exhausted());
}

TEST(PlayerInputLog, UnreadableLogsNameTheLine) {
    Player player;
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"", "empty"},
        {"orbflick-input 2\n", ":1: not an input log"},
        {"orbflick-input 1\n5 touch began 1 2\n4 touch ended 1 2\n", ":3: frames go backwards"},
        {"orbflick-input 1\n5 touch pressed 1 2\n", ":2: a touch wants"},
        {"orbflick-input 1\n5 touch began 1\n", ":2: a touch wants"},
        {"orbflick-input 1\n5 touch began 1 2 3\n", ":2: a touch wants"},
        {"orbflick-input 1\n5 back now\n", ":2: back takes nothing"},
        {"orbflick-input 1\n5 jump\n", ":2: unknown event"},
        {"orbflick-input 1\nclock yesterday\n", ":2: clock"},
        {"orbflick-input 1\nlevel 0\n", ":2: level"},
        {"orbflick-input 1\nspeed 2\n", ":2: unknown line"},
        {"orbflick-input 1\n9 end\n10 back\n", ":3: nothing may follow"},
        {"orbflick-input 1\n9 back\n8 end\n", ":3: "},
        // Numbers out of range: once an uncaught exception (past 2^64) or an absurd value handed on.
        {"orbflick-input 1\n18446744073709551616 back\n", ":2: the frame number 18446744073709551616 is past 2^64"},
        {"orbflick-input 1\n99999999999999999999999 touch began 1 2\n", ":2: the frame number"},
        {"orbflick-input 1\nclock 99999999999999999999\n", ":2: clock"},
        {"orbflick-input 1\nclock -5\n", ":2: clock"},
        {"orbflick-input 1\nclock 12abc\n", ":2: clock"},
        {"orbflick-input 1\nlevel 4294967297\n", ":2: level"},
        {"orbflick-input 1\n5 touch began 1e30 2\n", ":2: a touch wants"},
        {"orbflick-input 1\n5 touch began inf 2\n", ":2: a touch wants"},
        {"orbflick-input 1\n5 touch began 1 nan\n", ":2: a touch wants"},
        {"orbflick-input 1\n5 touch began 1x 2\n", ":2: a touch wants"},
        {"orbflick-input 99999999999\n", ":1: not an input log"},
    };
    for (const Case& c : cases) {
        writeFile(player.path("bad.log"), c.text);
        InputLog log;
        std::string error;
        EXPECT_FALSE(log.load(player.path("bad.log"), error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    }
    // Comments, blank lines and Windows line ends are fine.
    writeFile(player.path("ok.log"), "# a bug report\r\norbflick-input 1\r\n\r\n7 back\r\n");
    InputLog log;
    std::string error;
    EXPECT_TRUE(log.load(player.path("ok.log"), error)) << error;
    EXPECT_EQ(log.events.size(), 1u);
}

// A log the loader refuses stops the player with status 2 and the line; so does a recording that
// cannot be written (a full disk).
TEST(PlayerInputLog, TheNumbersOfALogAndAFullDiskStopThePlayerWithStatus2) {
    Player player;
    writeFile(player.path("huge.log"), "orbflick-input 1\n18446744073709551616 back\n");
    Outcome replay = player.run({"--headless", "--replay", player.path("huge.log")});
    EXPECT_EQ(replay.status, 2) << replay.err;
    EXPECT_NE(replay.err.find("huge.log:2: the frame number"), std::string::npos) << replay.err;

    Outcome full = player.run({"--headless", "--frames", "5", "--save-dir", player.path("save"), "--record", "/dev/full"});
    EXPECT_EQ(full.status, 2) << full.err;
    EXPECT_NE(full.err.find("cannot write the input log \"/dev/full\""), std::string::npos) << full.err;

    InputRecorder recorder;
    EXPECT_FALSE(recorder.open("/dev/full", true, 1, 1));
    EXPECT_FALSE(recorder.isOpen());
}

// The bot plays level 1 for a while with the clock fixed, recording; the recording played back
// in a fresh save (its clock and level come from the file) ends with the same save file and the
// same last picture. Without the recorded touches the picture differs, so the touches matter.
TEST(PlayerReplay, RecordedRunReplaysToTheSameSaveAndPicture) {
    Player recorded, replayed, untouched;
    const std::string log = recorded.path("run.log");
    Outcome first = recorded.run({"--headless", "--level", "1", "--autoplay", "--clock", "1767225600", "--frames", "1500",
                              "--save-dir", recorded.dir, "--record", log, "--screenshot", "last.png"});
    ASSERT_TRUE(first.status == 0 || first.status == 1) << first.err;
    const std::string logText = readFile(log);
    ASSERT_NE(logText.find(" touch ended "), std::string::npos) << "the bot made no move";
    // The recording closes with the frame the run ended on: 1500, or earlier when the bot has won.
    const std::size_t lastLine = logText.rfind('\n', logText.size() >= 2 ? logText.size() - 2 : 0);
    int endFrame = 0;
    char word[8] = {0};
    ASSERT_EQ(std::sscanf(logText.c_str() + (lastLine == std::string::npos ? 0 : lastLine + 1), "%d %7s", &endFrame, word), 2)
        << logText.substr(logText.size() > 200 ? logText.size() - 200 : 0);
    EXPECT_STREQ(word, "end");
    EXPECT_GT(endFrame, 0);
    EXPECT_LE(endFrame, 1500);

    Outcome second = replayed.run({"--headless", "--save-dir", replayed.dir, "--replay", log, "--screenshot", "last.png"});
    EXPECT_EQ(second.status, first.status) << second.err;
    const std::string save = readFile(recorded.path("writeData.txt"));
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(readFile(replayed.path("writeData.txt")), save);
    EXPECT_EQ(readFile(replayed.path("last.png")), readFile(recorded.path("last.png")));

    Outcome third = untouched.run({"--headless", "--level", "1", "--clock", "1767225600", "--frames", "1500",
                               "--save-dir", untouched.dir, "--screenshot", "last.png"});
    ASSERT_TRUE(third.status == 0 || third.status == 1) << third.err;
    EXPECT_NE(readFile(untouched.path("last.png")), readFile(recorded.path("last.png")));
}
