// autoplay: a bot that plays levels through the real level scene, headless, and reports for each
// run whether it won, its score and its shots; per level the win rate and the score spread of the
// won runs, from which star thresholds can be set (two stars about the median, three about the
// 80th percentile).
//
//   autoplay [--levels LIST] [--runs N] [--seed S] [--max-seconds T] [--step DEG] [--stars] [--quiet]
//            [--player casual|skilled] [--table]
//
// LIST is a comma-separated list of levels and ranges ("1-9,18"); default all levels of the
// chapter table. Each run starts from a fresh save in a scratch folder with every prompt marked
// as seen, the clock set from the seed and the run number (the level seeds its random supply from
// it) and advancing with the frames. Each shot is chosen by ShotChooser: every angle flown through
// the game's own flight and landing rules on a copy of the board. --stars prints "stars LEVEL TWO
// THREE" lines for the level design file.
//
// --player casual|skilled plays as a person of that pace and aim instead (PlayerModel.h): per
// run also the stars and how a loss came; per level the win rate, the median shots and seconds
// of the won runs, the share of one, two and three stars, the losses by cause. --table prints
// per-chapter tables (markdown) after the levels, --stars then sets thresholds from its wins.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Boss.h"
#include "ChapterDataToJson.h"
#include "ChapterLayer.h"
#include "ChapterScene.h"
#include "GameScene.h"
#include "HomeBackgroundLayer.h"
#include "HomeScene.h"
#include "FailDialog.h"
#include "NotEnoughStarDialog.h"
#include "SuccessDialog.h"
#include "PopLayerFactory.h"
#include "ResouceManager.h"
#include "Session.h"
#include "PlayerModel.h"
#include "ShotChooser.h"
#include "StaticData.h"
#include "StrengthData.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/net/Analytics.h"
#include "engine/platform/Clock.h"
#include "engine/resources/FileUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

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
    bool table = false;
    std::string player;  // empty: the bot
    int walk = 0;        // chapters to walk through from a fresh save (0: no walk)
    int maxTries = 10;   // tries a level may take in the walk
};

// How a lost level came to its end: what the lowest bubble was when the board reached the line.
enum class Loss { None, Descent, OwnShot, Spit, PulledDown, Unfinished };
const char* lossName(Loss l) {
    switch (l) {
        case Loss::Descent: return "descent";
        case Loss::OwnShot: return "own shot";
        case Loss::Spit: return "spit";
        case Loss::PulledDown: return "pulled down";
        case Loss::Unfinished: return "unfinished";
        default: return "none";
    }
}
constexpr Loss kLosses[] = {Loss::Descent, Loss::OwnShot, Loss::Spit, Loss::PulledDown, Loss::Unfinished};

// Where each bubble on the board came from: the map (or the board's refills), the player's shots
// (and what their turn made), or the boss's spits. Followed frame by frame.
class BubbleOrigins {
public:
    enum Origin { Map, Shot, Spit };
    void start(GameScene* scene) {
        known_.clear();
        for (BubbleSprite* b : scene->getMainShootLayer()->getAllBalls())
            if (b) known_[b] = Map;
    }
    // `turn`: the player's shot is flying or its turn is being played out.
    void update(GameScene* scene, bool turn) {
        std::map<const BubbleSprite*, Origin> now;
        for (BubbleSprite* b : scene->getMainShootLayer()->getAllBalls()) {
            if (!b) continue;
            auto at = known_.find(b);
            now[b] = at != known_.end() ? at->second : turn ? Shot : scene->getBoss() ? Spit : Map;
        }
        known_.swap(now);
    }
    Origin of(const BubbleSprite* b) const {
        auto at = known_.find(b);
        return at == known_.end() ? Map : at->second;
    }

private:
    std::map<const BubbleSprite*, Origin> known_;
};

int countDowns(GameScene* scene) {
    int n = 0;
    for (BubbleSprite* b : scene->getMainShootLayer()->getAllBalls()) n += b && b->bubbleType == BubbleDown;
    return n;
}

struct Run {
    bool won = false;
    bool ended = false;
    int score = 0;
    int shots = 0;
    int left = 0;  // bubbles still on the board at the end
    double seconds = 0;
    int stars = 0;
    Loss loss = Loss::None;
    int bossLeft = 0;  // the boss's hit points at the end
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
        // Past a million is no level list (and would fill the memory with numbers).
        if (from < 1 || to < from || to > 1000000 || (end && *end != '\0')) return false;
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

// One frame of the director, with the recorders a long headless run must keep empty.
void step(int frame) {
    Director::instance().mainLoopStep();
    if (frame % 60 == 0) {
        AudioService::instance().clearRecords();
        Analytics::instance().flush();
    }
}

autoplay::PlayerStyle styleNamed(const std::string& name) {
    return name == "casual" ? autoplay::casualStyle() : autoplay::skilledStyle();
}

// What the level shows at its end (or when time ran out): the result, the stars of a win and,
// for a loss, where the lowest bubble came from.
void finishRun(GameScene* scene, int frames, const BubbleOrigins* origins, bool pulled, Run& result) {
    result.ended = scene->getIsEnd();
    result.won = scene->getIsPass();
    result.score = scene->getScoreData().getScore();
    result.seconds = frames / 60.0;
    result.left = int(scene->getMainShootLayer()->countAllBalls());
    if (const Boss* boss = scene->getBoss()) result.bossLeft = boss->getCurrentHP();
    if (result.won) {
        if (const SubChapterData* data = ChapterDataToJson::Instance()->getSubChapterData(scene->getLevelId()))
            result.stars = GameScene::starsForScore(result.score, *data);
    } else if (!result.ended) {
        result.loss = Loss::Unfinished;
    } else if (pulled) {
        result.loss = Loss::PulledDown;
    } else if (origins) {
        const BubbleSprite* lowest = scene->getMainShootLayer()->getLastBall();
        const BubbleOrigins::Origin from = lowest ? origins->of(lowest) : BubbleOrigins::Map;
        result.loss = from == BubbleOrigins::Shot ? Loss::OwnShot : from == BubbleOrigins::Spit ? Loss::Spit : Loss::Descent;
    }
}

// Plays the running level as a person until it ends or `maxFrames` have passed.
Run playAsPerson(GameScene* scene, autoplay::PlayerModel& person, int maxFrames) {
    Run result;
    BubbleOrigins origins;
    origins.start(scene);
    int turnFrames = 0;   // frames since the player's last shot left, while its turn lasts
    int downsBefore = countDowns(scene);
    bool pulled = false;  // the last shot met a down bubble
    int frame = 0;
    for (; frame < maxFrames && !scene->getIsEnd(); ++frame) {
        step(frame);
        const bool flying = scene->getIsShoot();
        if (flying) turnFrames = 1;
        else if (turnFrames > 0 && ++turnFrames > 40) turnFrames = 0;  // the turn's bursts are over
        origins.update(scene, flying || turnFrames > 0);
        const int downs = countDowns(scene);
        if (person.step(scene)) {
            pulled = false;
            downsBefore = downs;
        } else if (downs < downsBefore) {
            pulled = true;
            downsBefore = downs;
        }
    }
    result.shots = person.shots();
    finishRun(scene, frame, &origins, pulled, result);
    return result;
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
    const int maxFrames = o.maxSeconds * 60;
    if (!o.player.empty()) {
        autoplay::PlayerModel person(styleNamed(o.player),
                                     uint64_t(o.seed) * 1000003u + uint64_t(level) * 1009u + uint64_t(run));
        result = playAsPerson(scene, person, maxFrames);
    } else {
        autoplay::ShotChooser chooser;
        chooser.setAngleStep(o.step);
        const bool trace = std::getenv("AUTOPLAY_DEBUG") != nullptr;
        int launching = 0;   // frames left to see the last shot leave the shooter
        int frame = 0;
        for (; frame < maxFrames && !scene->getIsEnd(); ++frame) {
            step(frame);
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
        finishRun(scene, frame, nullptr, false, result);
    }
    PopLayerFactory::removeAllPopUp();
    director.reset();
    Clock::useSystemTime();
    return result;
}

// --- the walk through the game ------------------------------------------------------------
// From a fresh save, the way a person moves: the map, a chapter's button, the level grid, a card,
// the level, and back to the map through the success or fail dialog's home button. A level lost
// is tried again; a chapter whose gate asks for more stars sends the player back to the chapter
// before, to replay its levels with the fewest stars. Lives are topped up before every try (a
// person waits for them or buys them).

template <class T>
T* running() {
    return dynamic_cast<T*>(Director::instance().runningScene());
}

// Runs frames until `done`, at most `limit`.
template <class F>
bool runUntil(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        step(i);
    }
    return done();
}

template <class T>
T* openDialog() {
    for (Dialog* dialog : PopLayerFactory::openDialogs())
        if (T* found = dynamic_cast<T*>(dialog)) return found;
    return nullptr;
}

NotEnoughStarDialog* starNotice() { return openDialog<NotEnoughStarDialog>(); }

class Walk {
public:
    explicit Walk(const Options& o) : o_(o) {}

    // Plays chapters 1 .. o.walk and opens the one after (when there is one). 0 when every
    // chapter opened within the bounds, 4 when not.
    int run() {
        Director& director = Director::instance();
        director.reset();
        Clock::set(kBaseTime + o_.seed * 100000);
        Clock::setAdvanceWithFrames(true);
        AudioService::instance().useRecorder();
        PopLayerFactory::removeAllPopUp();
        freshSave();
        WriteData* save = WriteData::instance();
        save->x_HP = 5;
        save->x_isFirstLaunch = 0;
        save->saveInfo();
        director.runWithScene(HomeScene::create());
        if (!runUntil([] { return running<HomeScene>() != nullptr; }, 10)) return fail("the map did not show");
        ChapterDataToJson* table = ChapterDataToJson::Instance();
        const int chapters = std::min(o_.walk, int(GameConfigChapters()));
        for (int chapter = 1; chapter <= chapters + 1 && chapter <= int(GameConfigChapters()); ++chapter) {
            if (chapter > 1 && !openChapter(chapter)) return 4;
            if (chapter > chapters) break;
            const ChapterData* data = table->getChapterData(chapter);
            if (!data) return fail("no chapter " + std::to_string(chapter));
            int tries = 0;
            for (const SubChapterData& level : data->subChapters) {
                const int t = winLevel(chapter, level.smallID);
                if (t == 0) return 4;
                tries += t;
            }
            std::printf("walk: chapter %d played in %d tries, %d of %d stars held\n", chapter, tries,
                        save->countMaxLevStar(chapter), 3 * int(data->subChapters.size()));
            std::fflush(stdout);
        }
        std::printf("walk: %d chapters played, %d levels tried %d times\n", chapters, levels_, tries_);
        return 0;
    }

private:
    static size_t GameConfigChapters() { return Session::sharedSession()->getGameConfig().chapterData.size(); }

    int fail(const std::string& why) {
        std::printf("walk: %s\n", why.c_str());
        return 4;
    }

    // On the map: taps the chapter's button. Shows its grid, or the notice of missing stars.
    bool tapChapter(int chapter) {
        HomeScene* home = running<HomeScene>();
        if (!home || !home->getMapLayer()) return false;
        Button* button = home->getMapLayer()->getChapterButton(chapter);
        if (!button) return false;
        home->getMapLayer()->btnCallBack(button, WidgetTouch::Ended);
        return runUntil([] { return running<ChapterScene>() != nullptr || starNotice() != nullptr; }, 300);
    }

    // On the grid: taps the level's card and waits for the level to start.
    GameScene* tapCard(int level) {
        ChapterScene* grid = running<ChapterScene>();
        if (!grid) return nullptr;
        if (!runUntil([&] { return grid->getChapterLayer() && grid->getChapterLayer()->getCard(level); }, 120)) return nullptr;
        grid->getChapterLayer()->chapterCallBack(grid->getChapterLayer()->getCard(level), WidgetTouch::Ended);
        runUntil([] { return running<GameScene>() != nullptr; }, 600);
        return running<GameScene>();
    }

    // From the grid: one try of the level; back on the map afterwards. The level's stars, or 0
    // when it was lost; -1 when a screen did not come.
    int playFromGrid(int level) {
        WriteData::instance()->x_HP = 5;
        GameScene* scene = tapCard(level);
        if (!scene || scene->getLevelId() != level) return -1;
        autoplay::PlayerModel person(styleNamed(o_.player), uint64_t(o_.seed) * 1000003u + uint64_t(level) * 1009u +
                                                                 uint64_t(tries_) * 7u);
        Run result = playAsPerson(scene, person, o_.maxSeconds * 60);
        ++tries_;
        // The result dialog comes up; its home button leads to the map.
        if (!runUntil([] { return openDialog<SuccessDialog>() || openDialog<FailDialog>(); }, 900)) return -1;
        scene->homeCallBack();
        if (!runUntil([] { return running<HomeScene>() != nullptr; }, 600)) return -1;
        runUntil([] { return false; }, 2);
        std::printf("walk: level %d %s (%d shots, %.0f s)%s\n", level, result.won ? "won" : "lost", result.shots,
                    result.seconds, result.won ? (", " + std::to_string(result.stars) + " stars").c_str() : "");
        return result.won ? result.stars : 0;
    }

    // Tries the level until it is won, from the map. The tries it took, 0 when not won in time.
    int winLevel(int chapter, int level) {
        ++levels_;
        for (int t = 1; t <= o_.maxTries; ++t) {
            if (!tapChapter(chapter) || !running<ChapterScene>()) {
                fail("chapter " + std::to_string(chapter) + "'s grid did not open for level " + std::to_string(level));
                return 0;
            }
            const int stars = playFromGrid(level);
            if (stars < 0) {
                fail("level " + std::to_string(level) + " did not start or end");
                return 0;
            }
            if (stars > 0) return t;
        }
        fail("level " + std::to_string(level) + " not won in " + std::to_string(o_.maxTries) + " tries");
        return 0;
    }

    // Taps the chapter on the map until it opens; a notice of missing stars sends the player to
    // replay the chapter before's weakest level. At most one more pass through that chapter.
    bool openChapter(int chapter) {
        ChapterDataToJson* table = ChapterDataToJson::Instance();
        const ChapterData* before = table->getChapterData(chapter - 1);
        const int need = table->getChapterRequireStarNum(chapter);
        WriteData* save = WriteData::instance();
        const int held = save->countMaxLevStar(chapter - 1);
        int replays = 0;
        for (;;) {
            if (!tapChapter(chapter)) return fail("the map did not answer chapter " + std::to_string(chapter)) == 0;
            if (running<ChapterScene>() && !starNotice()) {
                std::printf("walk: chapter %d opened (%d stars asked, %d held after the first pass, %d replays)\n",
                            chapter, need, held, replays);
                // Back to the map for the chapter's first level.
                running<ChapterScene>();
                if (HomeScene* home = HomeScene::create()) Director::instance().replaceScene(home);
                runUntil([] { return running<HomeScene>() != nullptr; }, 600);
                return true;
            }
            if (replays >= int(before->subChapters.size())) {
                fail("chapter " + std::to_string(chapter) + " still closed after " + std::to_string(replays) +
                     " replays (" + std::to_string(save->countMaxLevStar(chapter - 1)) + " of " + std::to_string(need) +
                     " stars)");
                return false;
            }
            // The notice's close shows the chapter before's grid: replay its level with the fewest stars.
            NotEnoughStarDialog* notice = starNotice();
            if (!notice) return fail("neither the grid nor the notice came") == 0;
            notice->closeCallBackHandler(nullptr);
            if (!runUntil([] { return running<ChapterScene>() != nullptr && !starNotice(); }, 600)) return false;
            int weakest = before->subChapters.front().smallID, fewest = 4;
            for (const SubChapterData& level : before->subChapters) {
                const smallChapterInfo* info = save->getsmallChapterInfo(level.smallID);
                const int stars = info ? info->m_maxStarNum : 0;
                if (stars < fewest) {
                    fewest = stars;
                    weakest = level.smallID;
                }
            }
            ++replays;
            if (playFromGrid(weakest) < 0) return fail("level " + std::to_string(weakest) + " did not start or end") == 0;
        }
    }

    const Options& o_;
    int tries_ = 0;
    int levels_ = 0;
};

int percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

int round500(int v) { return (v + 250) / 500 * 500; }
int round500(double v) { return round500(int(v + 0.5)); }

// Star thresholds from a person's won scores: two stars for the better 65 % of them, three for the
// best 20 %, and three at least a quarter above two.
constexpr double kTwoStarShare = 0.35;
constexpr double kThreeOverTwo = 1.25;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct LevelFigures {
    double winRate = 0;
    double shots = 0, seconds = 0;  // medians of the won runs
    double secondsPerShot = 0;      // over all runs
    double starShare[4] = {0, 0, 0, 0};  // percent of the wins with 1, 2, 3 stars
    double stars = 0;               // mean stars of the won runs
    std::map<Loss, int> losses;
};

LevelFigures summarise(int /*level*/, const std::vector<Run>& runs) {
    LevelFigures f;
    std::vector<double> shots, seconds;
    double allShots = 0, allSeconds = 0;
    int wins = 0;
    for (const Run& r : runs) {
        allShots += r.shots;
        allSeconds += r.seconds;
        if (r.won) {
            ++wins;
            shots.push_back(r.shots);
            seconds.push_back(r.seconds);
            f.starShare[std::clamp(r.stars, 1, 3)] += 1;
            f.stars += r.stars;
        } else {
            ++f.losses[r.loss];
        }
    }
    f.winRate = runs.empty() ? 0 : 100.0 * wins / double(runs.size());
    f.shots = median(shots);
    f.seconds = median(seconds);
    f.secondsPerShot = allShots > 0 ? allSeconds / allShots : 0;
    for (int s = 1; s <= 3; ++s) f.starShare[s] = wins ? 100.0 * f.starShare[s] / wins : 0;
    f.stars = wins ? f.stars / wins : 0;
    return f;
}

// Per chapter (nine levels; the ninth is the boss): the key levels' mean and lowest win rates,
// the boss's, shots and seconds, the stars of a first pass, the levels never three-starred.
void printTables(const std::map<int, LevelFigures>& figures, const std::string& player) {
    std::printf("\n%s model, by chapter:\n\n", player.c_str());
    std::printf("| chapter | key levels won (mean) | lowest key level | boss won | shots (median of won) | seconds (median of won) "
                "| stars a win | levels three-starred | losses: descent / own shot / spit / pulled down / unfinished |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    std::map<int, std::vector<std::pair<int, const LevelFigures*>>> chapters;
    for (const auto& [level, f] : figures) chapters[(level - 1) / 9 + 1].push_back({level, &f});
    for (const auto& [chapter, levels] : chapters) {
        double keySum = 0, lowest = 101, stars = 0;
        int keys = 0, lowestLevel = 0, threes = 0;
        std::string boss = "-";
        std::vector<double> shots, seconds;
        std::map<Loss, int> losses;
        for (const auto& [level, f] : levels) {
            if (level % 9 == 0) {
                char text[32];
                std::snprintf(text, sizeof text, "%.0f %%", f->winRate);
                boss = text;
            } else {
                keySum += f->winRate;
                ++keys;
                if (f->winRate < lowest) {
                    lowest = f->winRate;
                    lowestLevel = level;
                }
            }
            if (f->winRate > 0) {
                shots.push_back(f->shots);
                seconds.push_back(f->seconds);
            }
            stars += f->stars;
            threes += f->starShare[3] > 0;
            for (const auto& [l, n] : f->losses) losses[l] += n;
        }
        std::printf("| %d | %.0f %% | %.0f %% (%d) | %s | %.0f | %.0f | %.1f | %d of %zu | %d / %d / %d / %d / %d |\n",
                    chapter, keys ? keySum / keys : 0, keys ? lowest : 0, lowestLevel, boss.c_str(), median(shots),
                    median(seconds), stars / double(levels.size()), threes, levels.size(), losses[Loss::Descent],
                    losses[Loss::OwnShot], losses[Loss::Spit], losses[Loss::PulledDown], losses[Loss::Unfinished]);
    }
}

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
        } else if (a == "--walk" && value) {
            o.walk = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--max-tries" && value) {
            o.maxTries = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--table") {
            o.table = true;
        } else if (a == "--player" && value) {
            o.player = argv[++i];
            if (o.player != "casual" && o.player != "skilled") {
                std::fprintf(stderr, "autoplay: --player is casual or skilled, not %s\n", o.player.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr,
                         "usage: autoplay [--levels LIST] [--runs N] [--seed S] [--max-seconds T] [--step DEG] "
                         "[--stars] [--quiet] [--player casual|skilled] [--table] [--walk CHAPTERS [--max-tries N]]\n");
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
    if (o.walk > 0) {
        if (o.player.empty()) o.player = "skilled";
        const int status = Walk(o).run();
        std::error_code error;
        fs::remove_all(pattern, error);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
        return status;
    }
    const int last = ChapterDataToJson::Instance()->getLastSmallID();
    if (o.levels.empty()) {
        for (int l = 1; l <= last; ++l) o.levels.push_back(l);
    }
    // A level the game does not have is a wrong list, not a level lost in every run.
    for (int level : o.levels) {
        if (level > last) {
            std::fprintf(stderr, "autoplay: level %d does not exist: the game has levels 1 to %d\n", level, last);
            std::error_code error;
            fs::remove_all(pattern, error);
            return 2;
        }
    }

    int weak = 0;
    std::vector<std::string> starLines;
    std::map<int, LevelFigures> figures;
    for (int level : o.levels) {
        std::vector<int> wonScores;
        std::vector<Run> runs;
        int wins = 0, shots = 0;
        for (int r = 0; r < o.runs; ++r) {
            Run run = playOnce(level, r, o);
            runs.push_back(run);
            shots += run.shots;
            if (run.won) {
                ++wins;
                wonScores.push_back(run.score);
            }
            if (!o.quiet) {
                std::printf("level %d run %d: %s score %d shots %d time %.1f s, %d bubbles left", level, r,
                            run.won ? "won" : run.ended ? "lost" : "unfinished", run.score, run.shots, run.seconds,
                            run.left);
                if (!o.player.empty()) {
                    if (run.won) std::printf(", %d stars", run.stars);
                    else std::printf(", %s", lossName(run.loss));
                    if (run.bossLeft > 0) std::printf(", boss at %d", run.bossLeft);
                }
                std::printf("\n");
            }
        }
        double rate = 100.0 * wins / o.runs;
        std::printf("level %d: won %d of %d (%.0f %%), median score %d, 80th percentile %d, %.1f shots a run\n", level,
                    wins, o.runs, rate, percentile(wonScores, 0.5), percentile(wonScores, 0.8),
                    double(shots) / o.runs);
        if (!o.player.empty()) {
            LevelFigures f = summarise(level, runs);
            figures[level] = f;
            std::printf("level %d (%s): won %.0f %%, won in %.0f shots and %.0f s (medians), %.1f s a shot, stars "
                        "1/2/3 %.0f/%.0f/%.0f %% of wins, losses:",
                        level, o.player.c_str(), f.winRate, f.shots, f.seconds, f.secondsPerShot, f.starShare[1],
                        f.starShare[2], f.starShare[3]);
            for (Loss l : kLosses) std::printf(" %s %d", lossName(l), f.losses[l]);
            std::printf("\n");
        }
        std::fflush(stdout);
        if (rate < 80.0) ++weak;
        if (!wonScores.empty()) {
            int two = round500(percentile(wonScores, o.player.empty() ? 0.5 : kTwoStarShare));
            int three = std::max(two + 500, round500(percentile(wonScores, 0.8)));
            if (!o.player.empty()) three = std::max(three, round500(two * kThreeOverTwo));
            starLines.push_back("stars " + std::to_string(level) + " " + std::to_string(two) + " " +
                                std::to_string(three));
        }
    }
    if (o.stars) {
        for (const std::string& line : starLines) std::printf("%s\n", line.c_str());
    }
    if (o.table && !figures.empty()) printTables(figures, o.player);
    if (!o.player.empty()) {
        // A person is not held to the bot's 80 %.
        weak = 0;
    } else {
        std::printf("autoplay: %d of %zu levels won in fewer than 80 %% of the runs\n", weak, o.levels.size());
    }
    std::error_code error;
    fs::remove_all(pattern, error);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return weak == 0 ? 0 : 3;
}
