/*
 * Checks the sound service both as a recorder, which only notes the calls it gets, and as a real
 * mixer on SDL's dummy driver. AudioService is one shared object for the whole process, so each
 * test first puts it in the state it needs, with useRecorder() or openDevice(). Tests that need a
 * device are skipped where none can be opened. After shutdown, or when the mixer library cannot be
 * loaded, the service is a recorder again, so game code can go on calling it.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ResTestFiles.h"
#include "tests/support/FreshProcess.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Log.h"

using Op = AudioRecord::Op;

// The calls are made in a fixed order, and the list of operations further down has to match it
// entry for entry; a call added here needs an entry there, and may shift the index used for
// records()[7].
TEST(AudioService, RecorderKeepsEveryCallAndTheMusicState) {
    AudioService& audio = AudioService::instance();
    audio.useRecorder();
    ASSERT_TRUE(audio.isRecording());

    audio.preloadMusic("res/audios/menu.mp3");
    EXPECT_FALSE(audio.isMusicPlaying()) << "preloading plays nothing";
    audio.playMusic("res/audios/menu.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.setMusicVolume(1.5f);
    EXPECT_EQ(audio.musicVolume(), 1.0f) << "volumes are clamped to 0..1";
    int pop = audio.playEffect("res/audios/pop.ogg");
    int loop = audio.playEffect("res/audios/warn.ogg", true);
    EXPECT_NE(pop, 0);
    EXPECT_NE(pop, loop) << "each play has its own id";
    audio.stopEffect(loop);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    // Has no effect on the state but is still recorded, so ResumeMusic is the last entry in the
    // list below.
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying()) << "resuming stopped music plays nothing";

    std::vector<Op> ops;
    for (const AudioRecord& rec : audio.records()) ops.push_back(rec.op);
    EXPECT_EQ(ops, (std::vector<Op>{Op::PreloadMusic, Op::PlayMusic, Op::PauseMusic, Op::ResumeMusic,
                                    Op::MusicVolume, Op::PlayEffect, Op::PlayEffect, Op::StopEffect,
                                    Op::PauseEffects, Op::ResumeEffects, Op::StopMusic, Op::ResumeMusic}));

    // Music and effects come back in one list in the order they were played; the preload is not
    // counted as a play.
    auto plays = audio.plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].file, "res/audios/menu.mp3");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[1].file, "res/audios/pop.ogg");
    EXPECT_FALSE(plays[1].loop);
    EXPECT_EQ(plays[2].id, loop);
    // Entry 7 is the StopEffect: preload, play, pause, resume, volume and two effects take 0 to 6.
    EXPECT_EQ(audio.records()[7].id, loop) << "the stop names the looping effect";

    // Choosing the recorder again starts with an empty record.
    audio.useRecorder();
    EXPECT_TRUE(audio.records().empty());
}

namespace {
// A short mono 16-bit WAV of silence.
std::string silentWav(int samples) {
    // WAV numbers are little-endian; writing them byte by byte gives the same file whatever the
    // machine's own byte order.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Two bytes for each 16-bit sample, all zero, which is silence in signed PCM.
    std::string data(size_t(samples) * 2, '\0');
    // The first size counts everything after itself: 36 bytes of header plus the data. With 2205
    // samples the data is 4410 bytes, so it is 4446. One channel of 2 bytes at 22050 samples a
    // second gives the 44100 bytes a second, and the sound lasts 0.1 s.
    return "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
           u32(44100) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
}
}  // namespace

TEST(AudioService, MixerBackendPlaysOnTheDummyDevice) {
    testprocess::expectNotLoadedAtStart("libSDL2_mixer-2.0.so.0",
                                        "the mixer library is not loaded before a device is opened");
    std::string dir = scratchDir("audio");
    writeText(dir + "res/audios/tick.wav", silentWav(2205));
    // The sound paths below are relative to the resource root, so the root has to point at the
    // scratch directory before anything is played.
    ResourceRootGuard guard(dir);
    // Has to be set before openDevice(), since SDL reads it when its audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real sound card in tests
    AudioService& audio = AudioService::instance();
    if (!audio.openDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
    EXPECT_FALSE(audio.isRecording());
    int id = audio.playEffect("res/audios/tick.wav");
    EXPECT_NE(id, 0);
    // The missing file is expected to log an error; quiet mode keeps that out of the test output.
    logSetQuiet(true);
    EXPECT_EQ(audio.playEffect("res/audios/missing.wav"), 0) << "a missing sound plays nothing";
    logSetQuiet(false);
    audio.stopEffect(id);
    audio.stopEffect(12345);  // unknown ids are ignored
    EXPECT_FALSE(audio.isMusicPlaying());
    // Closing the device puts the service back to recording.
    audio.shutdown();
    EXPECT_TRUE(audio.isRecording());
}

// A damaged or missing sound is read and reported once, not at every play (a burst sound
// plays a few times a shot): each play after the first finds the failure remembered.
TEST(AudioService, ADamagedSoundIsReportedOnceNotAtEveryPlay) {
    std::string dir = scratchDir("audio-damaged");
    writeText(dir + "res/audios/broken.mp3", std::string(100, '\x7f'));
    // Starts like an MP3 with an ID3 tag but holds no sound, so the failure shows only when the
    // file is decoded.
    writeText(dir + "res/audios/broken-music.mp3", "ID3 and nothing more");
    ResourceRootGuard guard(dir);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioService& audio = AudioService::instance();
    if (!audio.openDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
    logCaptureBegin();
    logSetQuiet(true);
    // Three rounds over three bad files make nine failing plays, for which three log lines are
    // allowed. Music and effects are both tried.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.playEffect("res/audios/broken.mp3"), 0);
        EXPECT_EQ(audio.playEffect("res/audios/missing.mp3"), 0);
        audio.playMusic("res/audios/broken-music.mp3", true);
    }
    logSetQuiet(false);
    std::vector<std::string> lines = logCaptureEnd();
    EXPECT_EQ(lines.size(), 3u) << "one line for each of the three files";
    // The slash ties the match to the start of the file name, and the count shows that the three
    // lines are one for each file rather than three for the same one.
    for (const char* file : {"broken.mp3", "missing.mp3", "broken-music.mp3"})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(std::string("/") + file) != std::string::npos; }),
                  1)
            << file;
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.shutdown();
}

TEST(AudioService, AMissingMixerLibraryLeavesTheRecorderWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioService& audio = AudioService::instance();
    audio.useRecorder();
    // Has to come before openDevice(), which is where the library is loaded. The name is one that
    // no system is expected to have.
    AudioService::setSoundLibrary("libno-such-mixer.so.0");
    logCaptureBegin();
    logSetQuiet(true);
    EXPECT_FALSE(audio.openDevice());
    // The second failure must not add a log line; the size check below depends on it.
    EXPECT_FALSE(audio.openDevice()) << "asked again, the answer stays";
    logSetQuiet(false);
    std::vector<std::string> lines = logCaptureEnd();
    ASSERT_EQ(lines.size(), 1u) << "the missing library is reported once";
    EXPECT_NE(lines[0].find("sound: cannot open libno-such-mixer.so.0"), std::string::npos) << lines[0];
    EXPECT_TRUE(audio.isRecording());
    // The file does not have to exist, because the recorder only notes the call.
    audio.playEffect("res/audios/tick.wav");
    ASSERT_EQ(audio.plays().size(), 1u) << "the game's sound calls still go somewhere";
    // The library name is a setting for the whole process, so it is put back for whatever opens a
    // device next.
    AudioService::setSoundLibrary("libSDL2_mixer-2.0.so.0");
}
