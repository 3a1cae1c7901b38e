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
    BenchScene() = default;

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

// A level of the shipped game (a fresh save, every prompt seen), running on the headless
// director until the board descends with a bubble loaded; null when it does not get there.
// Scene is BenchScene or a class made from it.
template <class Scene = BenchScene>
Scene* startLevel(int level) {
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
    Session::sharedSession()->selectedSmallLevel = level;
    Scene* scene = initAndAutorelease(new Scene());
    if (!scene) return nullptr;
    director.runWithScene(scene);
    for (int i = 0; i < 2000; ++i) {
        if (scene->getIsFalling() && scene->getLoadedBubble()) return scene;
        director.mainLoopStep();
    }
    return nullptr;
}

// Level 1, as above.
inline BenchScene* startLevelOne() { return startLevel<BenchScene>(1); }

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

// The landing board, 34 rows of 9 (row 1 at the top), 300 bubbles:
//   rows 1-29   random colours 2-5, held by the top row
//   rows 30-32  colour 1 (27)
//   row 33      colour 1 in columns 1-2, colour 3 in columns 3-9 (hanging from row 32)
//   row 34      colour 4 in columns 5-7 (hanging from row 33)
// A shot of colour 1 that comes up under (33, 1) lands in (34, 1): a group of 2 + 27 + 1 = 30
// bursts and the 10 bubbles that hung from it drop.
constexpr unsigned kLandingRows = 34;
constexpr unsigned kLandingBoard = 300;
constexpr unsigned kLandingBurst = 30;
constexpr unsigned kLandingDropped = 10;

inline void buildLandingBoard(GameMainShootLayer* board) {
    for (BubbleSprite* bubble : board->getAllBalls())
        if (bubble) board->removeBubble(bubble);
    board->setMapRows(kLandingRows);
    srand48(7);
    for (unsigned r = 1; r <= 29; ++r)
        for (unsigned c = 1; c <= 9; ++c) board->addBubble(BubbleType(2 + int(drand48() * 4)), r, c);
    for (unsigned r = 30; r <= 32; ++r)
        for (unsigned c = 1; c <= 9; ++c) board->addBubble(BubbleBasic1, r, c);
    for (unsigned c = 1; c <= 9; ++c) board->addBubble(c <= 2 ? BubbleBasic1 : BubbleType(3), 33, c);
    for (unsigned c = 5; c <= 7; ++c) board->addBubble(BubbleType(4), 34, c);
}

// Puts the landing board's lowest bubble midway between the level's begin and fail lines and a
// colour 1 shot in flight one step under (33, 1): the next flight step lands it.
inline void aimLandingShot(BenchScene* scene) {
    GameMainShootLayer* board = scene->getMainShootLayer();
    putLowestAt(board, (scene->getFailMarkLine() + scene->getBeginMarkLine()) / 2);
    Vec2 cell = board->getMapLayer()->convertToWorldSpace(board->getAbsolutePostion(kLandingRows, 1));
    scene->putShootBubble(BubbleBasic1);
    scene->fly(cell, {0, 10});
}

}  // namespace levelbench
