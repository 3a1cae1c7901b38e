// The pictures of docs/screens are what the build draws: scripts/screenshots takes them again
// from this build into a fresh directory and every one must match its committed copy.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "PlayerRun.h"

using namespace playertest;

namespace {
// When sameSize is false the other fields keep their defaults, so pixels == 0 means a match only
// after sameSize has been checked. firstX and firstY stay -1 until a pixel differs.
struct Difference {
    bool sameSize = true;
    long pixels = 0;   // pixels with a channel more than kSlack apart
    int firstX = -1, firstY = -1;
};
// The limit itself still passes: a channel of 100 against 102 matches, against 103 it does not.
constexpr int kSlack = 2;

Difference compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    if (a->w != b->w || a->h != b->h) {
        d.sameSize = false;
        return d;
    }
    // Both pictures are brought to one layout of four bytes per pixel, so that the stored format
    // of a file does not count as a difference. The copies belong to this function; a and b stay
    // the caller's.
    SDL_Surface* x = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* y = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    for (int row = 0; row < x->h; ++row)
        for (int col = 0; col < x->w; ++col) {
            // A row may be padded, so each surface is stepped by its own pitch rather than by its
            // width times 4.
            const Uint8* p = static_cast<const Uint8*>(x->pixels) + row * x->pitch + col * 4;
            const Uint8* q = static_cast<const Uint8*>(y->pixels) + row * y->pitch + col * 4;
            for (int c = 0; c < 4; ++c)
                if (std::abs(p[c] - q[c]) > kSlack) {
                    // Only the first differing pixel sees the count at 0 and leaves its position,
                    // the topmost one and then the leftmost. The break counts a pixel once however
                    // many of its channels differ.
                    if (d.pixels++ == 0) d.firstX = col, d.firstY = row;
                    break;
                }
        }
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return d;
}
}  // namespace

TEST(PlayerScreenshots, DocsScreensMatchWhatTheBuildDraws) {
    const std::string source = ORBFLICK_SOURCE_DIR;
    const std::string committed = source + "/docs/screens";
    Player player;
    const std::string fresh = player.path("screens");
    Outcome run = runIn(player.dir, "/usr/bin/env",
                        {"BUILD_DIR=" + std::string(ORBFLICK_BINARY_DIR), "bash", source + "/scripts/screenshots", fresh});
    ASSERT_EQ(run.status, 0) << "scripts/screenshots failed:\n" << run.err;

    int compared = 0;
    // Mismatches are gathered rather than asserted one by one, so a single run lists them all.
    std::ostringstream stale;
    for (const auto& entry : std::filesystem::directory_iterator(fresh)) {
        const std::string name = entry.path().filename().string();
        const std::string old = committed + "/" + name;
        SDL_Surface* drawn = IMG_Load(entry.path().c_str());
        ASSERT_NE(drawn, nullptr) << name << ": " << IMG_GetError();
        // A committed file that exists but cannot be loaded also gives null here and is reported
        // as missing.
        SDL_Surface* kept = std::filesystem::exists(old) ? IMG_Load(old.c_str()) : nullptr;
        if (!kept) {
            stale << "\n  docs/screens/" << name << " is missing";
        } else {
            const Difference d = compare(drawn, kept);
            if (!d.sameSize) {
                stale << "\n  docs/screens/" << name << " is " << kept->w << "x" << kept->h << ", the build draws "
                      << drawn->w << "x" << drawn->h;
            } else if (d.pixels > 0) {
                stale << "\n  docs/screens/" << name << ": " << d.pixels << " pixels differ, the first at (" << d.firstX
                      << "," << d.firstY << ")";
            }
            SDL_FreeSurface(kept);
        }
        SDL_FreeSurface(drawn);
        ++compared;
    }
    // Without this floor an empty directory would pass, since the loop would find nothing stale.
    EXPECT_GE(compared, 12) << "scripts/screenshots took fewer pictures than docs/PLAYING.md shows";
    EXPECT_TRUE(stale.str().empty())
        << "the committed pictures of the screens are not what this build draws:" << stale.str()
        << "\nIf the change to the screens is meant, run scripts/screenshots and commit docs/screens with it.";
}
