#pragma once
// What every test of a test program shares through the engine's process-wide objects, put back
// after each test so that the tests pass in any order and in one process: the director (its
// scenes, scheduler and pool), the clock, the sound recorder and the mutes, the log's limiter,
// the resource folders, and the picture, frame and animation caches, which start each test
// empty as in a fresh process. Fixtures that need pictures register them in their SetUp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/net/Analytics.h"
#include "engine/platform/Clock.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtil.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace testprogram {

// Makes `paths` the resource search paths again, in their order.
inline void setSearchPaths(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    FileUtil::instance().setResourceRoot(paths.front());
    for (std::size_t i = 1; i < paths.size(); ++i) FileUtil::instance().addSearchPath(paths[i]);
}

class ProgramState : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        paths_ = FileUtil::instance().searchPaths();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        Director::instance().reset();
        AutoreleasePool::instance().drain();
        Clock::useSystemTime();
        AudioService::instance().setMuted(false);
        AudioService::instance().useRecorder();
        Analytics::instance().setMuted(false);
        logSetLimiterClock(nullptr);   // also forgets the faults already reported
        if (FileUtil::instance().searchPaths() != paths_) setSearchPaths(paths_);
        AnimationCache::instance().clear();
        SpriteFrameCache::instance().clear();
        TextureCache::instance().clear();
    }

private:
    std::vector<std::string> paths_;
};

// Appends the listener once; a test program's registration file calls this from a static.
inline bool installProgramState() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramState);
    return true;
}

}  // namespace testprogram
