// The shipped res/ tree against the names the game uses: every frame is in a sheet that the
// engine's reader loads, every picture file exists at the size its screen needs, every animation
// and sheet listed in data/resConfig.txt resolves, every sound decodes with a fitting length, and
// every asset name written in the game's sources exists.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtil.h"
#include "engine/resources/ParticleConfig.h"
#include "engine/resources/Plist.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace fs = std::filesystem;

namespace {
// Direct file access (streams, IMG_Load, std::filesystem) needs this prefix. The engine's caches
// and plist reader take paths such as "res/img/balls.png" instead and depend on the root set in
// Assets::SetUp.
const std::string kRoot = ORBFLICK_SOURCE_DIR;

// Binary mode keeps the bytes as they are on disk, which looksLike needs. A file that cannot be
// opened yields an empty string rather than an error, so callers notice it later, for example as a
// JSON parse error in SetUp.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Both ends are included: range(0, 9) gives ten values. It is empty when from is greater than to.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; i++) v.push_back(i);
    return v;
}

// The format must hold exactly one %d: "g%d.png" with {9, 35} gives "g9.png" and "g35.png".
// Results are cut at 63 characters by the buffer.
std::vector<std::string> expand(const char* fmt, const std::vector<int>& values) {
    std::vector<std::string> v;
    char buf[64];
    for (int i : values) {
        std::snprintf(buf, sizeof buf, fmt, i);
        v.push_back(buf);
    }
    return v;
}

// Every kind the game can put on the board, in the shooter, in the props bar or on a boss map.
std::vector<int> bubbleKinds() {
    // The list has 42 + 5 + 12 = 59 kinds. The last loop adds 101, 201 and so on up to 1201, the
    // same numbers that name the boss animations in AnimationListResolvesFrameByFrame.
    std::vector<int> v = range(1, 42);
    for (int k : {56, 59, 60, 61, 67}) v.push_back(k);
    for (int n = 1; n <= 12; n++) v.push_back(n * 100 + 1);
    return v;
}

// Gives each test freshly filled caches. After SetUp only the sheets of the "plist" list are
// loaded; a test that needs the animation sheets has to add them itself.
class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        // The root must be set before the first addSheet or texture lookup, because those receive
        // relative paths. The caches are shared by the whole process, so they are emptied in case
        // an earlier test left something behind.
        FileUtil::instance().setResourceRoot(kRoot);
        SpriteFrameCache::instance().clear();
        TextureCache::instance().clear();
        std::string text = readAll(kRoot + "/data/resConfig.txt");
        // A fatal failure here makes gtest skip the test body, so tests can use config_ as a valid
        // object without checking it again. Parse copies its strings, so the document does not
        // depend on the local text.
        ASSERT_FALSE(config_.Parse(text.c_str()).HasParseError()) << "data/resConfig.txt is not valid JSON";
        ASSERT_TRUE(config_.IsObject());
        ASSERT_TRUE(config_.HasMember("plist") && config_["plist"].IsArray());
        ASSERT_TRUE(config_.HasMember("animis") && config_["animis"].IsArray());
        // Entries must have string members "plist" and "image", since rapidjson asserts on a
        // missing member instead of returning an error. The checks on files do not abort, so one
        // run reports each bad sheet.
        for (auto& e : config_["plist"].GetArray()) {
            std::string plist = e["plist"].GetString(), image = e["image"].GetString();
            EXPECT_TRUE(fs::exists(kRoot + "/" + image)) << image;
            EXPECT_TRUE(SpriteFrameCache::instance().addSheet(plist)) << plist;
            sheets_.push_back(plist);
        }
    }
    // Textures and frames are dropped here, so pointers obtained from the caches must not be kept
    // beyond the test that fetched them.
    void TearDown() override {
        SpriteFrameCache::instance().clear();
        TextureCache::instance().clear();
        AutoreleasePool::instance().drain();
    }
    // The pointer belongs to the cache and is null for an unknown name, so callers check it before
    // using it. The answer depends on which sheets have been added so far.
    const SpriteFrame* frame(const std::string& name) { return SpriteFrameCache::instance().frame(name); }

    // Stays alive for the whole test because bodies read further lists and keys from it, such as
    // "animis" and "splash".
    rapidjson::Document config_;
    // Plist paths in the order of the config, kept so that the overlap test can read the sheets
    // again as raw data.
    std::vector<std::string> sheets_;
};

TEST_F(Assets, EveryFrameTheScreensNameIsInALoadedSheet) {
    std::vector<std::string> names = expand("%d.png", bubbleKinds());
    for (const char* fmt : {"score_%d.png", "gkf_%d.png", "lvid_%d.png", "id_%d.png", "maxid_%d.png", "ss_%d.png"}) {
        auto d = expand(fmt, range(0, 9));
        names.insert(names.end(), d.begin(), d.end());
    }
    // These families do not run from 0 to 9, so each brings its own numbers. A new numbered
    // picture needs its value added here to be covered, because the source scan at the end cannot
    // see names built from a format.
    const std::vector<std::pair<const char*, std::vector<int>>> families = {
        {"g%d.png", {1, 2, 3, 4, 5, 6, 7, 8, 9, 35}},  // the cannon light: colours 1-8, 9 for the rest, 35
        {"con%d.png", range(2, 10)},
        {"link%d.png", range(1, 5)},
        {"lx%d.png", {1, 2, 3, 5, 10, 20, 50, 100, 200, 500, 1000}},
        {"prompt_%d.png", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 28, 33, 34, 35, 36}},
        {"pass%d.png", range(1, 3)},
        {"through%d.png", range(1, 3)},
    };
    for (auto& [fmt, values] : families) {
        auto d = expand(fmt, values);
        names.insert(names.end(), d.begin(), d.end());
    }
    for (const char* n :
         {"Cj.png", "Cj1.png", "GO.png", "ready.png", "Heart.png", "Heart_kong.png", "Know.png", "Star.png", "Star_L.png",
          "Star_s.png", "Star_s_kong.png", "add_hp.png", "reduce_hp.png", "bgdf.png", "game_zgdf.png", "blueBg.png",
          "blueBg_d.png", "bossSep_ef.png", "bossSep_ef1.png", "boss_quan.png", "btbg.png", "card.png", "cardBg.png",
          "cardBg_d.png", "chapter.png", "chapter_d.png", "chapter_jt.png", "cjBtn.png", "closeBtn.png", "dot_bg.png",
          "down_eff.png", "gkbj.png", "gkwcd.png", "gold.png", "goldbg.png", "hit.png", "huode.png", "l_cloudy.png",
          "levelid.png", "menu.png", "menubg.png", "money.png", "musicBtn.png", "musicClose.png", "soundBtn.png",
          "soundClose.png", "passjl.png", "pauseBtn.png", "play.png", "replay.png", "prompt_exit_to_home.png",
          "prop_bg.png", "propbg.png", "qd.png", "quit.png", "sl.png", "red_lock.png", "returnBtn.png", "selectbg.png",
          "yes.png", "suo.png", "set.png", "setBtn.png", "sjgk.png", "startBtnBg.png", "start_game.png", "strength.png",
          "strengthBtn.png", "tip_exit.png", "tip_fial.png", "topBar.png", "topBar_boss_hp.png", "topbg.png", "ww.png",
          "ww2.png", "xg.png", "xin_wxts.png", "010001.png", "lightning_1.png", "seaWave_1.png", "fresh_1.png"})
        names.push_back(n);
    for (const std::string& n : names) {
        const SpriteFrame* f = frame(n);
        // Stops at the first missing name because the next lines dereference the frame. The
        // animation sheets are not added in this test, so names such as "seaWave_1.png" must come
        // from a sheet in the "plist" list.
        ASSERT_NE(f, nullptr) << "frame " << n << " is in no sheet of the \"plist\" list";
        EXPECT_GT(f->rect().size.width, 0) << n;
        EXPECT_GT(f->rect().size.height, 0) << n;
    }
}

// Frames are looked up by bare name with no sheet attached, so a name used in two sheets would be
// ambiguous. The plists are read directly here to get at the names and rectangles of each sheet.
TEST_F(Assets, FramesAreUniqueAcrossSheetsAndNeverOverlap) {
    std::map<std::string, std::string> owner;
    for (const std::string& plist : sheets_) {
        PlistValue root;
        ASSERT_TRUE(PlistValue::load(plist, root)) << plist;
        std::vector<std::pair<std::string, Rect>> rects;
        for (const std::string& name : root["frames"].keys()) {
            // emplace leaves an existing entry alone, so on a duplicate it->second is still the
            // sheet that had the name first, and the message can name both.
            auto [it, fresh] = owner.emplace(name, plist);
            EXPECT_TRUE(fresh) << name << " is in both " << it->second << " and " << plist;
            const PlistValue& f = root["frames"][name];
            rects.push_back({name, Rect(float(f["x"].number()), float(f["y"].number()), float(f["width"].number()),
                                        float(f["height"].number()))});
        }
        // Each pair within one sheet is compared once. Rectangles of different sheets are never
        // compared, since they lie on different pictures.
        for (size_t a = 0; a < rects.size(); a++)
            for (size_t b = a + 1; b < rects.size(); b++) {
                const Rect &p = rects[a].second, &q = rects[b].second;
                // Touching edges count as apart: a frame that ends at x 32 and one that starts at
                // x 32 pass. Two frames overlap only if all four comparisons fail.
                bool apart = p.maxX() <= q.minX() || q.maxX() <= p.minX() || p.maxY() <= q.minY() || q.maxY() <= p.minY();
                EXPECT_TRUE(apart) << plist << ": " << rects[a].first << " overlaps " << rects[b].first;
            }
    }
    // Without a lower bound the test would also pass if the sheets listed no frames at all.
    EXPECT_GT(owner.size(), 300u);
}

TEST_F(Assets, BoardBubblesShareTheBallsAtlas) {
    // The board draws its bubbles through one batch over res/img/balls.png.
    Texture* balls = TextureCache::instance().get("res/img/balls.png");
    // The comparison below is by pointer, so it relies on the cache returning one and the same
    // Texture for this path and for the sheet that uses it. A null here would make that comparison
    // meaningless.
    ASSERT_NE(balls, nullptr);
    for (int k : range(1, 42)) {
        const SpriteFrame* f = frame(std::to_string(k) + ".png");
        ASSERT_NE(f, nullptr) << k;
        EXPECT_EQ(f->texture(), balls) << "kind " << k << " is not drawn from res/img/balls.png";
    }
}

TEST_F(Assets, LevelScreenFramesShareOneSmallSheet) {
    // A level's first frames draw these; on a small sheet of their own they spare the level
    // decoding the large text and interface sheets before it shows.
    Texture* hud = TextureCache::instance().get("res/img/hud.png");
    ASSERT_NE(hud, nullptr);
    // Counts four bytes per pixel against 1 MiB. A 512 x 512 sheet is 512 * 512 * 4 = 1048576
    // bytes and just fits; anything larger fails.
    EXPECT_LE(hud->width() * hud->height() * 4, 1 << 20) << "the hud sheet is meant to stay small";
    std::vector<std::string> names = {"topBar.png", "topBar_boss_hp.png", "prop_bg.png", "red_lock.png",
                                      "dot_bg.png", "goldbg.png", "gold.png", "pauseBtn.png",
                                      "bgdf.png", "game_zgdf.png", "ready.png", "GO.png"};
    for (const char* fmt : {"score_%d.png", "gkf_%d.png", "lvid_%d.png"}) {
        auto d = expand(fmt, range(0, 9));
        names.insert(names.end(), d.begin(), d.end());
    }
    // The same numbers as the "g%d.png" family in the first test; a new cannon light has to be
    // added in both places.
    auto lights = expand("g%d.png", {1, 2, 3, 4, 5, 6, 7, 8, 9, 35});
    names.insert(names.end(), lights.begin(), lights.end());
    for (const std::string& n : names) {
        const SpriteFrame* f = frame(n);
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(f->texture(), hud) << n << " is not drawn from res/img/hud.png";
    }
}

// Reads the pixels with SDL_image and cuts out bubbles 1 to 8 with the rectangles from the frame
// cache. This works because those frames lie in balls.png, which BoardBubblesShareTheBallsAtlas
// checks.
TEST_F(Assets, PlainColoursDifferInShapeNotOnlyInHue) {
    // Colour-blind players tell the eight colours apart by their symbols: the light symbol pixels of
    // any two plain bubbles must differ clearly, and so must their mean colours.
    SDL_Surface* raw = IMG_Load((kRoot + "/res/img/balls.png").c_str());
    ASSERT_NE(raw, nullptr);
    // RGBA32 fixes the byte order in memory as R, G, B, A on any platform, so p[0] to p[2] below
    // are the colours whatever format the file had. The conversion makes a new surface, so the raw
    // one can go at once.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    // The light flags are stored row by row, one per sampled pixel. The colour fields first hold
    // sums and become means on the 0 to 255 scale after the division by n.
    struct Look {
        std::vector<bool> light;
        float r = 0, g = 0, b = 0;
    };
    std::vector<Look> looks;
    for (int k = 1; k <= 8; k++) {
        const Rect& r = frame(std::to_string(k) + ".png")->rect();
        Look look;
        int n = 0;
        // The centre square, where the symbol is; the gloss sits above it.
        int x0 = int(r.origin.x + r.size.width * 0.25f), y0 = int(r.origin.y + r.size.height * 0.3f);
        // The window covers 25 to 75 % of the width and 30 to 80 % of the height. For a 40 x 40
        // frame it starts 10 pixels in and 12 down and measures 20 x 20.
        int w = int(r.size.width * 0.5f), h = int(r.size.height * 0.5f);
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++) {
                // Rows are stepped by pitch, not by width * 4, because SDL may pad the end of a
                // row.
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
                // The weights add up to 1, so white gives 1.0. Pure yellow gives 0.299 + 0.587 =
                // 0.886 and stays under the 0.9 limit, so a bright body colour is not taken for
                // the symbol.
                float lum = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.f;
                look.light.push_back(lum > 0.9f);
                look.r += p[0];
                look.g += p[1];
                look.b += p[2];
                n++;
            }
        look.r /= n;
        look.g /= n;
        look.b /= n;
        looks.push_back(look);
    }
    SDL_FreeSurface(s);
    for (int a = 0; a < 8; a++)
        for (int b = a + 1; b < 8; b++) {
            size_t differ = 0;
            // Flags are compared position by position, so the eight frames must have the same size
            // for the masks to line up.
            for (size_t i = 0; i < looks[a].light.size(); i++) differ += looks[a].light[i] != looks[b].light[i];
            // More than 8 % of the positions must differ: with a 20 x 20 window, at least 33 of
            // 400.
            EXPECT_GT(double(differ) / double(looks[a].light.size()), 0.08) << "symbols of colours " << a + 1 << " and " << b + 1;
            // The nested hypot is the straight-line distance in RGB. Mean differences of 30, 30
            // and 0 give about 42.4 and pass; 20, 20 and 20 give about 34.6 and fail.
            float d = std::hypot(looks[a].r - looks[b].r, std::hypot(looks[a].g - looks[b].g, looks[a].b - looks[b].b));
            EXPECT_GT(d, 40.f) << "hues of colours " << a + 1 << " and " << b + 1;
        }
}

TEST_F(Assets, PictureFilesExistAtTheSizesTheirScreensNeed) {
    // 0 = any size. Full-screen pictures fill the 480 x 800 design screen; the two dialog panels
    // carry their size in their names; bars span the screen's width.
    const std::vector<std::tuple<std::string, int, int>> pictures = {
        {"res/bg/402X340_bg.png", 402, 340}, {"res/bg/432X264_bg.png", 432, 264}, {"res/bg/game_bg.jpg", 480, 800},
        {"res/bg/main_bg.jpg", 480, 800},    {"res/bg/warnBg.png", 480, 800},    {"res/bg/map_bg.jpg", 480, 0},
        {"res/bg/title.png", 480, 0},        {"res/bg/warnLine.png", 480, 0},    {"res/bg/fresh_bg.png", 0, 0},
        {"res/bg/hg.png", 0, 0},             {"res/bg/hp.png", 0, 0},            {"res/bg/hp_default.png", 0, 0},
        {"res/bg/hp_hover.png", 0, 0},       {"res/bg/ice_ef.png", 0, 0},        {"res/bg/jiantou.png", 0, 0},
        {"res/bg/jl_bg.png", 0, 0},          {"res/bg/jt.png", 0, 0},            {"res/bg/l_sunnly.png", 0, 0},
        {"res/bg/level_bg.png", 0, 0},       {"res/bg/lottery_bg.png", 0, 0},    {"res/bg/pj_bg.png", 0, 0},
        {"res/bg/qhbg.png", 0, 0},           {"res/bg/qiang.png", 0, 0},         {"res/bg/snow.png", 0, 0},
        {"res/bg/tg_bg.png", 0, 0},          {"res/bg/yewllowbg.png", 0, 0},
    };
    for (auto& [path, w, h] : pictures) {
        Texture* t = TextureCache::instance().get(path);
        ASSERT_NE(t, nullptr) << path;
        // A zero skips only its own side, so "map_bg.jpg" is held to a width of 480 here while its
        // height is checked separately below.
        if (w) {
            EXPECT_EQ(t->width(), w) << path;
        }
        if (h) {
            EXPECT_EQ(t->height(), h) << path;
        }
    }
    // The two picture keys of the static data name files that exist.
    for (const char* key : {"splash", "ct"}) {
        ASSERT_TRUE(config_.HasMember(key) && config_[key].IsString()) << key;
        EXPECT_NE(TextureCache::instance().get(config_[key].GetString()), nullptr) << key;
    }
    // The map is tall enough to be scrolled through the twelve chapters.
    EXPECT_GT(TextureCache::instance().get("res/bg/map_bg.jpg")->height(), 1600);
    // Panels the screens stretch keep a flat middle: their centre row is one colour.
    for (const char* panel : {"/res/bg/432X264_bg.png", "/res/bg/402X340_bg.png", "/res/bg/qhbg.png", "/res/bg/fresh_bg.png"}) {
        SDL_Surface* raw = IMG_Load((kRoot + panel).c_str());
        ASSERT_NE(raw, nullptr) << panel;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        // Pitch counts bytes, so the row is located through a byte pointer and only then viewed as
        // 32-bit pixels. One comparison then covers red, green, blue and alpha together.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch);
        // Leaves out the borders and corners. For the 432 x 264 panel the inset is 264 / 3 = 88,
        // so pixels 88 to 343 must equal pixel 88.
        int inset = std::min(s->w, s->h) / 3;
        for (int x = inset; x < s->w - inset; x++) EXPECT_EQ(row[x], row[inset]) << panel << " at x " << x;
        SDL_FreeSurface(s);
    }
}

// Works in two passes: the first loads the animation sheets and collects frame names per
// animation, the second compares the collected lists with what is expected of the named
// animations.
TEST_F(Assets, AnimationListResolvesFrameByFrame) {
    std::map<std::string, std::vector<std::string>> animations;
    for (auto& e : config_["animis"].GetArray()) {
        std::string name = e["name"].GetString(), plist = e["plist"].GetString(), image = e["image"].GetString();
        EXPECT_TRUE(fs::exists(kRoot + "/" + image)) << name << ": " << image;
        // The sheet has to be added before the elements are looked up, since an animation's frames
        // may lie in a sheet that SetUp did not load.
        EXPECT_TRUE(SpriteFrameCache::instance().addSheet(plist)) << name << ": " << plist;
        for (auto& el : e["elements"].GetArray()) {
            std::string f = el.GetString();
            EXPECT_NE(frame(f), nullptr) << "animation " << name << " names the missing frame " << f;
            // Missing frames are recorded too, so the list keeps its full length and order. The
            // size loop below therefore has to skip names without a frame.
            animations[name].push_back(f);
        }
    }
    // name, first frame, the picture every frame must match in size ("" = no constraint).
    std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"warnLine", "", "res/bg/warnLine.png"}, {"bomb", "010001.png", ""},  {"lightning", "lightning_1.png", ""},
        {"seaWave", "seaWave_1.png", ""},       {"fresh", "fresh_1.png", ""}, {"lottery", "", "Cj.png"},
    };
    for (int n = 1; n <= 12; n++) {
        std::string kind = std::to_string(n * 100 + 1);
        expected.push_back({kind, "", kind + ".png"});  // a boss animates its own picture
    }
    for (auto& [name, first, sizeOf] : expected) {
        // Checked with count first, because operator[] on the next line would quietly create an
        // empty list for an unknown name.
        ASSERT_TRUE(animations.count(name)) << "animation " << name << " is not in the \"animis\" list";
        const auto& frames = animations[name];
        ASSERT_GE(frames.size(), 2u) << name;
        if (!first.empty()) {
            EXPECT_EQ(frames.front(), first) << name;
        }
        if (sizeOf.empty()) continue;
        Size want;
        // The prefix decides where the reference size comes from: "res/bg/warnLine.png" is a
        // picture file, while "Cj.png" or "101.png" is a frame in a sheet.
        if (sizeOf.rfind("res/", 0) == 0) {
            Texture* t = TextureCache::instance().get(sizeOf);
            ASSERT_NE(t, nullptr) << sizeOf;
            want = Size(float(t->width()), float(t->height()));
        } else {
            ASSERT_NE(frame(sizeOf), nullptr) << sizeOf;
            want = frame(sizeOf)->rect().size;
        }
        for (const std::string& f : frames) {
            // Already reported in the first pass; skipping it avoids a null dereference.
            if (!frame(f)) continue;
            EXPECT_EQ(frame(f)->rect().size.width, want.width) << name << " " << f;
            EXPECT_EQ(frame(f)->rect().size.height, want.height) << name << " " << f;
        }
    }
}

TEST_F(Assets, ParticleFilesDescribeAShortBurstAndSnow) {
    PlistValue root;
    ASSERT_TRUE(PlistValue::load("res/animis/bubbledel.plist", root));
    ParticleConfig burst;
    std::string error;
    // The directory is handed over along with the data, and the resulting texture path is used
    // further down as it is for a cache lookup. On failure the reason comes back in error.
    ASSERT_TRUE(ParticleConfig::read(root, "res/animis/", burst, error)) << error;
    EXPECT_GT(burst.duration, 0.f);
    EXPECT_LE(burst.duration, 1.f);
    EXPECT_GT(burst.maxParticles, 0);
    // Rate times duration is the number of particles one burst releases: 50 per second for 0.1
    // seconds would be 5.
    EXPECT_GT(burst.emissionRate * burst.duration, 1.f) << "the burst would emit nothing";
    EXPECT_GT(burst.life, 0.f);
    EXPECT_LT(burst.endColor.a, burst.startColor.a) << "particles should fade out";
    ASSERT_FALSE(burst.texture.empty());
    EXPECT_NE(TextureCache::instance().get(burst.texture), nullptr) << burst.texture;
    // For the snow, only its picture is checked here.
    EXPECT_NE(TextureCache::instance().get("res/bg/snow.png"), nullptr);
}

// The literal list has 44 names, and the loops add 4 "connect" and 5 "link" sounds, 53 in total.
// The effects test asserts that number, so both change together.
std::vector<std::string> soundNames() {
    std::vector<std::string> v = {
        "sound_bomb.mp3", "sound_bossLittleSkill.mp3", "sound_bossStrongSkill.mp3", "sound_bossAppear.mp3",
        "sound_bossFight.mp3", "sound_ballClack.ogg", "sound_ballDispel.mp3", "sound_ballShoot.mp3",
        "sound_ballHitSplit.mp3", "sound_ballHitdye.mp3", "sound_ballHitEmpty.mp3", "sound_arrowShoot.mp3",
        "sound_ballHitArrowBombClack.mp3", "sound_ballHitWood.ogg", "sound_ballHitStone.ogg", "sound_menu1.mp3",
        "sound_menu2.mp3", "sound_menuCannotClick.mp3", "sound_select.mp3", "sound_success.mp3", "sound_failure.mp3",
        "sound_getScore.mp3", "sound_ballHitBlack.ogg", "sound_ballHitDown.mp3", "sound_ballHitGold.mp3",
        "sound_waveShoot.mp3", "sound_ballMagicCome.mp3", "sound_getMaxScore.mp3", "sound_getStars.mp3",
        "sound_iceAppear.mp3", "sound_iceUp.mp3", "sound_iceShoot.mp3", "sound_getKey.mp3", "sound_readyGo.mp3",
        "sound_bestScore.mp3", "sound_nearWarningLine.ogg", "sound_nexBallJumpUp.mp3", "sound_ballRebound.ogg",
        "sound_arrowAppear.mp3", "sound_bombAppear.mp3", "sound_electric.mp3", "sound_addScore.mp3",
        "sound_addStar.mp3", "sound_starLevel.mp3"};
    for (int n = 2; n <= 5; n++) v.push_back("sound_connect" + std::to_string(n) + ".mp3");
    for (int n = 1; n <= 5; n++) v.push_back("sound_link" + std::to_string(n) + ".mp3");
    return v;
}

// Opens an audio device so that SDL_mixer can decode the files, and works out how many bytes make
// one second in that device's format.
class AssetSounds : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver lets the tests run on machines without sound hardware. It must be
        // chosen before the audio subsystem starts; the final 0 keeps a driver that the
        // environment already sets.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        int channels = 0;
        Uint16 format = 0;
        // Lengths are derived from the format the device reports. For 22050 Hz, one channel and 16
        // bits that is 22050 * 1 * 2 = 44100 bytes per second.
        Mix_QuerySpec(&rate_, &format, &channels);
        bytesPerSecond_ = double(rate_) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    }
    // Undoes SetUp in reverse order: the mixer is closed before the SDL audio subsystem it runs
    // on.
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The -1 defaults are meaningful: secs stays -1 if the file did not decode, and onset stays -1
    // if no sample was loud enough.
    struct Decoded {
        double secs = -1;   // length
        double peak = 0;    // 0..1
        double onset = -1;  // seconds before the first audible sample
    };
    // Mix_LoadWAV unpacks the whole file into memory in the opened device's format, so the device
    // must be open first. The buffer is then read as signed 16-bit samples, matching the format
    // asked for in SetUp.
    Decoded decode(const std::string& path) {
        Decoded d;
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) return d;
        d.secs = c->alen / bytesPerSecond_;
        const Sint16* s = reinterpret_cast<const Sint16*>(c->abuf);
        int peak = 0;
        for (Uint32 i = 0; i < c->alen / 2; i++) {
            // Widened to int before abs, because the magnitude of -32768 does not fit into 16
            // bits.
            int v = std::abs(int(s[i]));
            // Audible means above 64 of 32768, about 0.2 % of full scale. Two bytes per sample
            // turn the index into a time: sample 441 is 882 / 44100 = 0.02 seconds.
            if (v > 64 && d.onset < 0) d.onset = (2.0 * i) / bytesPerSecond_;
            peak = std::max(peak, v);
        }
        Mix_FreeChunk(c);
        d.peak = peak / 32768.0;
        return d;
    }
    int rate_ = 0;
    double bytesPerSecond_ = 1;
};

// The container must be what the name says: the game's audio service picks its decoder by name.
bool looksLike(const std::string& path, std::string& why) {
    std::string head = readAll(path).substr(0, 64);
    // The length test keeps size() - 4 from wrapping around on very short paths.
    bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    if (ogg) {
        // The first Ogg page starts with "OggS" and names its codec shortly after, so 64 bytes are
        // enough to tell Vorbis from other codecs in the same container.
        if (head.compare(0, 4, "OggS") != 0 || head.find("vorbis") == std::string::npos) {
            why = "not Ogg Vorbis";
            return false;
        }
        // A complete stream ends with a page that carries the end-of-stream flag; without it
        // decoders drop the last blocks.
        std::string all = readAll(path);
        // Searches backwards for the last page header. The flags are the sixth byte of a page,
        // hence last + 5, and the bound check covers a file cut off inside that header.
        size_t last = all.rfind("OggS");
        if (last == std::string::npos || last + 5 >= all.size() || (all[last + 5] & 0x04) == 0) {
            why = "the Ogg stream has no end";
            return false;
        }
        return true;
    }
    bool id3 = head.compare(0, 3, "ID3") == 0;
    // An MPEG frame starts with eleven set bits: a full 0xFF and the top three bits of the next
    // byte, as in FF FB. The casts matter because plain char may be signed, and 0xFF would then
    // compare as -1.
    bool sync = head.size() > 1 && (unsigned char)head[0] == 0xFF && ((unsigned char)head[1] & 0xE0) == 0xE0;
    if (!id3 && !sync) {
        why = "not MPEG audio";
        return false;
    }
    return true;
}

TEST_F(AssetSounds, EffectsAreShortAudibleImmediateAndOfTheirFormat) {
    auto names = soundNames();
    ASSERT_EQ(names.size(), 53u);
    for (const std::string& n : names) {
        std::string path = kRoot + "/res/audios/" + n, why;
        ASSERT_TRUE(fs::exists(path)) << n;
        EXPECT_TRUE(looksLike(path, why)) << n << ": " << why;
        Decoded d = decode(path);
        // Decoding must have worked before the other values mean anything, so this check ends the
        // test.
        ASSERT_GT(d.secs, 0) << n << " does not decode: " << Mix_GetError();
        EXPECT_LE(d.secs, 1.5) << n;
        EXPECT_GT(d.peak, 0.1) << n << " is (nearly) silent";
        // A press must be heard at once: no encoder delay left in front of the sound.
        EXPECT_GE(d.onset, 0.0) << n;
        // Needs the lower bound above it: a sound that never becomes audible has onset -1 and
        // would pass this check alone.
        EXPECT_LT(d.onset, 0.025) << n << " starts late";
    }
}

TEST_F(AssetSounds, MusicLoopsLastFifteenToFortySecondsWithoutAGap) {
    for (const char* n : {"music_gamebground.mp3", "music_bosscome.mp3", "music_gameplay.mp3"}) {
        std::string path = kRoot + "/res/audios/" + n, why;
        ASSERT_TRUE(fs::exists(path)) << n;
        EXPECT_TRUE(looksLike(path, why)) << n << ": " << why;
        Decoded d = decode(path);
        // A track that fails to decode has a length of -1 and is caught here, and the loop still
        // goes on to the remaining tracks.
        EXPECT_GE(d.secs, 15.0) << n;
        EXPECT_LE(d.secs, 40.0) << n;
        EXPECT_GT(d.peak, 0.1) << n;
        // A loop that starts with silence stutters each time it comes round.
        EXPECT_GE(d.onset, 0.0) << n;
        EXPECT_LT(d.onset, 0.025) << n << " starts late";
    }
}

// Uses no fixture, as it only adds up file sizes on disk. The total must be below 20971520 bytes.
TEST(AssetTree, StaysUnderTwentyMegabytes) {
    uintmax_t total = 0;
    for (auto& e : fs::recursive_directory_iterator(kRoot + "/res"))
        if (e.is_regular_file()) total += e.file_size();
    EXPECT_LT(total, 20u * 1024 * 1024);
}

TEST_F(Assets, EveryAssetNameWrittenInTheGameExists) {
    // Literal names in the game's sources: "res/..." paths are files, "x.png" are frames (or files
    // beside the sheets), sound names live under res/audios. Formats with % are checked above.
    std::regex literal("\"([A-Za-z0-9_./]+\\.(png|jpg|mp3|ogg|plist))\"");
    // Group 1 is the whole name and group 2 its extension. The character set has no %, so format
    // strings such as "g%d.png" do not match.
    std::set<std::string> seen;
    // Looks only at files directly in Classes, not in subdirectories.
    for (auto& e : fs::directory_iterator(kRoot + "/Classes")) {
        std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string text = readAll(e.path().string());
        // The iterator refers to text and literal instead of copying them, so both have to outlive
        // the loop.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
            std::string name = (*it)[1], kind = (*it)[2];
            // Each name is checked once, however often it is used; a failure names the file in
            // which it was met first.
            if (!seen.insert(name).second) continue;
            bool found;
            // The prefix must be tested first, or "res/bg/snow.png" would be looked up as a frame
            // because of its extension. A bare "gold.png" is searched in the loaded sheets, and a
            // bare jpg or plist name directly under res/.
            if (name.rfind("res/", 0) == 0) found = fs::exists(kRoot + "/" + name);
            else if (kind == "mp3" || kind == "ogg") found = fs::exists(kRoot + "/res/audios/" + name);
            else if (kind == "png") found = frame(name) != nullptr;
            else found = fs::exists(kRoot + "/res/" + name);
            EXPECT_TRUE(found) << name << " (named in " << e.path().filename().string() << ") is not in res/";
        }
    }
}
}  // namespace
