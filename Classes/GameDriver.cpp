#include "GameDriver.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ChapterDataToJson.h"
#include "GameScene.h"
#include "LeveMapData.h"
#include "ResouceManager.h"
#include "Session.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DesktopHost.h"
#include "engine/resources/FileUtil.h"

// Defined by the build once Classes/GameApplication.h exists.
#ifdef ORBFLICK_HAS_GAME
#include "GameApplication.h"
#endif

namespace {
// Frames a finished level keeps running, so its result dialog is up when the run stops.
constexpr int kSettleFrames = 120;

bool isDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Launches the inner application, then puts the asked-for level in place of its first scene,
// entered the way the level grid enters one: sheets preloaded, the level selected, a life spent.
class LevelStartApplication : public Application {
public:
    LevelStartApplication(std::unique_ptr<Application> inner, int level) : inner_(std::move(inner)), level_(level) {}

    bool launched() override {
        if (!inner_->launched()) return false;
        ResouceManager* resources = ResouceManager::sharedResouceManager();
        resources->preloadPlistPPALL();
        resources->preloadPlistTX();
        WriteData* data = WriteData::instance();
        // Checked before a life is spent on it.
        if (!data->getsmallChapterInfo(level_)) {
            logLine("level %d does not exist: the game has levels 1 to %d", level_,
                    ChapterDataToJson::Instance()->getLastSmallID());
            return false;
        }
        Session::sharedSession()->setSelectedSmallLevel(level_);
        if (data->x_HP > 0) data->updateHP(-1, true);
        // A level entered here is the player's entry into the game as much as the first
        // launch's level 1: the next start opens the level grid, not level 1 again.
        data->setFirstLaunch(false);
        GameScene* scene = GameScene::create();
        if (!scene) {
            logLine("level %d: the level screen could not be made", level_);
            return false;
        }
        Director::instance().replaceScene(scene);
        return true;
    }
    void enteredBackground() override { inner_->enteredBackground(); }
    void enteringForeground() override { inner_->enteringForeground(); }

private:
    std::unique_ptr<Application> inner_;
    int level_;
};
}  // namespace

std::string GameDriver::resourceRoot() {
    for (const std::string& dir : FileUtil::instance().searchPaths()) {
        struct stat info {};
        if (stat((dir + "data/gameConfig.txt").c_str(), &info) == 0 && S_ISREG(info.st_mode)) return dir;
    }
    return {};
}

bool GameDriver::start(const DriverSettings& settings, std::string& error) {
    settings_ = settings;
    // Every file and directory the host names is taken against the working directory of the
    // start, once: no search path and no later change of directory can move it.
    for (std::string* path : {&settings_.resources, &settings_.saveDir, &settings_.record, &settings_.replay})
        *path = FileUtil::absolutePath(*path);
    FileUtil& files = FileUtil::instance();
    if (!settings_.resources.empty()) {
        if (!isDirectory(settings_.resources)) {
            error = "the resource directory \"" + settings_.resources + "\" does not exist";
            return false;
        }
        std::string root = settings_.resources;
        if (root.back() != '/') root += '/';
        struct stat info {};
        if (stat((root + "data/gameConfig.txt").c_str(), &info) != 0) {
            error = "\"" + settings_.resources + "\" holds no data/gameConfig.txt: not a resource root";
            return false;
        }
        files.addSearchPathFront(settings_.resources);
    }
    const std::string root = resourceRoot();
    if (root.empty()) {
        error = "no resource root found (none of the search paths holds data/gameConfig.txt); use --resources DIR";
        return false;
    }
    logLine("resources: %s", root.c_str());
    if (!settings_.saveDir.empty() && !files.setWritableDir(settings_.saveDir)) {
        error = "cannot use \"" + settings_.saveDir + "\" as the save directory";
        return false;
    }
    if (!claimSaveDirectory(error)) return false;
    if (!settings_.replay.empty()) {
        if (!replayLog_.load(settings_.replay, error)) return false;
        if (!settings_.hasClock && replayLog_.hasClock) {
            settings_.hasClock = true;
            settings_.clock = replayLog_.clock;
        }
        if (settings_.level == 0) settings_.level = replayLog_.level;
        replay_ = std::make_unique<InputReplay>(replayLog_);
    }
    if (settings_.hasClock) {
        Clock::set(settings_.clock);
        if (settings_.clockFollowsFrames) Clock::setAdvanceWithFrames(true);
    }
    if (!settings_.record.empty() &&
        !recorder_.open(settings_.record, settings_.hasClock, settings_.clock, settings_.level)) {
        error = "cannot write the input log \"" + settings_.record + "\"";
        return false;
    }
    // The save file is written on a thread of its own, never in a frame.
    WriteData::writeOnThread(true);
    return true;
}

bool GameDriver::checkData(std::string& error) {
    return ChapterDataToJson::checkTable("data/chapterConfig.csv", error) &&
           LeveMapData::checkTable("data/mapBubble.csv", error);
}

std::unique_ptr<Application> GameDriver::makeApplication([[maybe_unused]] std::unique_ptr<Application> fallback) {
    std::unique_ptr<Application> app;
#ifdef ORBFLICK_HAS_GAME
    app = std::make_unique<GameApplication>();
#else
    app = std::move(fallback);
#endif
    if (app && settings_.level > 0) app = std::make_unique<LevelStartApplication>(std::move(app), settings_.level);
    app_ = app.get();
    return app;
}

void GameDriver::beforeFrame() {
    const std::uint64_t frame = Director::instance().frameCount();
    if (replay_) {
        replay_->feed(frame, [this](const InputEvent& event) {
            if (event.kind == InputEvent::Kind::Back) {
                backSeen();
                DesktopHost::raiseExitRequest();
            } else if (event.kind == InputEvent::Kind::Background || event.kind == InputEvent::Kind::Foreground) {
                background(event.kind == InputEvent::Kind::Background);
            } else {
                touch(event.phase, event.location);
            }
        });
    }
    if (settings_.autoplay) autoplay();
}

void GameDriver::autoplay() {
    auto* scene = dynamic_cast<GameScene*>(Director::instance().runningScene());
    if (!scene) return;
    Vec2 at;
    if (bot_.next(*scene, at) == AutoPlayer::Move::None) return;
    touch(TouchPhase::Began, at);
    touch(TouchPhase::Ended, at);
}

void GameDriver::watchLevel() {
    if (levelEnded_) {
        ++settleFrames_;
        return;
    }
    auto* scene = dynamic_cast<GameScene*>(Director::instance().runningScene());
    if (!scene || !scene->getIsEnd()) return;
    // A won level settles its result after a short delay; a lost one has ended already.
    if (scene->getIsPass() && !scene->getIsStop()) return;
    levelEnded_ = true;
    levelWon_ = scene->getIsPass();
    logLine("level %d %s", scene->getLevelId(), levelWon_ ? "won" : "lost");
}

bool GameDriver::finished() {
    framesRun_ = Director::instance().frameCount();
    watchLevel();
    // A replay that knows where its recording ended stops there, as the recorded run did.
    const bool replayEnds = replay_ && replayLog_.hasEnd;
    if (replayEnds) return Director::instance().frameCount() >= replayLog_.endFrame;
    if (settings_.endWithLevel && !settings_.runsItsFrames && settings_.level > 0 && levelEnded_ &&
        settleFrames_ >= kSettleFrames)
        return true;
    return false;
}

void GameDriver::touch(TouchPhase phase, Vec2 location) {
    Director::instance().queueTouch(phase, location);
    touchSeen(phase, location);
}

void GameDriver::touchSeen(TouchPhase phase, Vec2 location) {
    recorder_.touch(Director::instance().frameCount(), phase, location);
}

void GameDriver::backSeen() { recorder_.back(Director::instance().frameCount()); }

void GameDriver::background(bool away) {
    backgroundSeen(away);
    if (!app_) return;
    if (away) app_->enteredBackground();
    else app_->enteringForeground();
}

void GameDriver::backgroundSeen(bool away) { recorder_.background(Director::instance().frameCount(), away); }

int GameDriver::status() const {
    if (settings_.level == 0 || !settings_.endWithLevel) return 0;
    return levelEnded_ && levelWon_ ? 0 : 1;
}

// A lock on a file of the save directory, held until stop() (the system lets go of it when
// the process ends, however it ends). A directory where no such file can be made is used
// without one: the save itself then reports what fails.
bool GameDriver::claimSaveDirectory(std::string& error) {
    releaseSaveDirectory();
    const std::string path = FileUtil::instance().writablePath("writeData.lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        logLine("cannot make %s (%s): the save directory is not claimed", path.c_str(), std::strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        if (!taken) return true;
        error = "another orbflick is running with the save directory \"" + FileUtil::instance().writableDir() +
                "\"; two at once would write over each other's progress";
        return false;
    }
    saveClaim_ = fd;
    return true;
}

void GameDriver::releaseSaveDirectory() {
    if (saveClaim_ < 0) return;
    ::close(saveClaim_);   // the lock goes with it
    saveClaim_ = -1;
}

GameDriver::~GameDriver() { releaseSaveDirectory(); }

bool GameDriver::stop() {
    WriteData::flushSaves();
    releaseSaveDirectory();
    if (!recorder_.isOpen()) return true;
    if (recorder_.close(framesRun_)) return true;
    logLine("the input log \"%s\" could not be written in full (is the disk full?)", settings_.record.c_str());
    return false;
}
