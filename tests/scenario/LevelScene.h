#pragma once
// A real level of the small fixture game under tests/fixtures/flow (two chapters, levels 1-3 and
// 4-5; level 1 a five-row map), played on the headless director with the game's own pictures and
// a fresh save in a directory of the test's own.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "ChapterDataToJson.h"
#include "GameMainShootLayer.h"
#include "GameScene.h"
#include "PopLayerFactory.h"
#include "ResouceManager.h"
#include "Session.h"
#include "StaticData.h"
#include "StrengthData.h"
#include "WriteData.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Director.h"
#include "engine/net/Analytics.h"
#include "engine/platform/Clock.h"
#include "engine/resources/FileUtil.h"
#include "tests/support/GameData.h"

namespace leveltest {

// The fixture game read into this process's configuration; true when it is the fixture's.
inline bool useFlowGame() {
    // One save folder for the process, the writable one again for every test (other fixtures
    // point it elsewhere).
    static const std::string saveDir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-flow-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return made ? std::string(made) : std::string();
    }();
    FileUtil::instance().setWritableDir(saveDir);
    testgame::useGame(ORBFLICK_FIXTURES "/flow", {ORBFLICK_SOURCE_DIR});   // pictures, sounds, strings
    ResouceManager::sharedResouceManager()->preloadPlistPPALL();
    ResouceManager::sharedResouceManager()->preloadPlistTX();
    const auto& chapters = ChapterDataToJson::Instance()->getChapterDataArray();
    return chapters.size() == 2 && chapters[0].subChapters.size() == 3 &&
           Session::sharedSession()->getGameConfig().propPanel.size() == 5;
}

class LevelScene : public ::testing::Test {
protected:
    static constexpr std::int64_t kStartTime = 1'700'000'000;

    void SetUp() override {
        ASSERT_TRUE(useFlowGame()) << "the flow fixture game is read";
        Director::instance().reset();
        Clock::set(kStartTime);
        AudioService::instance().useRecorder();
        PopLayerFactory::removeAllPopUp();
        StrengthData::sharedStaticData()->clearStrengthEffect();
        WriteData* save = WriteData::instance();
        *save = WriteData();
        save->init();
        save->x_HP = 4;   // one life was spent to enter
        ASSERT_TRUE(save->saveInfo());
        Analytics::instance().flush();
        Session::sharedSession()->selectedSmallLevel = 1;
    }

    void TearDown() override {
        PopLayerFactory::removeAllPopUp();
        Director::instance().reset();
        Clock::useSystemTime();
    }

    // A new scene for the selected level, running.
    void startLevel() {
        scene = GameScene::create();
        ASSERT_NE(scene, nullptr);
        Director::instance().runWithScene(scene);
        board = scene->getMainShootLayer();
    }

    static void frames(int n) { Director::instance().runFrames(n); }

    // Runs frames until the flow says so; false after `limit` frames.
    template <class Done>
    static bool runUntil(Done done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    // Through the rise and the countdown until the board descends and a bubble is loaded.
    void playUntilGo() {
        ASSERT_TRUE(runUntil([this] { return scene->getIsFalling() && scene->getLoadedBubble() != nullptr; }));
    }

    static void tap(Vec2 at) {
        Director::instance().queueTouch(TouchPhase::Began, at);
        frames(1);
        Director::instance().queueTouch(TouchPhase::Ended, at);
        frames(1);
    }

    int countPlays(const std::string& file) const {
        int n = 0;
        for (const AudioRecord& r : AudioService::instance().plays())
            if (r.file.find(file) != std::string::npos) ++n;
        return n;
    }

    static int countEvents(const std::string& event) {
        int n = 0;
        for (const std::string& line : Analytics::instance().buffered())
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) ++n;
        return n;
    }

    // Sets the level's score to exactly `score` (at least 100): one award of 100 raised by the rest.
    void setScore(int score) {
        scene->getScoreData().init(float(score - 100));
        scene->getScoreData().addScore(1, ScoreLink);
    }

    // World y of the board's lowest bubble.
    float lowestY() const { return board->getMapBottomToWorld(); }
    // Moves the board so that its lowest bubble sits at world y.
    void putLowestAt(float y) {
        Vec2 at = board->position();
        at.y += y - lowestY();
        board->setPosition(at);
    }

    GameScene* scene = nullptr;
    GameMainShootLayer* board = nullptr;
};

}  // namespace leveltest
