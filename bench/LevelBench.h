#pragma once
// A running level of the shipped game for the level benchmarks: data/ and res/ of the source
// tree, a fresh save in a directory of its own, level 1 played on the headless director through
// its rise and countdown until the board descends and a bubble is loaded. The scene class opens
// the shot's state so a benchmark can put a bubble in flight where it wants it.
#include <SDL.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "GameMainShootLayer.h"
#include "GameScene.h"
#include "ResouceManager.h"
#include "Session.h"
#include "StaticData.h"
#include "WriteData.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Director.h"
#include "engine/resources/FileUtil.h"

namespace levelbench {

class BenchScene : public GameScene {
public:
    static BenchScene* make() { return initAndAutorelease(new BenchScene()); }

    // The loaded bubble flies from `at` by `step` units a frame.
    void fly(Vec2 at, Vec2 step) {
        if (!runningBubble_) {
            runningBubble_ = loadedBubble_;
            loadedBubble_ = nullptr;
        }
        runningPosition_ = at;
        step_ = step;
        isShoot_ = true;
        if (runningBubble_) runningBubble_->setPosition(at);
    }
    // The board descends again at the level's own speed (no burst holds it).
    void unlockSpeed() { speedLocked_ = false; }
};

// The game's data, pictures and a fresh save; false (and a line on stderr) when they are missing.
inline bool loadGame() {
    static const bool ready = [] {
        FileUtil& files = FileUtil::instance();
        files.setResourceRoot(ORBFLICK_SOURCE_DIR);
        std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()) || !files.setWritableDir(pattern)) return false;
        AudioService::instance().useRecorder();
        Session::sharedSession();
        StaticData::sharedStaticData();
        return ResouceManager::sharedResouceManager()->preloadPlistPPALL() &&
               ResouceManager::sharedResouceManager()->preloadPlistTX();
    }();
    if (!ready) std::fprintf(stderr, "level bench: the game's data and pictures did not load\n");
    return ready;
}

// Level 1 of the shipped game, running on the headless director until the board descends with
// a bubble loaded; null when it does not get there.
inline BenchScene* startLevelOne() {
    if (!loadGame()) return nullptr;
    Director& director = Director::instance();
    director.reset();
    AudioService::instance().clearRecords();
    WriteData* save = WriteData::instance();
    *save = WriteData();
    save->init();
    // Every prompt and guide counts as seen: their dialogs would hold the level for a tap.
    const PromptData& prompts = Session::sharedSession()->getGameConfig().promptData;
    for (const auto& x : prompts.promptProps) save->addPrompt(x.id, false);
    for (const auto& x : prompts.promptNewBalls) save->addPrompt(x.id, false);
    for (const auto& x : prompts.promptShootBalls) save->addPrompt(x.id, false);
    for (const auto& x : prompts.promptGuides) save->addPrompt(x.id, false);
    Session::sharedSession()->clearPromptData();
    Session::sharedSession()->selectedSmallLevel = 1;
    BenchScene* scene = BenchScene::make();
    if (!scene) return nullptr;
    director.runWithScene(scene);
    for (int i = 0; i < 2000; ++i) {
        if (scene->getIsFalling() && scene->getLoadedBubble()) return scene;
        director.mainLoopStep();
    }
    return nullptr;
}

// Empties the board and fills `count` cells row by row from the top with colours 1..colours,
// drawn from a fixed seed.
inline void fillBoard(GameMainShootLayer* board, unsigned count, int colours, unsigned seed = 7) {
    for (BubbleSprite* bubble : board->getAllBalls())
        if (bubble) board->removeBubble(bubble);
    const unsigned columns = board->getColumns();
    board->setMapRows((count + columns - 1) / columns);
    srand48(seed);
    for (unsigned i = 0; i < count; ++i)
        board->addBubble(BubbleType(1 + int(drand48() * colours)), 1 + i / columns, 1 + i % columns);
}

// Nodes in the tree under `node`, itself included.
inline unsigned countNodes(const Node* node) {
    unsigned n = 1;
    for (const Node* child : node->children()) n += countNodes(child);
    return n;
}

// Moves the board so that its lowest bubble sits at world y.
inline void putLowestAt(GameMainShootLayer* board, float y) {
    Vec2 at = board->position();
    at.y += y - board->getMapBottomToWorld();
    board->setPosition(at);
}

}  // namespace levelbench
