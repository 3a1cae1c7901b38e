#pragma once
// A fresh headless director with a running scene for the presentation kit's tests.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/base/Director.h"
#include "engine/resources/FileUtil.h"
#include "engine/scene/Scene.h"

// The save data and the session live in a writable directory of the test's own, never the
// player's; one per process is enough (their objects are process-wide anyway).
inline void useTestWritableDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-kit-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        return made ? std::string(made) : std::string();
    }();
    FileUtil::instance().setWritableDir(dir);
}

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        useTestWritableDir();
        Director::instance().reset();
        srand48(7);
        scene = Scene::create();
        Director::instance().runWithScene(scene);
        Director::instance().mainLoopStep();   // the scene enters
    }
    void TearDown() override { Director::instance().reset(); }

    static void frames(int n) { Director::instance().runFrames(n); }
    // A tap: down, then up, each dispatched in its own frame.
    static void tap(Vec2 at) {
        Director::instance().queueTouch(TouchPhase::Began, at);
        frames(1);
        Director::instance().queueTouch(TouchPhase::Ended, at);
        frames(1);
    }

    Scene* scene = nullptr;
};

// A plain node of a given size, standing in for a picture.
inline Node* boxNode(float w, float h) {
    Node* node = Node::create();
    node->setContentSize({w, h});
    return node;
}

// ---- pictures made in memory, so layouts can be checked without any files ----
#include <SDL.h>

#include <string>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

// A blank w x h picture registered under `name` in the texture cache.
inline Texture* addPicture(const std::string& name, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    return TextureCache::instance().add(name, surface);
}

// A w x h sprite frame called `name`, on a picture of its own.
inline SpriteFrame* addFrame(const std::string& name, int w, int h) {
    Texture* texture = addPicture("frame:" + name, w, h);
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, float(w), float(h)), false, {}, Size(float(w), float(h)));
    frame->setName(name);
    SpriteFrameCache::instance().addFrame(name, frame);
    return frame;
}
