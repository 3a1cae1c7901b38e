#pragma once
// The game's only way to make sound. Every sound and piece of music has its own operation; the
// files live under "res/audios/". The player's music and sound switches (save data) are read at
// every play, so flipping one takes effect at once. All files are preloaded on first use.
#include <string>
#include <vector>

class GameAudioEngine {
public:
    // Created (and every file preloaded) by the first call; lives until the process ends.
    static GameAudioEngine* sharedEngine();

    // Preloads the three pieces of music and every sound effect. Always true.
    bool init();
    void preloadAllSound();

    // File names (without the "res/audios/" folder) of the music and of the sound effects.
    static const std::vector<std::string>& musicFiles();
    static const std::vector<std::string>& soundFiles();
    // "res/audios/" + name.
    static std::string audioPath(const std::string& name);

    bool getSoundFlag() const;
    bool getMusicFlag() const;
    // The sound and music switches of the dialogs: store the player's choice, pause or resume
    // what plays, and save. Music switched on starts `startMusic` when nothing plays yet.
    void switchSound(bool on);
    void switchMusic(bool on, void (GameAudioEngine::*startMusic)());

    // Plays when the sound switch is on and answers the effect's id; otherwise 0.
    int playEffect(const std::string& name, bool loop);
    // Plays as background music when the music switch is on.
    void playMusic(const std::string& name, bool loop);
    void resumeBackgroundMusic();        // only with the music switch on
    void pauseBackMusic();
    void stopBackMusic();                // the file stays loaded
    void stopBackMusic(int effectId);    // stops that sound effect
    bool isSoundSuccessPlay() const;     // background music is playing
    void setBackgroundMusicVolume(float volume);  // 0..1
    void pauseAllEffects();
    void resumeAllEffects();

    // --- music (always looping) ---
    void musicEnterGame();      // menus and maps
    void musicComLev();         // a level
    void musicAfterBossAni();   // after a boss has come in

    // --- sound effects: each plays its file once and answers the id (0 when silent) ---
    int soundBomb();
    int soundBossSep();
    int soundBossLar();
    int soundBossCome();
    int soundBossAttacked();
    int soundComClack();
    int soundBubDel();
    int soundBubShoot();
    int soundBubSplit();
    int soundBubDye();
    int soundBubEmpty();
    int soundBubSteelShoot();
    int soundBubSteelClack();
    int soundBubWood();
    int soundBubStone();
    int soundMenu1();
    int soundMenu2();
    int soundMenuUnable();
    int soundSelect();
    int soundSuccess();         // also silences the music (volume 0, still playing)
    int soundFailure();         // also stops the music
    int soundAddScore();
    int soundBubSpeBlack();
    int soundBubSpeDown();
    int soundBubSpeGold();
    int soundBubSpeWave();
    int soundBubVCome();
    int soundCon2();
    int soundCon3();
    int soundCon4();
    int soundCon5();
    int soundGetMaxScoreOneClick();
    int soundGetStars();
    int soundIceCome();
    int soundIceScreen();
    int soundIceShoot();
    int soundKey();
    int soundLevStart();
    int soundMaxBestScore();
    int soundNearFailLine();
    int soundANextBubJump();
    int soundRebound();
    int soundSteelCome();
    int soundBombCome();
    int soundElectric();
    int soundProgressAddScore();
    int soundAddStar();
    int soundStarLevel();
    int soundLink1();
    int soundLink2();
    int soundLink3();
    int soundLink4();
    int soundLink5();

private:
    GameAudioEngine() = default;
    int playOnce(const char* name) { return playEffect(name, false); }
    void startMusic(const char* name);
};
