/*
 * Runs the game's audio operations against an AudioService switched to a recorder, then checks
 * what was recorded instead of any audible output. Tests set the music and sound flags, call the
 * engine, and filter the record list by kind of operation. The service, the engine and the flags
 * are reached through shared instances, so the fixture puts them into a known state before a test
 * and turns the flags back on afterwards. One table of sounds drives the play, switch-off and
 * preload checks.
 */
#include <set>
#include <string>
#include <vector>

#include "GameAudioEngine.h"
#include "KitFixture.h"
#include "WriteData.h"
#include "engine/audio/AudioService.h"

namespace {

using Op = AudioRecord::Op;

// The file name has no directory; tests put "res/audios/" in front before comparing it with a
// record.
struct SoundCase {
    const char* file;
    // Returns the id of the started effect, or 0 when nothing was played.
    int (GameAudioEngine::*play)();
};

// Every sound operation and the file it plays.
const SoundCase kSounds[] = {
    {"sound_bomb.mp3", &GameAudioEngine::soundBomb},
    {"sound_bossLittleSkill.mp3", &GameAudioEngine::soundBossSep},
    {"sound_bossStrongSkill.mp3", &GameAudioEngine::soundBossLar},
    {"sound_bossAppear.mp3", &GameAudioEngine::soundBossCome},
    {"sound_bossFight.mp3", &GameAudioEngine::soundBossAttacked},
    {"sound_ballClack.ogg", &GameAudioEngine::soundComClack},
    {"sound_ballDispel.mp3", &GameAudioEngine::soundBubDel},
    {"sound_ballShoot.mp3", &GameAudioEngine::soundBubShoot},
    {"sound_ballHitSplit.mp3", &GameAudioEngine::soundBubSplit},
    {"sound_ballHitdye.mp3", &GameAudioEngine::soundBubDye},
    {"sound_ballHitEmpty.mp3", &GameAudioEngine::soundBubEmpty},
    {"sound_arrowShoot.mp3", &GameAudioEngine::soundBubSteelShoot},
    {"sound_ballHitArrowBombClack.mp3", &GameAudioEngine::soundBubSteelClack},
    {"sound_ballHitWood.ogg", &GameAudioEngine::soundBubWood},
    {"sound_ballHitStone.ogg", &GameAudioEngine::soundBubStone},
    {"sound_menu1.mp3", &GameAudioEngine::soundMenu1},
    {"sound_menu2.mp3", &GameAudioEngine::soundMenu2},
    {"sound_menuCannotClick.mp3", &GameAudioEngine::soundMenuUnable},
    {"sound_select.mp3", &GameAudioEngine::soundSelect},
    {"sound_success.mp3", &GameAudioEngine::soundSuccess},
    {"sound_failure.mp3", &GameAudioEngine::soundFailure},
    {"sound_getScore.mp3", &GameAudioEngine::soundAddScore},
    {"sound_ballHitBlack.ogg", &GameAudioEngine::soundBubSpeBlack},
    {"sound_ballHitDown.mp3", &GameAudioEngine::soundBubSpeDown},
    {"sound_ballHitGold.mp3", &GameAudioEngine::soundBubSpeGold},
    {"sound_waveShoot.mp3", &GameAudioEngine::soundBubSpeWave},
    {"sound_ballMagicCome.mp3", &GameAudioEngine::soundBubVCome},
    {"sound_connect2.mp3", &GameAudioEngine::soundCon2},
    {"sound_connect3.mp3", &GameAudioEngine::soundCon3},
    {"sound_connect4.mp3", &GameAudioEngine::soundCon4},
    {"sound_connect5.mp3", &GameAudioEngine::soundCon5},
    {"sound_getMaxScore.mp3", &GameAudioEngine::soundGetMaxScoreOneClick},
    {"sound_getStars.mp3", &GameAudioEngine::soundGetStars},
    {"sound_iceAppear.mp3", &GameAudioEngine::soundIceCome},
    {"sound_iceUp.mp3", &GameAudioEngine::soundIceScreen},
    {"sound_iceShoot.mp3", &GameAudioEngine::soundIceShoot},
    {"sound_getKey.mp3", &GameAudioEngine::soundKey},
    {"sound_readyGo.mp3", &GameAudioEngine::soundLevStart},
    {"sound_bestScore.mp3", &GameAudioEngine::soundMaxBestScore},
    {"sound_nearWarningLine.ogg", &GameAudioEngine::soundNearFailLine},
    {"sound_nexBallJumpUp.mp3", &GameAudioEngine::soundANextBubJump},
    {"sound_ballRebound.ogg", &GameAudioEngine::soundRebound},
    {"sound_arrowAppear.mp3", &GameAudioEngine::soundSteelCome},
    {"sound_bombAppear.mp3", &GameAudioEngine::soundBombCome},
    {"sound_electric.mp3", &GameAudioEngine::soundElectric},
    {"sound_addScore.mp3", &GameAudioEngine::soundProgressAddScore},
    {"sound_addStar.mp3", &GameAudioEngine::soundAddStar},
    {"sound_starLevel.mp3", &GameAudioEngine::soundStarLevel},
    {"sound_link1.mp3", &GameAudioEngine::soundLink1},
    {"sound_link2.mp3", &GameAudioEngine::soundLink2},
    {"sound_link3.mp3", &GameAudioEngine::soundLink3},
    {"sound_link4.mp3", &GameAudioEngine::soundLink4},
    {"sound_link5.mp3", &GameAudioEngine::soundLink5},
};

class Audio : public KitTest {
protected:
    // The recorder is selected before the engine is fetched or used, so the calls a test makes end
    // up in the record list.
    void SetUp() override {
        KitTest::SetUp();
        AudioService::instance().useRecorder();
        audio = GameAudioEngine::sharedEngine();
        setSwitches(true, true);
        // Comes last so a test starts with an empty list. Some tests count records without
        // clearing again and rely on this.
        AudioService::instance().clearRecords();
    }
    // Tests may leave a switch off, and the flags live in the shared WriteData instance, so both
    // go back on here.
    void TearDown() override {
        setSwitches(true, true);
        KitTest::TearDown();
    }
    static void setSwitches(bool music, bool sound) {
        WriteData::instance()->x_musicFlag = music ? 1 : 0;
        WriteData::instance()->x_soundFlag = sound ? 1 : 0;
    }
    // Returns copies in the order they were recorded. The result is a snapshot: it stays usable
    // after clearRecords, but later operations need a new call.
    static std::vector<AudioRecord> records(Op op) {
        std::vector<AudioRecord> found;
        for (const AudioRecord& r : AudioService::instance().records())
            if (r.op == op) found.push_back(r);
        return found;
    }
    // Through a plain pointer: GCC's alignment check misreads `member->*pointer` in a fixture.
    static GameAudioEngine* engine() { return GameAudioEngine::sharedEngine(); }
    // The same shared engine that engine() returns, not owned by the fixture. Null until SetUp has
    // run.
    GameAudioEngine* audio = nullptr;
};

TEST_F(Audio, EverySoundPlaysItsFileOnceWithTheSwitchOn) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.file);
        // Cleared for each row, otherwise the second sound would find two plays and fail the count
        // of one.
        AudioService::instance().clearRecords();
        int id = (engine()->*c.play)();
        std::vector<AudioRecord> plays = records(Op::PlayEffect);
        // ASSERT rather than EXPECT, because plays[0] is read next and must exist.
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].file, std::string("res/audios/") + c.file);
        EXPECT_FALSE(plays[0].loop);
        EXPECT_NE(id, 0);
        EXPECT_EQ(plays[0].id, id);
    }
}

TEST_F(Audio, WithTheSoundSwitchOffNothingPlaysAndTheIdIsZero) {
    setSwitches(true, false);
    for (const SoundCase& c : kSounds) EXPECT_EQ((engine()->*c.play)(), 0) << c.file;
    // The switch also governs playing a file by name, not just the named sound operations.
    EXPECT_EQ(audio->playEffect("sound_bomb.mp3", true), 0);
    EXPECT_TRUE(records(Op::PlayEffect).empty());
    // The flag is read at every play: switching back on works at once.
    setSwitches(true, true);
    EXPECT_NE(audio->soundBomb(), 0);
}

TEST_F(Audio, InitPreloadsTheThreeMusicFilesAndEverySoundEffect) {
    audio->init();
    // Sets make the comparison independent of preload order, but they also hide duplicates.
    std::set<std::string> music, effects;
    for (const AudioRecord& r : records(Op::PreloadMusic)) music.insert(r.file);
    for (const AudioRecord& r : records(Op::PreloadEffect)) effects.insert(r.file);
    EXPECT_EQ(music, (std::set<std::string>{"res/audios/music_gamebground.mp3", "res/audios/music_bosscome.mp3",
                                            "res/audios/music_gameplay.mp3"}));
    std::set<std::string> expected;
    for (const SoundCase& c : kSounds) expected.insert(std::string("res/audios/") + c.file);
    // Guards the table itself: a file listed twice would give fewer than 53 names. A new sound
    // needs a new row and a new number here and in the record count below.
    EXPECT_EQ(expected.size(), 53u);
    EXPECT_EQ(effects, expected);
    // Counts raw records. 53 distinct files from 53 records means each effect was preloaded
    // exactly once.
    EXPECT_EQ(records(Op::PreloadEffect).size(), 53u);
}

// Unlike SoundCase, the file here is the full path as recorded.
struct MusicCase {
    const char* name;
    void (GameAudioEngine::*start)();
    const char* file;
    // Whether starting this piece is expected to record one StopMusic; otherwise none may appear.
    bool stopsFirst;
};

TEST_F(Audio, MusicOperationsLoopTheirPieceAtFullVolume) {
    const MusicCase cases[] = {
        {"menus", &GameAudioEngine::musicEnterGame, "res/audios/music_gamebground.mp3", false},
        {"level", &GameAudioEngine::musicComLev, "res/audios/music_gameplay.mp3", true},
        {"boss", &GameAudioEngine::musicAfterBossAni, "res/audios/music_bosscome.mp3", true},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Lowered first so that the check for 1.0 proves the start call raised the volume, not
        // that it was already full.
        AudioService::instance().setMusicVolume(0.3f);
        AudioService::instance().clearRecords();
        (engine()->*c.start)();
        std::vector<AudioRecord> plays = records(Op::PlayMusic);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].file, c.file);
        EXPECT_TRUE(plays[0].loop);
        EXPECT_EQ(records(Op::StopMusic).size(), c.stopsFirst ? 1u : 0u);
        EXPECT_FLOAT_EQ(AudioService::instance().musicVolume(), 1.0f);
        EXPECT_TRUE(audio->isSoundSuccessPlay());
    }
}

TEST_F(Audio, WithTheMusicSwitchOffTheLevelMusicOnlyStopsWhatPlays) {
    // Started while the switch is still on, so there is music to stop. The clear below drops this
    // start from the counts.
    audio->musicEnterGame();
    setSwitches(false, true);
    AudioService::instance().clearRecords();
    audio->musicComLev();
    EXPECT_EQ(records(Op::StopMusic).size(), 1u);
    EXPECT_TRUE(records(Op::PlayMusic).empty());
    EXPECT_FALSE(audio->isSoundSuccessPlay());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(records(Op::ResumeMusic).empty());
}

TEST_F(Audio, PauseAndResumeFollowTheMusicSwitch) {
    audio->musicEnterGame();
    audio->pauseBackMusic();   // going to the background: whatever the switch
    EXPECT_FALSE(audio->isSoundSuccessPlay());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isSoundSuccessPlay());
    // Changing the flag is followed by an explicit pause; the resume after it must then have no
    // effect, unlike the one above with the switch on.
    setSwitches(false, true);
    audio->pauseBackMusic();
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isSoundSuccessPlay());
}

// Volume and playing state are separate: after a win the volume is 0 yet isSoundSuccessPlay still
// returns true, while after a loss it returns false.
TEST_F(Audio, AWonLevelSilencesTheMusicWithoutStoppingItAndALostOneStopsIt) {
    audio->musicComLev();
    audio->soundSuccess();
    EXPECT_FLOAT_EQ(AudioService::instance().musicVolume(), 0.0f);
    EXPECT_TRUE(audio->isSoundSuccessPlay());
    // Starting music again must undo the silence left by the win, or the next piece would be
    // inaudible.
    audio->musicEnterGame();
    EXPECT_FLOAT_EQ(AudioService::instance().musicVolume(), 1.0f);

    audio->soundFailure();
    EXPECT_FALSE(audio->isSoundSuccessPlay());
    // Nothing was cleared since SetUp, so the success sound is at index 0 and the failure sound at
    // index 1. Music starts are recorded under another Op and do not count.
    std::vector<AudioRecord> plays = records(Op::PlayEffect);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].file, "res/audios/sound_failure.mp3");
}

TEST_F(Audio, StoppingAnEffectByItsId) {
    int id = audio->soundBomb();
    // Despite its name, this call takes an effect id and is recorded as StopEffect, not StopMusic.
    audio->stopBackMusic(id);
    std::vector<AudioRecord> stops = records(Op::StopEffect);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, id);
}

}  // namespace
