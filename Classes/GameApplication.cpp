#include "GameApplication.h"

#include "ExitDialog.h"
#include "GameAudioEngine.h"
#include "GameScene.h"
#include "HostBridge.h"
#include "SplashScene.h"
#include "StaticData.h"
#include "UsageStatistics.h"
#include "WriteData.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Director.h"
#include "engine/net/Analytics.h"

bool GameApplication::launched() {
    Director& director = Director::instance();
    director.setFrameInterval(kFrameInterval);
    // Fixed-width fit: 480 units fill the screen's width, the visible height follows its shape.
    director.setDesignWidth(kDesignWidth);
    Analytics::instance().attachDriver();
    UsageStatistics::startSession(StaticData::sharedStaticData()->getChannel());
    HostBridge::setExitHandler([] { nativeExitApp(); });
    director.runWithScene(SplashScene::scene());
    return true;
}

void GameApplication::enteredBackground() {
    Director::instance().pause();
    if (auto* level = dynamic_cast<GameScene*>(Director::instance().runningScene()))
        away_ = level->holdPlay("in the background");
    UsageStatistics::enterBackground();
    // Straight on the audio service: music that is switched off is paused all the same.
    AudioService::instance().pauseMusic();
    // A phone may end a game in the background without a word: the save is on disk first.
    WriteData::flushSaves();
}

void GameApplication::enteringForeground() {
    away_.release();
    Director::instance().resume();
    UsageStatistics::enterForeground();
    GameAudioEngine::sharedEngine()->resumeBackgroundMusic();
}
