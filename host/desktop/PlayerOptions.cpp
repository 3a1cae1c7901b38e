/*
 * Turns the command line into a PlayerOptions in one pass from left to right, so a flag given
 * twice keeps its last value. Numbers go through two strict parsers that take the whole text or
 * refuse it. The first bad argument ends the pass with a message, leaving the options read before
 * it already set. What depends on several flags together, the record and replay check and the
 * scaled size, waits until after the loop, so the flags may come in any order.
 */
#include "PlayerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/resources/FileUtil.h"

// The ranges and defaults told here are written out by hand; parsePlayerOptions holds the ones
// that count, so a change there needs one here.
const char* const kPlayerUsage =
    "usage: orbflick [options]\n"
    "  --help             this text\n"
    "  --headless         no window: fixed 1/60 s frames, no sound\n"
    "  --frames N         stop after N frames, also past a level's end (headless default 120;\n"
    "                     with --level, until the level ends)\n"
    "  --screenshot FILE  write the last frame as a PNG\n"
    "  --level N          start straight in small level N (one life is spent, as from the level grid)\n"
    "  --autoplay         the bot plays the levels\n"
    "  --save-dir DIR     where the save file and logs go (default: the user's data directory)\n"
    "  --resources DIR    where data/ and res/ are looked up first\n"
    "  --mute             no sound\n"
    "  --fullscreen       the window fills the screen\n"
    "  --scale K          window (or headless picture) of K x 480 by K x 800 pixels (0.25 to 4)\n"
    "  --size WxH         window or headless picture size in pixels (default 480x800)\n"
    "  --renderer KIND    how the window draws: auto (default: accelerated on a graphics device,\n"
    "                     software where OpenGL would run on the processor), software or accelerated\n"
    "  --clock SECONDS    the game's wall clock starts at SECONDS since 1970 and moves on one second\n"
    "                     every 60 frames, so the run repeats exactly\n"
    "  --record FILE      write every touch and back key to FILE\n"
    "  --replay FILE      play FILE's touches and keys back, frame by frame\n"
    "  --demo             headless, the bot plays level 1 for a minute; the last frame is demo.png\n"
    "exit status: 0 when done (a --level run: won), 1 when a --level run was lost, the game\n"
    "could not start or a level table cannot be played, 2 for a bad command line, a replay that\n"
    "does not read, a recording that could not be written or a missing resource root\n";

namespace {
// strtoll stops at the first character it cannot use, so "12x" leaves end on the x and is refused,
// and an empty text leaves end at its start. errno is cleared first because strtoll sets it on
// overflow but does not reset it on success. out changes only on success.
bool parseWhole(const char* text, long long low, long long high, long long& out) {
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (errno || end == text || *end || value < low || value > high) return false;
    out = value;
    return true;
}

bool parseReal(const char* text, double low, double high, double& out) {
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // The isfinite test is needed for "nan", which strtod accepts and which would pass both range
    // comparisons, as each is false for it.
    if (errno || end == text || *end || !std::isfinite(value) || value < low || value > high) return false;
    out = value;
    return true;
}
}  // namespace

bool parsePlayerOptions(int argc, char** argv, PlayerOptions& options, std::string& error) {
    DesktopOptions& desktop = options.desktop;
    DriverSettings& driver = options.driver;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Flags that take a value.
        const bool wantsValue = arg == "--frames" || arg == "--screenshot" || arg == "--level" ||
                                arg == "--save-dir" || arg == "--resources" || arg == "--scale" || arg == "--size" ||
                                arg == "--clock" || arg == "--record" || arg == "--replay" ||
                                arg == "--renderer";
        // Tested before argv[++i] steps on to the value. That next argument is taken as it stands,
        // even when it looks like a flag.
        if (wantsValue && i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        const char* value = wantsValue ? argv[++i] : nullptr;
        // Only for flags listed in wantsValue: for the others value is null and cannot be appended
        // to the message. It returns false so that a branch can report and leave in one statement.
        auto bad = [&](const char* wants) {
            error = arg + " wants " + wants + ", not \"" + value + "\"";
            return false;
        };
        long long whole = 0;
        double real = 0;
        if (arg == "--help" || arg == "-h") {
            // The loop goes on, so a bad argument after --help still ends in the error and not in
            // the help text.
            options.help = true;
        } else if (arg == "--headless") {
            desktop.headless = true;
        } else if (arg == "--demo") {
            // Only noted here; main's settle fills in the level and frame count, and keeps those
            // given by their own flags.
            options.demo = true;
        } else if (arg == "--autoplay") {
            driver.autoplay = true;
        } else if (arg == "--mute") {
            desktop.mute = true;
        } else if (arg == "--fullscreen") {
            desktop.fullscreen = true;
        } else if (arg == "--frames") {
            // Zero is a real count, since main reads a negative one as "not given". The upper
            // limit keeps the cast to int exact.
            if (!parseWhole(value, 0, 100000000, whole)) return bad("a whole number of frames");
            desktop.frames = int(whole);
        } else if (arg == "--level") {
            // Starts from 1 because level 0 means that no level was asked for.
            if (!parseWhole(value, 1, 100000, whole)) return bad("a level number from 1");
            driver.level = int(whole);
        } else if (arg == "--clock") {
            if (!parseWhole(value, 0, 253402300799LL, whole)) return bad("whole seconds since 1970");
            // A flag of its own, as 0 is a valid clock value and cannot stand for "not given".
            driver.hasClock = true;
            driver.clock = whole;
        } else if (arg == "--scale") {
            if (!parseReal(value, 0.25, 4, real)) return bad("a factor from 0.25 to 4");
            options.scale = float(real);
        } else if (arg == "--size") {
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c catches trailing text: "480x800" fills two fields and passes,
            // "480x800p" fills three and "480" only one, and both are refused.
            if (std::sscanf(value, "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 8192 || h > 8192)
                return bad("WIDTHxHEIGHT");
            desktop.width = w;
            desktop.height = h;
            options.sizeGiven = true;
        } else if (arg == "--renderer") {
            const std::string kind = value;
            if (kind == "auto") desktop.renderer = WindowRenderer::Automatic;
            else if (kind == "software") desktop.renderer = WindowRenderer::Software;
            else if (kind == "accelerated") desktop.renderer = WindowRenderer::Accelerated;
            else return bad("auto, software or accelerated");
        } else if (arg == "--screenshot") {
            // An empty name would read as "no screenshot" later on, so it is refused here instead
            // of being silently ignored.
            if (!*value) return bad("a file name");
            desktop.screenshot = value;
        } else if (arg == "--save-dir") {
            if (!*value) return bad("a directory");
            driver.saveDir = value;
        } else if (arg == "--resources") {
            if (!*value) return bad("a directory");
            driver.resources = value;
        } else if (arg == "--record") {
            if (!*value) return bad("a file name");
            driver.record = value;
        } else if (arg == "--replay") {
            if (!*value) return bad("a file name");
            driver.replay = value;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    // The picture goes where the working directory of the start says, like the files the
    // driver takes (GameDriver::start makes those absolute).
    desktop.screenshot = FileUtil::absolutePath(desktop.screenshot);
    // Both names are empty when neither flag is given, and so equal; the empty test lets that
    // ordinary case through.
    if (!driver.record.empty() && driver.record == driver.replay) {
        error = "--record and --replay name the same file";
        return false;
    }
    if (options.scale != 1) {
        // The factor applies to --size when given, otherwise to 480 x 800: --scale 1.5 alone gives
        // 720 x 1200, and with --size 300x500 it gives 450 x 750.
        const int w = options.sizeGiven ? desktop.width : 480, h = options.sizeGiven ? desktop.height : 800;
        desktop.width = int(std::lround(w * options.scale));
        desktop.height = int(std::lround(h * options.scale));
    }
    return true;
}
