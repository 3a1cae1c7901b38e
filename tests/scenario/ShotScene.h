#pragma once
// A level scene on the headless director with a small board drawn as text, for firing real shots
// through injected touches. Bubble pictures are frames of an in-memory "res/img/balls.png".
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "BubbleSprite.h"
#include "GameMainShootLayer.h"
#include "GameScene.h"
#include "GameTouchLayer.h"
#include "Session.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Director.h"
#include "engine/platform/Clock.h"
#include "engine/resources/FileUtil.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

inline void registerBubbleFrames() {
    if (SpriteFrameCache::instance().hasFrame("1.png")) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 52, 52, 32, SDL_PIXELFORMAT_RGBA32);
    Texture* texture = TextureCache::instance().add("res/img/balls.png", surface);
    const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                         22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 39, 41, 42, 56, 59, 60, 61};
    std::vector<std::string> names = {"gold.png"};
    for (int kind : kinds) names.push_back(std::to_string(kind) + ".png");
    for (int digit = 0; digit <= 9; ++digit) names.push_back("ss_" + std::to_string(digit) + ".png");
    for (int n = 2; n <= 10; ++n) names.push_back("con" + std::to_string(n) + ".png");
    for (int n = 1; n <= 5; ++n) names.push_back("link" + std::to_string(n) + ".png");
    for (const std::string& name : names)
        SpriteFrameCache::instance().addFrame(name, SpriteFrame::create(texture, Rect(0, 0, 52, 52)));
}

// The save file of these tests lives in a directory of their own (made once per process, and
// made the writable one again for every test: other fixtures point it elsewhere).
inline void useTestSaveDirectory() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/orbflick-shot-XXXXXX";
        const char* made = mkdtemp(pattern);
        return made ? std::string(made) : std::string();
    }();
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(FileUtil::instance().setWritableDir(dir));
}

class ShotScene : public ::testing::Test {
protected:
    static constexpr std::int64_t kStartTime = 1'700'000'000;
    static constexpr int kNoMapLevel = 100000;

    void SetUp() override {
        Director::instance().reset();
        Clock::set(kStartTime);
        AudioService::instance().useRecorder();
        registerBubbleFrames();
        useTestSaveDirectory();
        // A level without a map row, already past its ready phase: the board stays where the
        // test builds it and never descends.
        Session::sharedSession()->selectedSmallLevel = kNoMapLevel;
        scene = GameScene::create();
        ASSERT_NE(scene, nullptr);
        scene->setIsReady(true);
        Director::instance().runWithScene(scene);
        Director::instance().runFrames(1);
        board = scene->getMainShootLayer();
        scene->getTouchLayer()->setTouchEnabled(true);
    }

    void TearDown() override {
        Director::instance().reset();
        Clock::useSystemTime();
    }

    // One string per row, one token per column: "." empty, else the kind's number.
    void makeBoard(const std::vector<std::string>& rows, unsigned mapRows = 5) {
        board->setMapRows(std::max<unsigned>(mapRows, unsigned(rows.size())));
        for (unsigned r = 0; r < rows.size(); ++r) {
            std::istringstream in(rows[r]);
            std::string token;
            for (unsigned c = 1; in >> token; ++c) {
                if (token == ".") continue;
                ASSERT_NE(board->addBubble(BubbleType(std::stoi(token)), r + 1, c), nullptr);
            }
        }
    }

    // Loads a bubble and releases a touch at the point (began and ended in one frame).
    void fire(BubbleType type, Vec2 at) {
        ASSERT_NE(scene->putShootBubble(type), nullptr);
        release(at);
    }
    void release(Vec2 at) {
        Director::instance().queueTouch(TouchPhase::Began, at);
        Director::instance().queueTouch(TouchPhase::Ended, at);
    }

    // Runs frames until the turn is over (no shot in flight, bursts played); false on timeout.
    bool runTurn(int maxFrames = 600) {
        Director::instance().runFrames(1);  // the touch is dispatched
        for (int i = 0; i < maxFrames; ++i) {
            Director::instance().runFrames(1);
            if (!scene->getIsShoot() && !scene->getRunningBubble() && !scene->getLoadedBubble()) return true;
        }
        return false;
    }

    int kindAt(unsigned row, unsigned column) const {
        BubbleSprite* b = board->getBall(row, column);
        return b ? int(b->getBubbleType()) : 0;
    }

    int countPlays(const std::string& file) const {
        int n = 0;
        for (const AudioRecord& r : AudioService::instance().plays())
            if (r.file.find(file) != std::string::npos) ++n;
        return n;
    }

    GameScene* scene = nullptr;
    GameMainShootLayer* board = nullptr;
};
