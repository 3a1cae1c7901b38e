// autoplay: a bot that plays levels through the real level scene, headless, and reports for each
// run whether it won, its score and its shots; per level the win rate and the score spread of the
// won runs, from which star thresholds can be set (two stars about the median, three about the
// 80th percentile).
//
//   autoplay [--levels LIST] [--runs N] [--seed S] [--max-seconds T] [--step DEG] [--stars] [--quiet]
//
// LIST is a comma-separated list of levels and ranges ("1-9,18"); default all levels of the
// chapter table. Each run starts from a fresh save in a scratch folder with every prompt marked
// as seen, the clock set from the seed and the run number (the level seeds its random supply from
// it) and advancing with the frames. Each shot is chosen by ShotChooser: every angle flown through
// the game's own flight and landing rules on a copy of the board. --stars prints "stars LEVEL TWO
// THREE" lines for the level design file.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ChapterDataToJson.h"
#include "PopLayerFactory.h"
#include "ResouceManager.h"
#include "Session.h"
#include "ShotChooser.h"
#include "StaticData.h"
#include "StrengthData.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/net/Analytics.h"
#include "engine/platform/Clock.h"
#include "engine/resources/FileUtil.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kBaseTime = 1'800'000'000;

struct Options {
    std::vector<int> levels;
    int runs = 20;
    long seed = 1;
    int maxSeconds = 600;
    float step = 2;
    bool stars = false;
    bool quiet = false;
};

struct Run {
    bool won = false;
    bool ended = false;
    int score = 0;
    int shots = 0;
    int left = 0;  // bubbles still on the board at the end
    double seconds = 0;
};

bool parseLevels(const std::string& text, std::vector<int>& out) {
    size_t at = 0;
    while (at < text.size()) {
        size_t comma = text.find(',', at);
        std::string piece = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        at = comma == std::string::npos ? text.size() : comma + 1;
        if (piece.empty()) continue;
        size_t dash = piece.find('-');
        char* end = nullptr;
        long from = std::strtol(piece.c_str(), &end, 10);
        long to = from;
        if (dash != std::string::npos) to = std::strtol(piece.c_str() + dash + 1, &end, 10);
        if (from < 1 || to < from || (end && *end != '\0')) return false;
        for (long l = from; l <= to; ++l) out.push_back(int(l));
    }
    return !out.empty();
}

// Every prompt and guide counts as seen: prompt dialogs wait for a tap the bot does not give.
void markPromptsSeen() {
    WriteData* save = WriteData::instance();
    const PromptData& p = Session::sharedSession()->getGameConfig().promptData;
    for (const auto& x : p.promptProps) save->addPrompt(x.id, false);
    for (const auto& x : p.promptNewBalls) save->addPrompt(x.id, false);
    for (const auto& x : p.promptShootBalls) save->addPrompt(x.id, false);
    for (const auto& x : p.promptGuides) save->addPrompt(x.id, false);
    save->saveInfo();
    Session::sharedSession()->clearPromptData();
}

// A fresh save with every prop unlocked but none owned, so props do not play for the bot.
void freshSave() {
    WriteData* save = WriteData::instance();
    *save = WriteData();
    save->init();
    save->x_HP = 4;  // the life spent to enter
    markPromptsSeen();
}

Run playOnce(int level, int run, const Options& o) {
    Director& director = Director::instance();
    director.reset();
    Clock::set(kBaseTime + o.seed * 100000 + level * 100 + run);
    Clock::setAdvanceWithFrames(true);
    AudioService::instance().useRecorder();
    PopLayerFactory::removeAllPopUp();
    StrengthData::sharedStaticData()->clearStrengthEffect();
    freshSave();
    Session::sharedSession()->setSelectedSmallLevel(level);

    Run result;
    GameScene* scene = GameScene::create();
    if (!scene) return result;
    director.runWithScene(scene);
    autoplay::ShotChooser chooser;
    chooser.setAngleStep(o.step);
    const int maxFrames = o.maxSeconds * 60;
    const bool trace = std::getenv("AUTOPLAY_DEBUG") != nullptr;
    int launching = 0;   // frames left to see the last shot leave the shooter
    int frame = 0;
    for (; frame < maxFrames && !scene->getIsEnd(); ++frame) {
        director.mainLoopStep();
        if (frame % 60 == 0) {
            AudioService::instance().clearRecords();
            Analytics::instance().flush();
        }
        if (launching > 0) {
            // The shooter turns for 0.05 s before the shot leaves; a refused shot is chosen again.
            if (scene->getIsShoot() || !scene->getLoadedBubble()) launching = 0;
            else --launching;
            continue;
        }
        BubbleSprite* loaded = scene->getLoadedBubble();
        if (!scene->getIsFalling() || scene->getIsPause() || scene->getIsShoot() || !loaded) continue;
        autoplay::ShotPlan plan = chooser.choose(scene);
        if (!plan.valid) {
            if (trace) std::fprintf(stderr, "frame %d: no shot for kind %d\n", frame, int(loaded->bubbleType));
            continue;
        }
        if (plan.swap) {
            // The shot follows at once, as a player's tap can: it leaves from the shooter
            // wherever the two bubbles' glide has got to.
            scene->swapBubblePostion();
            loaded = scene->getLoadedBubble();
        }
        scene->shootTo(plan.target);
        launching = 30;
        ++result.shots;
        if (trace) {
            // Also where the race with the descent stands: the boss's hit points, the lowest
            // bubble's row and height over the fail line, and the board's speed.
            const Boss* boss = scene->getBoss();
            const BubbleSprite* last = scene->getMainShootLayer()->getLastBall();
            std::fprintf(stderr, "frame %d: kind %d at %.0f degrees%s (removes %d, %d points%s)", frame,
                         int(loaded->bubbleType), plan.angle, plan.swap ? " after a swap" : "", plan.removed, plan.score,
                         plan.wins ? ", wins" : plan.hitsBoss ? ", hits the boss" : plan.pullsDown ? ", pulls the board down" : "");
            if (boss) std::fprintf(stderr, "; boss %d hit points", boss->getCurrentHP());
            if (last) {
                std::fprintf(stderr, "; lowest row %u, %.0f over the fail line", last->indexRow,
                             last->convertToWorldSpace().y - scene->getFailMarkLine());
            }
            std::fprintf(stderr, "; speed %.2f\n", scene->getSpeed());
        }
    }
    result.ended = scene->getIsEnd();
    result.won = scene->getIsPass();
    result.score = scene->getScoreData().getScore();
    result.seconds = frame / 60.0;
    result.left = int(scene->getMainShootLayer()->countAllBalls());
    PopLayerFactory::removeAllPopUp();
    director.reset();
    Clock::useSystemTime();
    return result;
}

int percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

int round500(int v) { return (v + 250) / 500 * 500; }

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool value = i + 1 < argc;
        if (a == "--levels" && value) {
            if (!parseLevels(argv[++i], o.levels)) {
                std::fprintf(stderr, "autoplay: bad level list %s\n", argv[i]);
                return 2;
            }
        } else if (a == "--runs" && value) {
            o.runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--seed" && value) {
            o.seed = std::atol(argv[++i]);
        } else if (a == "--max-seconds" && value) {
            o.maxSeconds = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--step" && value) {
            o.step = std::max(0.25f, float(std::atof(argv[++i])));
        } else if (a == "--stars") {
            o.stars = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            std::fprintf(stderr,
                         "usage: autoplay [--levels LIST] [--runs N] [--seed S] [--max-seconds T] [--step DEG] "
                         "[--stars] [--quiet]\n");
            return 2;
        }
    }

    if (SDL_Init(0) != 0) return 1;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    std::string pattern = (fs::temp_directory_path() / "orbflick-autoplay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    FileUtil& files = FileUtil::instance();
    files.addSearchPathFront(fs::current_path().string());
    files.setWritableDir(pattern);
    Director::instance().setWindowSize(Size(480, 800));
    Session::sharedSession();
    StaticData::sharedStaticData();
    ResouceManager::sharedResouceManager()->preloadPlistPPALL();
    ResouceManager::sharedResouceManager()->preloadPlistTX();
    if (o.levels.empty()) {
        int last = ChapterDataToJson::Instance()->getLastSmallID();
        for (int l = 1; l <= last; ++l) o.levels.push_back(l);
    }

    int weak = 0;
    std::vector<std::string> starLines;
    for (int level : o.levels) {
        std::vector<int> wonScores;
        int wins = 0, shots = 0;
        for (int r = 0; r < o.runs; ++r) {
            Run run = playOnce(level, r, o);
            shots += run.shots;
            if (run.won) {
                ++wins;
                wonScores.push_back(run.score);
            }
            if (!o.quiet) {
                std::printf("level %d run %d: %s score %d shots %d time %.1f s, %d bubbles left\n", level, r,
                            run.won ? "won" : run.ended ? "lost" : "unfinished", run.score, run.shots, run.seconds,
                            run.left);
            }
        }
        double rate = 100.0 * wins / o.runs;
        std::printf("level %d: won %d of %d (%.0f %%), median score %d, 80th percentile %d, %.1f shots a run\n", level,
                    wins, o.runs, rate, percentile(wonScores, 0.5), percentile(wonScores, 0.8),
                    double(shots) / o.runs);
        std::fflush(stdout);
        if (rate < 80.0) ++weak;
        if (!wonScores.empty()) {
            int two = round500(percentile(wonScores, 0.5));
            int three = std::max(two + 500, round500(percentile(wonScores, 0.8)));
            starLines.push_back("stars " + std::to_string(level) + " " + std::to_string(two) + " " +
                                std::to_string(three));
        }
    }
    if (o.stars) {
        for (const std::string& line : starLines) std::printf("%s\n", line.c_str());
    }
    std::printf("autoplay: %d of %zu levels won in fewer than 80 %% of the runs\n", weak, o.levels.size());
    std::error_code error;
    fs::remove_all(pattern, error);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return weak == 0 ? 0 : 3;
}
