// levelview: draws level maps with the game's own art and board, one PNG per level.
//
//   levelview [--maps FILE] [--out DIR] LEVEL [LEVEL ...]
//
// Each map row of the table (default data/mapBubble.csv) is loaded into the game's board layer
// exactly as a level starts, and the whole map, every row from the top, is drawn on the level
// background into DIR/level_N.png (default: the current directory). Nothing is written to the
// player's save: the session's writable folder is a scratch folder under the output folder.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameMainShootLayer.h"
#include "LeveMapData.h"
#include "ResouceManager.h"
#include "Session.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/platform/Viewport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/FileUtil.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace fs = std::filesystem;

namespace {

constexpr float kWidth = 480;
constexpr float kTop = 40;     // above row 1: room for a boss, which stands out of its cell
constexpr float kBottom = 12;

int usage() {
    std::fprintf(stderr, "usage: levelview [--maps FILE] [--out DIR] LEVEL [LEVEL ...]\n");
    return 2;
}

// The map of one level drawn into `png`. The picture is as wide as the screen and as tall as the
// map.
bool drawLevel(const std::string& maps, int level, const fs::path& png) {
    LeveMapData map;
    if (!LeveMapData::readLevel(maps.c_str(), level, map) || map.levBalls.empty()) {
        std::fprintf(stderr, "levelview: no map for level %d in %s\n", level, maps.c_str());
        return false;
    }
    Session* session = Session::sharedSession();
    const float bh = session->getBubbleHeight();
    const int rows = std::max(map.lines, 5);
    const int height = int(rows * bh + bh + kTop + kBottom);

    Director& director = Director::instance();
    std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(int(kWidth), height));
    if (!renderer) return false;
    Viewport v = Viewport::fit(int(kWidth), height, kWidth, float(height));
    renderer->setViewport(SDL_Rect{v.x, v.y, v.width, v.height}, v.scale);

    Scene* scene = Scene::create();
    Sprite* background = Sprite::createWithFile("res/bg/game_bg.jpg");
    if (background) {
        background->setAnchorPoint({0.5f, 1.0f});
        background->setPosition(kWidth / 2, float(height));
        scene->addChild(background);
    }
    GameMainShootLayer* board = GameMainShootLayer::create();
    if (!board) return false;
    board->setHeadMarkHeight(0);
    board->loadSpriteByMapData(map);
    // Row 1 goes to the top of the picture, below the top margin.
    const float topRowY = board->getAbsolutePostion(1, 1).y;
    board->setPosition(0, float(height) - kTop - bh / 2 - topRowY);
    scene->addChild(board);

    director.runWithScene(scene);
    director.mainLoopStep();
    director.setRenderer(renderer.get());
    director.drawScene();
    bool ok = renderer->savePng(png.string());
    director.setRenderer(nullptr);
    director.reset();
    AutoreleasePool::instance().drain();
    if (ok) std::printf("levelview: level %d (%d rows) -> %s\n", level, map.lines, png.string().c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string maps = "data/mapBubble.csv";
    fs::path out = ".";
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--maps" && i + 1 < argc) {
            maps = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            char* end = nullptr;
            long level = std::strtol(a.c_str(), &end, 10);
            if (end == a.c_str() || *end != '\0' || level < 1) return usage();
            levels.push_back(int(level));
        }
    }
    if (levels.empty()) return usage();
    std::error_code error;
    fs::create_directories(out, error);
    fs::path scratch = fs::absolute(out) / ".levelview";
    fs::create_directories(scratch, error);

    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "levelview: SDL: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    FileUtil& files = FileUtil::instance();
    if (fs::exists(maps)) maps = fs::absolute(maps).string();
    files.addSearchPathFront(fs::current_path().string());
    if (!files.setWritableDir(scratch.string())) return 1;

    Director::instance().setWindowSize(Size(kWidth, 800));
    Session::sharedSession();
    ResouceManager::sharedResouceManager()->preloadPlistPPALL();

    int status = 0;
    for (int level : levels) {
        if (!drawLevel(maps, level, out / ("level_" + std::to_string(level) + ".png"))) status = 1;
    }
    fs::remove_all(scratch, error);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return status;
}
