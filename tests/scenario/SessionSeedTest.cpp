// Whole sessions of the real game played with seeded random input: taps anywhere (mostly on
// the buttons on screen, also those beneath a dialog), drags and releases over the aiming area,
// the back key, going to the background and back, from the splash on over every screen, on the
// fixed 1/60 s clock. After every frame the session's rules are checked. A failure names the
// seed and keeps the run's input log, which `orbflick --replay` plays again the same way.
//
// CI runs the seeds below (each in a process of its own, as CTest runs every test);
// scripts/session-seeds runs many more: ORBFLICK_SESSION_SEED=N picks one,
// ORBFLICK_SESSION_FRAMES the length, and ORBFLICK_SESSION_TRACE=1 prints every change of
// screen and of the open dialogs.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <typeinfo>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "ChapterDataToJson.h"
#include "ChapterScene.h"
#include "Dialog.h"
#include "ExitDialog.h"
#include "GameDriver.h"
#include "GameMainShootLayer.h"
#include "GameScene.h"
#include "HostBridge.h"
#include "JsonUtil.h"
#include "PopLayerFactory.h"
#include "WriteData.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/platform/DesktopHost.h"
#include "engine/ui/ButtonPresses.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Widget.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TextFiles.h"

namespace {

constexpr std::int64_t kClock = 1767225600;
constexpr int kDefaultFrames = 6000;

int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// The world centre of every button a player could aim at now (also ones beneath a dialog).
void collectButtons(const Node* node, std::vector<Vec2>& out) {
    if (!node->isVisible()) return;
    const auto* item = dynamic_cast<const MenuItem*>(node);
    const auto* widget = dynamic_cast<const Widget*>(node);
    if ((item && item->isEnabled()) || (widget && widget->isTouchable())) {
        const Rect box = node->worldBoundingBox();
        out.push_back({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    }
    for (const Node* child : node->children()) collectButtons(child, out);
}

const Node* sceneOf(const Node* node) {
    while (node && node->parent()) node = node->parent();
    return node;
}

// The random player: one gesture at a time, each a few frames long. In a level it sometimes
// plays well for a while (the bot's shots, as touches like any other), so levels are won and
// the result dialogs come up too.
class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : random_(seed) {}

    struct Step {
        bool touch = false;
        TouchPhase phase = TouchPhase::Began;
        Vec2 at;
        bool back = false;
        bool background = false, foreground = false;
    };

    // What the player does ahead of this frame.
    Step next(Scene* scene) {
        Step step;
        if (away_ > 0) {
            if (--away_ == 0) step.foreground = true;
            return step;
        }
        auto* level = dynamic_cast<GameScene*>(scene);
        if (!level) skilled_ = 0;
        if (skilled_ > 0 && pending_ == 0) {
            --skilled_;
            Vec2 at;
            if (bot_.next(*level, at) == AutoPlayer::Move::None) return step;
            at_ = at;
            dragging_ = false;
            pending_ = 1;
            step.touch = true;
            step.phase = TouchPhase::Began;
            step.at = at_;
            return step;
        }
        if (pending_ > 0) {
            if (--pending_ > 0) {
                if (dragging_) {
                    at_ = at_ + Vec2{float(uniform(-30, 30)), float(uniform(-20, 20))};
                    step.touch = true;
                    step.phase = TouchPhase::Moved;
                    step.at = at_;
                }
                return step;
            }
            step.touch = true;
            step.phase = TouchPhase::Ended;
            step.at = at_;
            return step;
        }
        if (uniform(0, 99) >= 12) return step;   // most frames the player waits
        const int what = uniform(0, 99);
        if (level && what >= 94) {
            skilled_ = uniform(300, 1500);
            return step;
        }
        if (what < 2) {
            step.background = true;
            away_ = uniform(1, 90);
            return step;
        }
        if (what < 6) {
            step.back = true;
            return step;
        }
        dragging_ = what < 30;
        std::vector<Vec2> buttons;
        if (scene && !dragging_) collectButtons(scene, buttons);
        if (dragging_) at_ = {float(uniform(20, 460)), float(uniform(200, 700))};   // the aiming area
        else if (!buttons.empty() && what < 85) at_ = buttons[std::size_t(uniform(0, int(buttons.size()) - 1))];
        else at_ = {float(uniform(0, 479)), float(uniform(0, 799))};
        // The player does not mean to quit: a tap that would land on the exit question's OK
        // (which ends the program, and the session) goes to its cancel instead.
        if (const ExitDialog* exit = ExitDialog::openDialog(); exit && exit->getOkButton() && exit->getCancelButton()) {
            const Rect okBox = exit->getOkButton()->children().empty()
                                   ? Rect()
                                   : exit->getOkButton()->children().front()->worldBoundingBox();
            if (okBox.contains(at_)) {
                std::vector<Vec2> cancel;
                collectButtons(exit->getCancelButton(), cancel);
                if (!cancel.empty()) at_ = cancel.front();
            }
        }
        pending_ = dragging_ ? uniform(3, 30) : uniform(1, 6);
        step.touch = true;
        step.phase = TouchPhase::Began;
        step.at = at_;
        return step;
    }
    bool touching() const { return pending_ > 0; }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    std::mt19937 random_;
    AutoPlayer bot_;
    int skilled_ = 0;   // frames left of playing well
    int pending_ = 0;   // frames until the finger lifts
    int away_ = 0;      // frames until the foreground
    bool dragging_ = false;
    Vec2 at_;
};

// What the session must never do; each check names what it saw.
class SessionRules {
public:
    void check(std::uint64_t frame, std::vector<std::string>& faults) {
        auto fault = [&](const std::string& what) { faults.push_back("frame " + std::to_string(frame) + ": " + what); };
        Director& director = Director::instance();
        Scene* running = director.runningScene();
        WriteData* data = WriteData::instance();

        // A level never descends while a dialog is open over it: one that was open before the
        // frame and still is after it (a dialog closed and a prompt opened in the same frame
        // leave a frame of play between them).
        auto* level = dynamic_cast<GameScene*>(running);
        std::vector<const Dialog*> over;
        for (Dialog* dialog : PopLayerFactory::openDialogs())
            if (level && dialog->isRunning() && sceneOf(dialog) == level) over.push_back(dialog);
        if (level) {
            const float y = level->getMainShootLayer()->position().y;
            bool throughout = false;
            for (const Dialog* d : over) throughout = throughout || std::find(lastOver_.begin(), lastOver_.end(), d) != lastOver_.end();
            if (level == lastLevel_ && throughout && y < lastY_ - 0.001f)
                fault("the level descended under an open dialog (" + std::to_string(lastY_) + " -> " + std::to_string(y) + ")");
            lastY_ = y;
            if (level != lastLevel_) ++levelsStarted_;
        }
        lastLevel_ = level;
        lastOver_ = over;

        // Nothing piles up beneath the screen: a level on the chapter scene it was started from,
        // the lottery on the home map, at most.
        if (director.sceneStackSize() > 2)
            fault(std::to_string(director.sceneStackSize()) + " scenes on the stack");

        // Lives drop by at most one per level started (one may be on its way to a level).
        if (data->x_HP < lastHP_) livesLost_ += lastHP_ - data->x_HP;
        lastHP_ = data->x_HP;
        if (livesLost_ > levelsStarted_ + 1)
            fault(std::to_string(livesLost_) + " lives lost for " + std::to_string(levelsStarted_) + " levels started");

        // Gold: never below zero, and a booster dialog closed without starting a level gives
        // back at most what was spent in it.
        if (data->x_gold < 0) fault("gold below zero");
        auto* chapter = dynamic_cast<ChapterScene*>(running);
        const bool boosters = chapter && chapter->isStrendthWindowShown();
        if (boosters && !boostersOpen_) {
            goldAtBoosters_ = data->x_gold;
            levelsAtBoosters_ = levelsStarted_;
        }
        if (!boosters && boostersOpen_ && levelsStarted_ == levelsAtBoosters_ && data->x_gold > goldAtBoosters_)
            fault("the booster dialog gave back more gold than was spent (" + std::to_string(goldAtBoosters_) + " -> " +
                  std::to_string(data->x_gold) + ")");
        boostersOpen_ = boosters;

        // The save always parses; the highest open level and the stars never go backwards.
        const std::string text = testfiles::readFile(WriteData::savePath());
        if (text.empty()) return;   // not written yet
        if (text == lastSave_) return;
        lastSave_ = text;
        WriteData saved;
        if (!JsonUtil::readJsonStr(text.c_str(), saved)) {
            fault("the save does not parse");
            return;
        }
        if (saved.x_maxActiveLevelID < maxOpen_) fault("the highest open level went back");
        maxOpen_ = std::max(maxOpen_, saved.x_maxActiveLevelID);
        for (int id = 1; id <= ChapterDataToJson::Instance()->getLastSmallID(); ++id) {
            const smallChapterInfo* info = saved.getsmallChapterInfo(id);
            const int stars = info ? info->m_maxStarNum : 0;
            if (stars < stars_[id]) fault("the stars of level " + std::to_string(id) + " went back");
            stars_[id] = std::max(stars_[id], stars);
        }
    }

    int levelsStarted() const { return levelsStarted_; }

private:
    const GameScene* lastLevel_ = nullptr;
    std::vector<const Dialog*> lastOver_;
    float lastY_ = 0;
    int levelsStarted_ = 0;
    int lastHP_ = WriteData::kMaxHP;
    int livesLost_ = 0;
    bool boostersOpen_ = false;
    int goldAtBoosters_ = 0;
    int levelsAtBoosters_ = 0;
    std::string lastSave_;
    int maxOpen_ = 0;
    std::map<int, int> stars_;
};

// One session; the faults it found (empty when it held together).
std::vector<std::string> playSession(unsigned seed, int frames, const std::string& dir, int& levels, std::uint64_t& ran) {
    DriverSettings settings;
    settings.resources = ORBFLICK_SOURCE_DIR;
    settings.saveDir = dir;
    settings.hasClock = true;
    settings.clock = kClock;
    settings.clockFollowsFrames = true;
    settings.record = dir + "/session.log";
    GameDriver driver;
    std::string error;
    std::vector<std::string> faults;
    if (!driver.start(settings, error)) return {"the driver did not start: " + error};
    Director& director = Director::instance();
    director.setWindowSize(Size(480, 800));
    std::unique_ptr<Application> app = driver.makeApplication(nullptr);
    DesktopHost::setExitRequest([] {
        if (!HostBridge::requestExit()) Director::instance().end();
    });
    if (!app || !app->launched()) return {"the game did not launch"};

    RandomPlayer player(seed);
    SessionRules rules;
    std::uint64_t pressesAtTouch = 0;
    for (int i = 0; i < frames && !director.ended(); ++i) {
        driver.beforeFrame();
        const RandomPlayer::Step step = player.next(director.runningScene());
        if (step.touch) {
            if (step.phase == TouchPhase::Began) pressesAtTouch = ButtonPresses::count();
            driver.touch(step.phase, step.at);
        }
        if (step.back) {
            driver.backSeen();
            DesktopHost::raiseExitRequest();
        }
        if (step.background) driver.background(true);
        if (step.foreground) driver.background(false);
        director.mainLoopStep();
        driver.finished();   // notes the frames run, for the log's end line
        if (std::getenv("ORBFLICK_SESSION_TRACE")) {
            static const Scene* shown = nullptr;
            static std::size_t dialogs = 0;
            if (director.runningScene() != shown || PopLayerFactory::openDialogs().size() != dialogs) {
                shown = director.runningScene();
                dialogs = PopLayerFactory::openDialogs().size();
                std::string names;
                for (Dialog* d : PopLayerFactory::openDialogs()) names += std::string(" ") + typeid(*d).name();
                std::printf("%llu %s%s\n", (unsigned long long)director.frameCount(), shown ? typeid(*shown).name() : "-", names.c_str());
            }
        }
        rules.check(director.frameCount(), faults);
        // A touch lifted last frame has had its effect: it pressed one button at most.
        if (!player.touching() && ButtonPresses::count() > pressesAtTouch + 1)
            faults.push_back("frame " + std::to_string(director.frameCount()) + ": one touch pressed " +
                             std::to_string(ButtonPresses::count() - pressesAtTouch) + " buttons");
        if (!player.touching()) pressesAtTouch = ButtonPresses::count();
        if (!faults.empty()) break;
    }
    levels = rules.levelsStarted();
    ran = director.frameCount();
    driver.stop();
    DesktopHost::setExitRequest(nullptr);
    app.reset();
    director.reset();
    return faults;
}

class SessionSeeds : public ::testing::TestWithParam<unsigned> {};

// 0 when the session held together; else the faults on stderr and 1.
int playSeed(unsigned seed, int frames) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-session-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    int levels = 0;
    std::uint64_t ran = 0;
    const std::vector<std::string> faults = playSession(seed, frames, dir, levels, ran);
    if (faults.empty()) {
        std::filesystem::remove_all(dir);
        std::printf("seed %u: %llu frames, %d levels started\n", seed, (unsigned long long)ran, levels);
        return 0;
    }
    std::string report;
    for (const std::string& f : faults) report += "  " + f + "\n";
    std::fprintf(stderr, "session seed %u broke:\n%sinput log: %s/session.log\nreplay: orbflick --headless --resources %s --save-dir $(mktemp -d) --replay %s/session.log\n",
                 seed, report.c_str(), dir.c_str(), ORBFLICK_SOURCE_DIR, dir.c_str());
    return 1;
}

TEST_P(SessionSeeds, HoldTogether) {
    const unsigned seed = unsigned(envInt("ORBFLICK_SESSION_SEED", int(GetParam())));
    const int frames = envInt("ORBFLICK_SESSION_FRAMES", kDefaultFrames);
    // A session starts as the player does, in a process of its own: a fresh copy of this
    // program, whatever other tests have run in this one.
    testprocess::expectZeroInFreshProcess([&] { return playSeed(seed, frames); }, "the session broke");
}

// The seeds CI plays. 2 and 14 win a level and reach the grid, the map, the lottery and the
// settings besides the level's dialogs. 17 and 163 found faults (three quick taps on the grid took
// three lives; a card tapped while a replay's life flew off started a second level) with the
// first version of this player; both cases also stand on their own in
// ChapterMapTest.QuickTapsOnCardsTakeOneLifeAndStartOneLevel.
INSTANTIATE_TEST_SUITE_P(Ci, SessionSeeds, ::testing::Values(2u, 14u, 17u, 163u));

}  // namespace
