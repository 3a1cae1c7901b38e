// The player's command line: help, refused flags, a missing resource root, screenshots, the
// install tree.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "PlayerRun.h"

using namespace playertest;

TEST(PlayerCommandLine, HelpListsEveryFlagAndExitsZero) {
    Player player;
    Outcome run = player.run({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* flag : {"--headless", "--frames", "--screenshot", "--level", "--save-dir", "--resources",
                             "--autoplay", "--mute", "--fullscreen", "--scale", "--clock", "--record", "--replay",
                             "--renderer"})
        EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
}

TEST(PlayerCommandLine, BadArgumentsAreRefusedWithTheirNameAndStatusTwo) {
    Player player;
    writeFile(player.path("not-a-log.txt"), "hello\n");
    std::filesystem::create_directory(player.path("empty"));
    struct Case {
        std::vector<std::string> args;
        const char* mentions;  // in the error
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "12x"}, "12x"},
        {{"--frames", "-1"}, "-1"},
        {{"--level", "0"}, "--level"},
        {{"--scale", "9"}, "--scale"},
        {{"--scale", "nan"}, "--scale"},
        {{"--clock", "soon"}, "--clock"},
        {{"--size", "480x"}, "--size"},
        {{"--renderer", "fast"}, "auto, software or accelerated"},
        {{"--record", "same.txt", "--replay", "same.txt"}, "same file"},
        {{"--headless", "--replay", "missing.txt"}, "missing.txt"},
        {{"--headless", "--replay", "not-a-log.txt"}, "not an input log"},
        {{"--headless", "--resources", "/nonexistent/orbflick"}, "does not exist"},
        {{"--headless", "--resources", "empty"}, "not a resource root"},
        {{"--headless", "--screenshot", "no-such-dir/last.png"}, "no-such-dir/last.png"},
        {{"--headless", "--screenshot", "empty"}, "is a directory"},
    };
    for (const Case& c : cases) {
        Outcome run = runIn(player.dir, playerPath(), c.args);
        EXPECT_EQ(run.status, 2) << c.args.front();
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.args.front() << ": " << run.err;
    }
}

namespace {
// Distinct colours among every 7th pixel: a blank or one-colour picture has one.
std::size_t colours(SDL_Surface* picture) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<Uint32> seen;
    const auto* pixels = static_cast<const Uint32*>(rgba->pixels);
    const int stride = rgba->pitch / 4;
    for (int y = 0; y < rgba->h; y += 7)
        for (int x = 0; x < rgba->w; x += 7) seen.insert(pixels[y * stride + x]);
    SDL_FreeSurface(rgba);
    return seen.size();
}
}  // namespace

TEST(PlayerCommandLine, ScreenshotIsAPictureOfTheAskedSize) {
    struct Case {
        std::vector<std::string> args;
        int width, height;
    };
    const Case cases[] = {
        {{"--level", "1", "--frames", "90"}, 480, 800},
        {{"--level", "1", "--frames", "90", "--scale", "0.5"}, 240, 400},
        {{"--frames", "90", "--size", "600x900"}, 600, 900},
    };
    for (const Case& c : cases) {
        Player player;
        std::vector<std::string> args = {"--headless", "--save-dir", player.dir, "--screenshot", "shot.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome run = player.run(args);
        ASSERT_TRUE(run.status == 0 || run.status == 1) << run.err;  // a level run that has not ended says 1
        SDL_Surface* picture = IMG_Load(player.path("shot.png").c_str());
        ASSERT_NE(picture, nullptr) << IMG_GetError();
        EXPECT_EQ(picture->w, c.width);
        EXPECT_EQ(picture->h, c.height);
        EXPECT_GT(colours(picture), 50u) << "the picture is (nearly) blank";
        SDL_FreeSurface(picture);
    }
}

namespace {
// Mean difference per colour channel (0-255) between `small` and `large` sampled at the same
// place of the screen (nearest pixel); both pictures must have the same shape.
double meanDifference(SDL_Surface* small, SDL_Surface* large) {
    SDL_Surface* a = SDL_ConvertSurfaceFormat(small, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(large, SDL_PIXELFORMAT_RGBA32, 0);
    const double k = double(b->w) / a->w;
    double sum = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const auto* p = static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4;
            const int bx = std::min(b->w - 1, int((x + 0.5) * k)), by = std::min(b->h - 1, int((y + 0.5) * k));
            const auto* q = static_cast<const Uint8*>(b->pixels) + by * b->pitch + bx * 4;
            for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
        }
    const double mean = sum / (3.0 * a->w * a->h);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return mean;
}
}  // namespace

// A larger window of the same shape shows the same game, only larger: everything is laid out in
// design units, whatever the pixels.
TEST(PlayerCommandLine, ALargerWindowShowsTheSameLevelScaledUp) {
    auto shot = [](const Player& player, const std::string& size) {
        Outcome run = player.run({"--headless", "--save-dir", player.dir, "--level", "1", "--frames", "300",
                                  "--clock", "1800000000", "--size", size, "--screenshot", "shot.png"});
        EXPECT_TRUE(run.status == 0 || run.status == 1) << run.err;
        return IMG_Load(player.path("shot.png").c_str());
    };
    Player reference;
    SDL_Surface* base = shot(reference, "480x800");
    ASSERT_NE(base, nullptr) << IMG_GetError();
    for (const char* size : {"960x1600", "720x1200"}) {
        SCOPED_TRACE(size);
        Player player;
        SDL_Surface* larger = shot(player, size);
        ASSERT_NE(larger, nullptr) << IMG_GetError();
        // Sharper text and bubble edges differ a little; a misplaced board or dialog a lot.
        EXPECT_LT(meanDifference(base, larger), 12.0);
        SDL_FreeSurface(larger);
    }
    SDL_FreeSurface(base);
}

// What scripts/run does without a display: the bot plays level 1 headless and the last frame
// is kept in the save directory.
// The picture is the minute's last frame (the result dialog settled), not one taken as the
// dialog comes in 2 s after the win.
TEST(PlayerCommandLine, DemoHasTheBotPlayLevelOneAndKeepsThePictureWithTheSave) {
    Player player;
    Outcome run = player.run({"--demo", "--clock", "1767225600", "--save-dir", player.path("save")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("level 1 won"), std::string::npos);
    SDL_Surface* picture = IMG_Load(player.path("save/demo.png").c_str());
    ASSERT_NE(picture, nullptr) << "no demo.png in the save directory";
    EXPECT_EQ(picture->w, 480);
    SDL_FreeSurface(picture);
    Outcome minute = player.run({"--headless", "--level", "1", "--autoplay", "--clock", "1767225600", "--frames",
                                 "3600", "--save-dir", player.path("minute"), "--screenshot", player.path("minute.png")});
    ASSERT_EQ(minute.status, 0) << minute.err;
    EXPECT_TRUE(readFile(player.path("save/demo.png")) == readFile(player.path("minute.png")))
        << "the demo's picture is not the last frame of its minute";
}

// A window asked for where no display can be reached stops at once and says why, instead of
// running unseen on SDL's off-screen fallback (x11 is tried and fails without DISPLAY, so SDL
// falls back the same way on every machine).
TEST(PlayerCommandLine, AWindowWithoutADisplayIsRefusedWithTheWayOut) {
    Player player;
    Outcome run = runIn(player.dir, "env",
                        {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11,offscreen", playerPath(),
                         "--resources", ORBFLICK_SOURCE_DIR, "--save-dir", player.dir, "--frames", "30"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

#ifdef ORBFLICK_CMAKE
TEST(PlayerCommandLine, InstalledPlayerFindsItsResourcesBesideItself) {
    Player player;
    const std::string prefix = player.path("prefix");
    Outcome install = runIn(player.dir, ORBFLICK_CMAKE, {"--install", ORBFLICK_BINARY_DIR, "--prefix", prefix});
    ASSERT_EQ(install.status, 0) << install.err;
    for (const char* file : {"bin/orbflick", "share/orbflick/data/gameConfig.txt", "share/orbflick/res/img/balls.png",
                             "share/applications/orbflick.desktop", "share/icons/hicolor/64x64/apps/orbflick.png"})
        EXPECT_TRUE(std::filesystem::exists(prefix + "/" + file)) << file;
    EXPECT_NE(readFile(prefix + "/share/applications/orbflick.desktop").find("Exec=orbflick"), std::string::npos);

    Outcome run = runIn(player.dir, prefix + "/bin/orbflick",
                    {"--headless", "--frames", "30", "--save-dir", player.path("save"), "--screenshot", "shot.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("resources: " + prefix + "/bin/../share/orbflick/"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(player.path("shot.png")));
}
#endif
