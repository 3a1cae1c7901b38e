// Every asset name the game refers to: frames in sheets, picture files, sounds, animations and
// particle files. The bake checks its output against these lists.
#include "Baker.h"

#include <cstdio>

namespace {
// Appends one name per number, with both ends included, so from equal to to adds a single name.
// The format must hold exactly one %d, and names longer than 63 characters would be cut off.
void family(std::vector<std::string>& v, const char* fmt, int from, int to) {
    char buf[64];
    for (int i = from; i <= to; i++) {
        std::snprintf(buf, sizeof buf, fmt, i);
        v.push_back(buf);
    }
}
}  // namespace

// Builds a flat list of frame names without their sheet, in the form Bake::findFrame takes. Names
// are compared as text, so the extension and any digits must match what the bake groups produce.
std::vector<std::string> requiredFrames() {
    std::vector<std::string> v;
    // Bubble kinds, "%d.png" by value.
    family(v, "%d.png", 1, 42);
    // These values have gaps between them, so each gets its own call with equal ends: 56 gives
    // only "56.png", and 57 is not required.
    for (int k : {56, 59, 60, 61, 67}) family(v, "%d.png", k, k);
    // The numbers go up in hundreds plus one: n = 3 gives "301.png", and the last is "1201.png".
    for (int n = 1; n <= 12; n++) family(v, "%d.png", n * 100 + 1, n * 100 + 1);
    // Digit families.
    for (const char* f : {"score_%d.png", "gkf_%d.png", "lvid_%d.png", "id_%d.png", "maxid_%d.png", "ss_%d.png"})
        family(v, f, 0, 9);
    // Cannon lights, combo and chain banners.
    family(v, "g%d.png", 1, 9);
    // Stands apart from the run above, which ends at 9; g10 to g34 are not required.
    v.push_back("g35.png");
    // Starts at 2, so "con1.png" is not demanded.
    family(v, "con%d.png", 2, 10);
    family(v, "link%d.png", 1, 5);
    // Lottery amounts and prompt pictures (ids and amounts the configuration uses).
    for (int n : {1, 2, 3, 5, 10, 20, 50, 100, 200, 500, 1000}) family(v, "lx%d.png", n, n);
    // The ids are not continuous: 17 to 27 and 29 to 32 are left out. An id added elsewhere has to
    // be added here as well, or its picture can be absent without this list showing it.
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 28, 33, 34, 35, 36}) family(v, "prompt_%d.png", id, id);
    // Single frames named by the screens.
    for (const char* n : {
             "Cj.png", "Cj1.png", "GO.png", "Heart.png", "Heart_kong.png", "Know.png", "Star.png", "Star_L.png",
             "Star_s.png", "Star_s_kong.png", "add_hp.png", "bgdf.png", "blueBg.png", "blueBg_d.png",
             "bossSep_ef.png", "bossSep_ef1.png", "boss_quan.png", "btbg.png", "card.png", "cardBg.png",
             "cardBg_d.png", "chapter.png", "chapter_d.png", "chapter_jt.png", "cjBtn.png", "closeBtn.png",
             "dot_bg.png", "down_eff.png", "game_zgdf.png", "gkbj.png", "gkwcd.png", "gold.png", "goldbg.png",
             "hit.png", "huode.png", "l_cloudy.png", "levelid.png", "menu.png", "menubg.png", "money.png",
             "musicBtn.png", "musicClose.png", "pass1.png", "pass2.png", "pass3.png", "passjl.png", "pauseBtn.png",
             "play.png", "prompt_exit_to_home.png", "prop_bg.png", "propbg.png", "qd.png", "quit.png", "ready.png",
             "red_lock.png", "reduce_hp.png", "replay.png", "returnBtn.png", "selectbg.png", "set.png", "setBtn.png",
             "sjgk.png", "sl.png", "soundBtn.png", "soundClose.png", "startBtnBg.png", "start_game.png",
             "strength.png", "strengthBtn.png", "suo.png", "through1.png", "through2.png", "through3.png",
             "tip_exit.png", "tip_fial.png", "topBar.png", "topBar_boss_hp.png", "topbg.png", "ww.png", "ww2.png",
             "xg.png", "xin_wxts.png", "yes.png"})
        v.push_back(n);
    // Animation frames.
    family(v, "warnLine_%d.png", 1, 4);
    // The zeros are part of the text and only the last digit varies, giving "010001.png" to
    // "010008.png". Going past 9 would make the name a digit longer instead of keeping its width.
    family(v, "01000%d.png", 1, 8);
    family(v, "lightning_%d.png", 1, 6);
    family(v, "seaWave_%d.png", 1, 4);
    family(v, "fresh_%d.png", 1, 4);
    family(v, "lottery_%d.png", 1, 4);
    // Four frames for each of the twelve numbers, 48 in all, such as "301_2.png". The part before
    // the underscore is also the animation name that requiredAnimations lists.
    for (int n = 1; n <= 12; n++)
        for (int f = 1; f <= 4; f++) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%d_%d.png", n * 100 + 1, f);
            v.push_back(buf);
        }
    return v;
}

// Width and height are separate demands, and 0 leaves that one open: the map background must be
// 480 wide but may have any height. The extension belongs to the path, so a .jpg entry is not met
// by a .png file.
std::vector<std::pair<std::string, std::pair<int, int>>> requiredPictures() {
    return {
        {"res/bg/402X340_bg.png", {402, 340}}, {"res/bg/432X264_bg.png", {432, 264}},
        {"res/bg/fresh_bg.png", {0, 0}},       {"res/bg/game_bg.jpg", {480, 800}},
        {"res/bg/hg.png", {0, 0}},             {"res/bg/hp.png", {0, 0}},
        {"res/bg/hp_default.png", {0, 0}},     {"res/bg/hp_hover.png", {0, 0}},
        {"res/bg/ice_ef.png", {0, 0}},         {"res/bg/jiantou.png", {0, 0}},
        {"res/bg/jl_bg.png", {0, 0}},          {"res/bg/jt.png", {0, 0}},
        {"res/bg/l_sunnly.png", {0, 0}},       {"res/bg/level_bg.png", {0, 0}},
        {"res/bg/lottery_bg.png", {0, 0}},     {"res/bg/main_bg.jpg", {480, 800}},
        {"res/bg/map_bg.jpg", {480, 0}},       {"res/bg/pj_bg.png", {0, 0}},
        {"res/bg/qhbg.png", {0, 0}},           {"res/bg/qiang.png", {0, 0}},
        {"res/bg/snow.png", {0, 0}},           {"res/bg/tg_bg.png", {0, 0}},
        {"res/bg/title.png", {480, 0}},        {"res/bg/warnBg.png", {480, 800}},
        {"res/bg/warnLine.png", {480, 0}},     {"res/bg/yewllowbg.png", {0, 0}},
        {"res/bg/splash.jpg", {480, 800}},     {"res/bg/ct.png", {0, 0}},
    };
}

// Collects bare file names and adds the folder at the end. The names mix .mp3 and .ogg, and the
// extension is part of what must match.
std::vector<std::string> requiredSounds() {
    std::vector<std::string> v = {"music_gamebground.mp3", "music_bosscome.mp3", "music_gameplay.mp3"};
    for (const char* n : {
             "sound_bomb.mp3", "sound_bossLittleSkill.mp3", "sound_bossStrongSkill.mp3", "sound_bossAppear.mp3",
             "sound_bossFight.mp3", "sound_ballClack.ogg", "sound_ballDispel.mp3", "sound_ballShoot.mp3",
             "sound_ballHitSplit.mp3", "sound_ballHitdye.mp3", "sound_ballHitEmpty.mp3", "sound_arrowShoot.mp3",
             "sound_ballHitArrowBombClack.mp3", "sound_ballHitWood.ogg", "sound_ballHitStone.ogg",
             "sound_menu1.mp3", "sound_menu2.mp3", "sound_menuCannotClick.mp3", "sound_select.mp3",
             "sound_success.mp3", "sound_failure.mp3", "sound_getScore.mp3", "sound_ballHitBlack.ogg",
             "sound_ballHitDown.mp3", "sound_ballHitGold.mp3", "sound_waveShoot.mp3", "sound_ballMagicCome.mp3",
             "sound_connect2.mp3", "sound_connect3.mp3", "sound_connect4.mp3", "sound_connect5.mp3",
             "sound_getMaxScore.mp3", "sound_getStars.mp3", "sound_iceAppear.mp3", "sound_iceUp.mp3",
             "sound_iceShoot.mp3", "sound_getKey.mp3", "sound_readyGo.mp3", "sound_bestScore.mp3",
             "sound_nearWarningLine.ogg", "sound_nexBallJumpUp.mp3", "sound_ballRebound.ogg",
             "sound_arrowAppear.mp3", "sound_bombAppear.mp3", "sound_electric.mp3", "sound_addScore.mp3",
             "sound_addStar.mp3", "sound_starLevel.mp3", "sound_link1.mp3", "sound_link2.mp3", "sound_link3.mp3",
             "sound_link4.mp3", "sound_link5.mp3"})
        v.push_back(n);
    // Edits the strings in place through the reference, so it has to come after the last name is
    // added; "sound_bomb.mp3" becomes "res/audios/sound_bomb.mp3".
    for (auto& s : v) s = "res/audios/" + s;
    return v;
}

// These are animation cache names, not files, so they carry no folder or extension.
std::vector<std::string> requiredAnimations() {
    std::vector<std::string> v = {"warnLine", "bomb", "lightning", "seaWave", "fresh", "lottery"};
    // Gives "101", "201" and so on up to "1201", the same numbers that requiredFrames uses for the
    // frames "101_1.png" to "1201_4.png". A change to the count of twelve has to be made in both
    // functions.
    for (int n = 1; n <= 12; n++) v.push_back(std::to_string(n * 100 + 1));
    return v;
}

// Full resource paths, unlike the bare names in the frame list.
std::vector<std::string> requiredTexts() { return {"res/animis/bubbledel.plist"}; }
