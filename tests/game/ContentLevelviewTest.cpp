// The level picture tool (tools/levelview): one PNG per level, as wide as the screen and as tall
// as the map, drawn from the map's own row; a level the table lacks is an error.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "ContentData.h"

namespace fs = std::filesystem;

namespace {
const fs::path kTool = fs::path(ORBFLICK_BINARY_DIR) / "levelview";

// The tool starts in the source folder, so relative paths it opens begin there, and out has to be
// absolute. The level list is left unquoted on purpose: "1 2 9" becomes three arguments.
int run(const fs::path& out, const std::string& levels) {
    std::string cmd = "cd \"" ORBFLICK_SOURCE_DIR "\" && \"" + kTool.string() + "\" --out \"" + out.string() + "\" " +
                      levels + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

// Owns its surface and frees it at the end, so pass it by reference and do not copy it. A picture
// that cannot be loaded leaves surface null; check that before using it.
struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const fs::path& p) {
        SDL_Surface* loaded = IMG_Load(p.string().c_str());
        // One fixed format makes each pixel four bytes, whatever the PNG held, which samePixels
        // relies on.
        if (loaded) surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() { SDL_FreeSurface(surface); }
    // Both surfaces must be loaded. Rows are compared one at a time because pitch may be larger
    // than width times four, and the padding bytes mean nothing.
    bool samePixels(const Picture& other) const {
        if (surface->w != other.surface->w || surface->h != other.surface->h) return false;
        for (int y = 0; y < surface->h; ++y) {
            const char* a = static_cast<const char*>(surface->pixels) + y * surface->pitch;
            const char* b = static_cast<const char*>(other.surface->pixels) + y * other.surface->pitch;
            if (std::memcmp(a, b, size_t(surface->w) * 4) != 0) return false;
        }
        return true;
    }
};
}  // namespace

TEST(ContentLevelview, DrawsEachLevelAtTheHeightOfItsMap) {
    if (!fs::exists(kTool)) GTEST_SKIP() << "levelview is not built (content tools off)";
    fs::path out = fs::path(ORBFLICK_BINARY_DIR) / "levelview_test";
    fs::remove_all(out);
    ASSERT_EQ(run(out, "1 2 9"), 0);
    const content::Content& c = content::shipped();
    ASSERT_TRUE(c.mapsRead);
    for (int level : {1, 2, 9}) {
        Picture p(out / ("level_" + std::to_string(level) + ".png"));
        ASSERT_NE(p.surface, nullptr) << "level " << level;
        // The height follows from the map: one of 8 lines gives 8 * 46 + 46 + 52 = 466.
        EXPECT_EQ(p.surface->w, 480);
        // rows of 46 points, one more for the half cells above and below, and the margins
        EXPECT_EQ(p.surface->h, c.maps[size_t(level - 1)].lines * 46 + 46 + 52) << "level " << level;
    }
    // Sizes alone would not show a tool that draws the same level each time; both pictures were
    // found to load in the loop above.
    EXPECT_FALSE(Picture(out / "level_1.png").samePixels(Picture(out / "level_2.png")));
    EXPECT_FALSE(fs::exists(out / ".levelview")) << "the scratch save folder is left behind";
}

TEST(ContentLevelview, ALevelOutsideTheTableIsAnError) {
    if (!fs::exists(kTool)) GTEST_SKIP() << "levelview is not built (content tools off)";
    fs::path out = fs::path(ORBFLICK_BINARY_DIR) / "levelview_missing";
    // A level_500.png left by an earlier run would fail the check below, so the folder goes first.
    fs::remove_all(out);
    EXPECT_NE(run(out, "500"), 0);
    EXPECT_FALSE(fs::exists(out / "level_500.png"));
    // An argument that is not a number must fail too, not just a number past the table.
    EXPECT_NE(run(out, "zero"), 0);
}
