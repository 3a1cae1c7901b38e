#pragma once
// The meta-game screens on the headless director with the shipped content (data/ and res/ of
// the source tree), a set clock, recorded audio and a save file of their own in a fresh
// writable directory per test.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ChapterDataToJson.h"
#include "ChapterSceneManager.h"
#include "PopLayerFactory.h"
#include "ResouceManager.h"
#include "Session.h"
#include "StrengthData.h"
#include "TopLayer.h"
#include "WriteData.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Director.h"
#include "engine/platform/Clock.h"
#include "engine/resources/FileUtil.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "tests/support/GameData.h"

namespace metatest {

inline std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-meta-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) + "/" : std::string();
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first dialog of type T on screen, or null.
template <class T>
T* openDialog() {
    for (Dialog* dialog : PopLayerFactory::openDialogs())
        if (T* found = dynamic_cast<T*>(dialog)) return found;
    return nullptr;
}

template <class T>
int countOpenDialogs() {
    int n = 0;
    for (Dialog* dialog : PopLayerFactory::openDialogs())
        if (dynamic_cast<T*>(dialog)) ++n;
    return n;
}

class MetaTest : public ::testing::Test {
protected:
    // 2023-11-15 10:00:00 UTC; the lottery tests read local days in UTC.
    static constexpr std::int64_t kNow = 1'700'042'400;
    static constexpr int kChapters = 12;
    static constexpr int kLevelsPerChapter = 9;

    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        AudioService::instance().useRecorder();
        AudioService::instance().clearRecords();
        dir = makeTempDir();
        ASSERT_FALSE(dir.empty());
        FileUtil::instance().setWritableDir(dir);
        testgame::useGame(ORBFLICK_SOURCE_DIR);   // the shipped content, as at start-up
        ASSERT_EQ(ChapterDataToJson::Instance()->getChapterDataArray().size(), std::size_t(kChapters))
            << "the shipped content is read";
        ResouceManager::sharedResouceManager()->preloadPlistPPALL();
        ResouceManager::sharedResouceManager()->preloadPlistTX();
        restart();
    }

    // A new start inside one test (for tables of cases): no scenes, the clock at kNow, a fresh
    // install, nothing selected or requested.
    static void restart() {
        Director::instance().reset();   // it also hands the clock back to the system
        Clock::set(kNow);
        PopLayerFactory::removeAllPopUp();
        freshInstall();
        Session* session = Session::sharedSession();
        session->selectedLargeLevel = 1;
        session->selectedSmallLevel = 1;
        ChapterSceneManager* manager = ChapterSceneManager::instance();
        manager->setChapterScene(nullptr);
        manager->setISShowStrendth(false);
        manager->setISShowSelSmallChapter(false);
        manager->setISStartGame(false);
        StrengthData::sharedStaticData()->clearStrengthEffect();
    }

    void TearDown() override {
        Director::instance().reset();
        Clock::useSystemTime();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    // The save data as a first launch finds it: no file, the defaults, then written.
    static WriteData* freshInstall() {
        std::filesystem::remove(WriteData::savePath());
        WriteData* data = WriteData::instance();
        *data = WriteData();
        data->loadInfo();
        return data;
    }

    // A player who has reached `level` (every level before it won with `stars` stars) and has
    // opened chapters up to `openChapter`; saved.
    static WriteData* progressTo(int level, int stars, int openChapter) {
        WriteData* data = WriteData::instance();
        data->x_isFirstLaunch = 0;
        data->x_maxActiveLevelID = level;
        data->x_maxFinishSmallLevelID = level - 1;
        data->x_maxOpenLargeID = openChapter;
        for (int id = 1; id < level; ++id)
            if (smallChapterInfo* info = data->getsmallChapterInfo(id)) info->m_maxStarNum = stars;
        data->saveInfo();
        return data;
    }

    static void frames(int n) { Director::instance().runFrames(n); }

    // The top bar alone on a running scene, after its first frame.
    static TopLayer* topBarOnStage() {
        Scene* scene = Scene::create();
        TopLayer* bar = TopLayer::create();
        scene->addChild(bar);
        Director::instance().runWithScene(scene);
        frames(1);
        return bar;
    }
    // The bar's countdown text, or "none" while it shows none.
    static std::string countdownOf(TopLayer* bar) {
        return bar->getCountdownLabel() ? bar->getCountdownLabel()->string() : std::string("none");
    }

    // Runs frames until `done` holds; false when it did not within `limit` frames.
    static bool runUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Director::instance().mainLoopStep();
        }
        return done();
    }

    template <class T>
    static T* running() {
        return dynamic_cast<T*>(Director::instance().runningScene());
    }

    static int countRecords(AudioRecord::Op op, const std::string& fileEnd = "") {
        int n = 0;
        for (const AudioRecord& record : AudioService::instance().records())
            if (record.op == op && (fileEnd.empty() || (record.file.size() >= fileEnd.size() &&
                                                        record.file.compare(record.file.size() - fileEnd.size(),
                                                                            fileEnd.size(), fileEnd) == 0)))
                ++n;
        return n;
    }

    std::string dir;
};

}  // namespace metatest
