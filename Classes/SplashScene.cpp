#include "SplashScene.h"

#include "ChapterSceneManager.h"
#include "GameAudioEngine.h"
#include "GameScene.h"
#include "HttpHandler.h"
#include "ResouceManager.h"
#include "Session.h"
#include "StaticData.h"
#include "Util.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

Scene* SplashScene::scene() {
    Scene* holder = Scene::create();
    if (holder) {
        if (SplashScene* splash = SplashScene::create()) holder->addChild(splash);
    }
    return holder;
}

SplashScene* SplashScene::create() { return initAndAutorelease(new SplashScene()); }

bool SplashScene::init() {
    logLine("enter SplashScene::init!");
    if (!BaseScene::init()) return false;
    logLine("enter SplashScene::init");
    const char* file = StaticData::sharedStaticData()->stringFromKey("splash");
    if (file && *file) {
        if (Sprite* picture = Sprite::createWithFile(file)) {
            Director& director = Director::instance();
            const Vec2 origin = director.visibleOrigin();
            const Size visible = director.visibleSize();
            picture->setPosition({origin.x + visible.width / 2, origin.y + visible.height / 2});
            Util::coverScreen(picture);
            addChild(picture, 0);
        }
    }
    initUserInfo();
    // Every sound is loaded (and decoded) as the game's audio starts: here, in the first frame,
    // rather than in the frame after the splash, where the first music would hold it up.
    GameAudioEngine::sharedEngine();
    return true;
}

void SplashScene::onEnterFinished() {
    BaseScene::onEnterFinished();
    // The sheets are known from the splash on, so a window decodes them on its worker thread
    // while the splash shows, not in the first frame of the screen after it.
    ResouceManager::sharedResouceManager()->preloadPlistPPALL();
    ResouceManager::sharedResouceManager()->preloadPlistTX();
    schedule(makeCallback(this, &SplashScene::enterMainScene), kRouteDelay);
}

void SplashScene::enterMainScene(float) {
    unschedule(makeCallback(this, &SplashScene::enterMainScene));
    GameAudioEngine::sharedEngine()->musicEnterGame();
    loginStatistics();
    ResouceManager::sharedResouceManager()->preloadPlistPPALL();   // loaded already: nothing to do
    ResouceManager::sharedResouceManager()->preloadPlistTX();

    WriteData* data = WriteData::instance();
    Session* session = Session::sharedSession();
    if (data->isFirstLaunch()) {
        session->setSelectedLargeLevel(1);
        session->setSelectedSmallLevel(1);
        data->updateHP(-1, false);
        data->setFirstLaunch(false);   // saves, with the life taken
        if (GameScene* level = GameScene::create()) Director::instance().replaceScene(level);
        return;
    }
    int chapter = data->getActiveLargeLevelID();
    if (!data->isCanEnterLargeLevel(chapter)) chapter -= 1;
    if (chapter < 1) chapter = 1;
    session->setSelectedLargeLevel(chapter);
    ChapterSceneManager::showSelSmallChapter();
}

void SplashScene::loginStatistics() {
    if (!HttpHandler::sendLoginStatistics()) logLine("login report not sent");
}

std::string SplashScene::getTargetPlatform(int platformCode) {
    static const char* const kNames[] = {"Windows", "Linux",  "MacOS", "Android", "Iphone", "Ipad",
                                         "BlackBerry", "NaCl", "Emscripten", "Tizen", "WinRT", "WP8"};
    if (platformCode < 0 || platformCode >= int(sizeof kNames / sizeof kNames[0])) return "unknown";
    return kNames[platformCode];
}

std::string SplashScene::getTargetPlatform() {
#if defined(__ANDROID__)
    return getTargetPlatform(3);
#elif defined(__APPLE__)
    return getTargetPlatform(2);
#elif defined(_WIN32)
    return getTargetPlatform(0);
#elif defined(__linux__)
    return getTargetPlatform(1);
#else
    return getTargetPlatform(-1);
#endif
}
