#pragma once
// Scratch files for the resource tests: a fresh directory per test under the build tree, and
// small pictures made on the spot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/resources/FileUtil.h"

inline std::string scratchDir(const std::string& name) {
    std::string dir = std::string(ORBFLICK_BINARY_DIR) + "/scratch/" + name + "/";
    std::string command = "rm -rf '" + dir + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "cannot clear " << dir;
    EXPECT_TRUE(FileUtil::makeDirectories(dir));
    return dir;
}

inline void writeText(const std::string& path, const std::string& text) {
    FileUtil::makeDirectories(FileUtil::directoryOf(path));
    ASSERT_TRUE(FileUtil::writeFile(path, text)) << path;
}

// A w x h PNG filled with one colour, except pixel (0,0) which is `corner`.
inline void writePng(const std::string& path, int w, int h, Uint32 rgba, Uint32 corner) {
    FileUtil::makeDirectories(FileUtil::directoryOf(path));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, rgba);
    SDL_Rect one{0, 0, 1, 1};
    SDL_FillRect(s, &one, corner);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// Points the file utility at `root` for one test and puts the default paths back afterwards.
class ResourceRootGuard {
public:
    explicit ResourceRootGuard(const std::string& root) : saved_(FileUtil::instance().searchPaths()) {
        FileUtil::instance().setResourceRoot(root);
    }
    ~ResourceRootGuard() {
        FileUtil::instance().setResourceRoot(saved_.back());
        for (size_t i = saved_.size() - 1; i-- > 0;) FileUtil::instance().addSearchPathFront(saved_[i]);
    }

private:
    std::vector<std::string> saved_;
};
