/*
 * Turns game events into calls on the shared AudioService and puts the player's switches in front
 * of them. Effects pass through playOnce to playEffect, and music through startMusic to playMusic;
 * playEffect and playMusic check the save data and then build the path. Pausing, stopping and
 * volume changes skip that check, so they work with a switch off as well. No playing state is held
 * here: the switches live in WriteData, and whether music is playing is asked of the service.
 */
#include "GameAudioEngine.h"

#include "WriteData.h"
#include "engine/audio/AudioService.h"

namespace {
AudioService& service() { return AudioService::instance(); }
}  // namespace

// The pointer is set before init runs, so a call made during preloading would get this same engine
// instead of building a second one.
GameAudioEngine* GameAudioEngine::sharedEngine() {
    static GameAudioEngine* engine = nullptr;
    if (!engine) {
        engine = new GameAudioEngine;
        engine->init();
    }
    return engine;
}

// musicEnterGame, musicAfterBossAni and musicComLev repeat these names, so a renamed file has to
// be changed in both places.
const std::vector<std::string>& GameAudioEngine::musicFiles() {
    static const std::vector<std::string> files = {
        "music_gamebground.mp3", "music_bosscome.mp3", "music_gameplay.mp3"};
    return files;
}

// The names must match those given to playOnce letter for letter, extension included, as .mp3 and
// .ogg are mixed. Nothing ties the two together: a new effect needs an entry here to be preloaded
// and a method below to be played.
const std::vector<std::string>& GameAudioEngine::soundFiles() {
    static const std::vector<std::string> files = {
        "sound_bomb.mp3",          "sound_bossLittleSkill.mp3",
        "sound_bossStrongSkill.mp3", "sound_bossAppear.mp3",
        "sound_bossFight.mp3",     "sound_ballClack.ogg",
        "sound_ballDispel.mp3",    "sound_ballShoot.mp3",
        "sound_ballHitSplit.mp3",  "sound_ballHitdye.mp3",
        "sound_ballHitEmpty.mp3",  "sound_arrowShoot.mp3",
        "sound_ballHitArrowBombClack.mp3", "sound_ballHitWood.ogg",
        "sound_ballHitStone.ogg",  "sound_menu1.mp3",
        "sound_menu2.mp3",         "sound_menuCannotClick.mp3",
        "sound_select.mp3",        "sound_success.mp3",
        "sound_failure.mp3",       "sound_getScore.mp3",
        "sound_ballHitBlack.ogg",  "sound_ballHitDown.mp3",
        "sound_ballHitGold.mp3",   "sound_waveShoot.mp3",
        "sound_ballMagicCome.mp3", "sound_connect2.mp3",
        "sound_connect3.mp3",      "sound_connect4.mp3",
        "sound_connect5.mp3",      "sound_getMaxScore.mp3",
        "sound_getStars.mp3",      "sound_iceAppear.mp3",
        "sound_iceUp.mp3",         "sound_iceShoot.mp3",
        "sound_getKey.mp3",        "sound_readyGo.mp3",
        "sound_bestScore.mp3",     "sound_nearWarningLine.ogg",
        "sound_nexBallJumpUp.mp3", "sound_ballRebound.ogg",
        "sound_arrowAppear.mp3",   "sound_bombAppear.mp3",
        "sound_electric.mp3",      "sound_addScore.mp3",
        "sound_addStar.mp3",       "sound_starLevel.mp3",
        "sound_link1.mp3",         "sound_link2.mp3",
        "sound_link3.mp3",         "sound_link4.mp3",
        "sound_link5.mp3"};
    return files;
}

// "sound_bomb.mp3" becomes "res/audios/sound_bomb.mp3". Preloading and playing both build the path
// here, so the service is given the same string both times.
std::string GameAudioEngine::audioPath(const std::string& name) { return "res/audios/" + name; }

bool GameAudioEngine::init() {
    // Loading ignores the switches, so sound or music turned on later finds its files already
    // preloaded.
    for (const std::string& file : musicFiles()) service().preloadMusic(audioPath(file));
    preloadAllSound();
    return true;
}

void GameAudioEngine::preloadAllSound() {
    for (const std::string& file : soundFiles()) service().preloadEffect(audioPath(file));
}

// Any non-zero value counts as on; the switch methods store just 1 or 0.
bool GameAudioEngine::getSoundFlag() const { return WriteData::instance()->x_soundFlag != 0; }
bool GameAudioEngine::getMusicFlag() const { return WriteData::instance()->x_musicFlag != 0; }

void GameAudioEngine::switchSound(bool on) {
    WriteData* save = WriteData::instance();
    save->x_soundFlag = on ? 1 : 0;
    // Only effects that were paused can carry on here. One asked for while the switch was off was
    // never started, so it does not sound late.
    if (on) resumeAllEffects();
    else pauseAllEffects();
    save->saveSoon();
}

// startMusic is a pointer to a member such as &GameAudioEngine::musicComLev, which lets the caller
// name the piece that suits its screen. It must not be null when `on` is true; switching off does
// not use it.
void GameAudioEngine::switchMusic(bool on, void (GameAudioEngine::*startMusic)()) {
    WriteData* save = WriteData::instance();
    // Stored before anything else: resumeBackgroundMusic and playMusic both read this flag, and
    // with the old 0 still in place switching on would do nothing.
    save->x_musicFlag = on ? 1 : 0;
    if (on) {
        resumeBackgroundMusic();
        // Nothing plays after the resume if, for example, playMusic turned the piece away while
        // the switch was off. Music that was merely paused carries on and is not started over.
        if (!isSoundSuccessPlay()) (this->*startMusic)();
    } else {
        pauseBackMusic();
    }
    save->saveSoon();
}

int GameAudioEngine::playEffect(const std::string& name, bool loop) {
    // A caller that keeps the id must take 0 as "no effect was started".
    if (!getSoundFlag()) return 0;
    return service().playEffect(audioPath(name), loop);
}

void GameAudioEngine::playMusic(const std::string& name, bool loop) {
    // The request is dropped, not remembered, which is why switchMusic needs to be told what to
    // start.
    if (!getMusicFlag()) return;
    service().playMusic(audioPath(name), loop);
}

void GameAudioEngine::resumeBackgroundMusic() {
    // The check keeps switched-off music paused when the game returns to the foreground, since
    // GameApplication calls this without looking at the switch.
    if (getMusicFlag()) service().resumeMusic();
}

void GameAudioEngine::pauseBackMusic() { service().pauseMusic(); }
void GameAudioEngine::stopBackMusic() { service().stopMusic(); }
// The argument alone picks this overload: stopBackMusic() ends the music, stopBackMusic(id) ends
// one effect started by playEffect.
void GameAudioEngine::stopBackMusic(int effectId) { service().stopEffect(effectId); }
bool GameAudioEngine::isSoundSuccessPlay() const { return service().isMusicPlaying(); }
void GameAudioEngine::setBackgroundMusicVolume(float volume) { service().setMusicVolume(volume); }
void GameAudioEngine::pauseAllEffects() { service().pauseAllEffects(); }
void GameAudioEngine::resumeAllEffects() { service().resumeAllEffects(); }

// The volume goes back to full first because soundSuccess may have left it at 0; without that the
// next piece would run unheard.
void GameAudioEngine::startMusic(const char* name) {
    setBackgroundMusicVolume(1.0f);
    playMusic(name, true);
}

// Does not stop the current music first, unlike musicComLev and musicAfterBossAni.
void GameAudioEngine::musicEnterGame() { startMusic("music_gamebground.mp3"); }

// With the music switch off the stop still happens and nothing new starts.
void GameAudioEngine::musicComLev() {
    stopBackMusic();
    startMusic("music_gameplay.mp3");
}

void GameAudioEngine::musicAfterBossAni() {
    stopBackMusic();
    startMusic("music_bosscome.mp3");
}

// The volume drops before playOnce checks the sound switch, so with sound off the music still
// falls silent and the answer is 0.
int GameAudioEngine::soundSuccess() {
    // The music goes silent but keeps running; the next music operation turns it up again.
    setBackgroundMusicVolume(0.0f);
    return playOnce("sound_success.mp3");
}

// After this stop a piece has to be started again. The music ends even when the sound switch is
// off.
int GameAudioEngine::soundFailure() {
    stopBackMusic();
    return playOnce("sound_failure.mp3");
}

// From here on each method just binds one event to its file; the switch check, the path and the id
// come from playOnce.
int GameAudioEngine::soundBomb() { return playOnce("sound_bomb.mp3"); }
int GameAudioEngine::soundBossSep() { return playOnce("sound_bossLittleSkill.mp3"); }
int GameAudioEngine::soundBossLar() { return playOnce("sound_bossStrongSkill.mp3"); }
int GameAudioEngine::soundBossCome() { return playOnce("sound_bossAppear.mp3"); }
int GameAudioEngine::soundBossAttacked() { return playOnce("sound_bossFight.mp3"); }
int GameAudioEngine::soundComClack() { return playOnce("sound_ballClack.ogg"); }
int GameAudioEngine::soundBubDel() { return playOnce("sound_ballDispel.mp3"); }
int GameAudioEngine::soundBubShoot() { return playOnce("sound_ballShoot.mp3"); }
int GameAudioEngine::soundBubSplit() { return playOnce("sound_ballHitSplit.mp3"); }
int GameAudioEngine::soundBubDye() { return playOnce("sound_ballHitdye.mp3"); }
int GameAudioEngine::soundBubEmpty() { return playOnce("sound_ballHitEmpty.mp3"); }
// The Steel methods use the files named after the arrow, here and in soundSteelCome.
int GameAudioEngine::soundBubSteelShoot() { return playOnce("sound_arrowShoot.mp3"); }
int GameAudioEngine::soundBubSteelClack() { return playOnce("sound_ballHitArrowBombClack.mp3"); }
int GameAudioEngine::soundBubWood() { return playOnce("sound_ballHitWood.ogg"); }
int GameAudioEngine::soundBubStone() { return playOnce("sound_ballHitStone.ogg"); }
int GameAudioEngine::soundMenu1() { return playOnce("sound_menu1.mp3"); }
int GameAudioEngine::soundMenu2() { return playOnce("sound_menu2.mp3"); }
int GameAudioEngine::soundMenuUnable() { return playOnce("sound_menuCannotClick.mp3"); }
int GameAudioEngine::soundSelect() { return playOnce("sound_select.mp3"); }
int GameAudioEngine::soundAddScore() { return playOnce("sound_getScore.mp3"); }
int GameAudioEngine::soundBubSpeBlack() { return playOnce("sound_ballHitBlack.ogg"); }
int GameAudioEngine::soundBubSpeDown() { return playOnce("sound_ballHitDown.mp3"); }
int GameAudioEngine::soundBubSpeGold() { return playOnce("sound_ballHitGold.mp3"); }
int GameAudioEngine::soundBubSpeWave() { return playOnce("sound_waveShoot.mp3"); }
int GameAudioEngine::soundBubVCome() { return playOnce("sound_ballMagicCome.mp3"); }
int GameAudioEngine::soundCon2() { return playOnce("sound_connect2.mp3"); }
int GameAudioEngine::soundCon3() { return playOnce("sound_connect3.mp3"); }
int GameAudioEngine::soundCon4() { return playOnce("sound_connect4.mp3"); }
int GameAudioEngine::soundCon5() { return playOnce("sound_connect5.mp3"); }
int GameAudioEngine::soundGetMaxScoreOneClick() { return playOnce("sound_getMaxScore.mp3"); }
int GameAudioEngine::soundGetStars() { return playOnce("sound_getStars.mp3"); }
int GameAudioEngine::soundIceCome() { return playOnce("sound_iceAppear.mp3"); }
int GameAudioEngine::soundIceScreen() { return playOnce("sound_iceUp.mp3"); }
int GameAudioEngine::soundIceShoot() { return playOnce("sound_iceShoot.mp3"); }
int GameAudioEngine::soundKey() { return playOnce("sound_getKey.mp3"); }
int GameAudioEngine::soundLevStart() { return playOnce("sound_readyGo.mp3"); }
int GameAudioEngine::soundMaxBestScore() { return playOnce("sound_bestScore.mp3"); }
// GameBackgroundLayer plays this when its warning starts and again on each alarm tick.
int GameAudioEngine::soundNearFailLine() { return playOnce("sound_nearWarningLine.ogg"); }
int GameAudioEngine::soundANextBubJump() { return playOnce("sound_nexBallJumpUp.mp3"); }
int GameAudioEngine::soundRebound() { return playOnce("sound_ballRebound.ogg"); }
int GameAudioEngine::soundSteelCome() { return playOnce("sound_arrowAppear.mp3"); }
int GameAudioEngine::soundBombCome() { return playOnce("sound_bombAppear.mp3"); }
int GameAudioEngine::soundElectric() { return playOnce("sound_electric.mp3"); }
// Easy to mix up: this one plays sound_addScore, while soundAddScore plays sound_getScore.
int GameAudioEngine::soundProgressAddScore() { return playOnce("sound_addScore.mp3"); }
int GameAudioEngine::soundAddStar() { return playOnce("sound_addStar.mp3"); }
int GameAudioEngine::soundStarLevel() { return playOnce("sound_starLevel.mp3"); }
int GameAudioEngine::soundLink1() { return playOnce("sound_link1.mp3"); }
int GameAudioEngine::soundLink2() { return playOnce("sound_link2.mp3"); }
int GameAudioEngine::soundLink3() { return playOnce("sound_link3.mp3"); }
int GameAudioEngine::soundLink4() { return playOnce("sound_link4.mp3"); }
int GameAudioEngine::soundLink5() { return playOnce("sound_link5.mp3"); }
