#pragma once
// The autoplay bot's choice of a shot (tools/autoplay and the player's bot use it): every
// candidate angle is flown, in a second level scene that is never on stage (the probe), through
// the game's own flight, meeting, landing, burst and drop rules, on a copy of the real board that
// moves as the real one does while the shot flies. The shot that wins, or else removes the most
// (by the game's own score), or else lands best, is chosen. The real scene, its board and the
// random generator's state are left exactly as they were, and the probe is never heard, never
// reported to the analytics and never saved.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Boss.h"
#include "BubbleTypeUtil.h"
#include "GameCenterMarkLayer.h"
#include "GameMainShootLayer.h"
#include "GameScene.h"
#include "engine/audio/AudioService.h"
#include "engine/net/Analytics.h"

namespace autoplay {

struct ShotPlan {
    bool valid = false;  // a shot can be fired
    float angle = 90;    // degrees, 90 straight up, below 90 to the right
    Vec2 target;         // a point on that line, for GameScene::shootTo
    bool wins = false;   // the probe's shot reached the goal
    bool hitsBoss = false;  // the shot strikes the boss (one hit point)
    int removed = 0;     // bubbles the shot took off the board (bursts and drops)
    int score = 0;       // points the shot earned
    bool pullsDown = false;  // the shot met a down bubble
    double value = -1e18;
    bool swap = false;   // fire the prepare bubble instead (swap first)
    unsigned landedRow = 0, landedColumn = 0;  // the cell the shot took (0 when none)
    float window = 0;    // degrees of aim that reach the same outcome (ShotChooser::targets)
};

class ShotChooser {
public:
    ShotChooser() = default;
    ~ShotChooser() {
        Unheard quiet;
        if (probe_) probe_->release();
    }
    ShotChooser(const ShotChooser&) = delete;
    ShotChooser& operator=(const ShotChooser&) = delete;

    // Angles tried, from straight up outwards, in steps of `step` degrees.
    void setAngleStep(float step) { step_ = step; }

    // The best shot for the real scene's loaded bubble (and, when `considerSwap`, its prepare
    // bubble). Invalid when nothing is loaded, and once the level is won (the board is cleared a
    // moment after the boss's last hit; a shot landing in that moment is not wanted).
    ShotPlan choose(GameScene* real, bool considerSwap = true) {
        ShotPlan best;
        if (!real || !real->getLoadedBubble() || real->getIsPass()) return best;
        RandomState keep;
        Unheard quiet;
        if (!ensureProbe()) return best;
        best = bestFor(real, real->getLoadedBubble()->bubbleType);
        if (considerSwap && real->getPrepareBubble() && !best.wins && ensureProbe()) {
            ShotPlan other = bestFor(real, real->getPrepareBubble()->bubbleType);
            // Swap only for a clear gain.
            if (other.valid && (other.wins > best.wins || (other.wins == best.wins && other.value > best.value + 50))) {
                best = other;
                best.swap = true;
            }
        }
        return best;
    }

    // Every distinct outcome the loaded bubble of kind `kind` can reach (the cell it takes, a
    // hit on the boss, the win), best first, each aimed at the middle of the widest run of
    // angles that reach it; `window` is that run's width. For a player who aims less well than
    // the bot: a narrow window is easily missed.
    std::vector<ShotPlan> targets(GameScene* real, BubbleType kind) {
        std::vector<ShotPlan> out;
        if (!real || !real->getLoadedBubble() || real->getIsPass()) return out;
        RandomState keep;
        Unheard quiet;
        if (!ensureProbe()) return out;
        std::vector<ShotPlan> all = flyAll(real, kind, false);
        std::sort(all.begin(), all.end(), [](const ShotPlan& a, const ShotPlan& b) { return a.angle < b.angle; });
        const float step = step_ > 0 ? step_ : 1;
        auto same = [](const ShotPlan& a, const ShotPlan& b) {
            return a.wins == b.wins && a.hitsBoss == b.hitsBoss && a.pullsDown == b.pullsDown &&
                   a.landedRow == b.landedRow && a.landedColumn == b.landedColumn;
        };
        for (size_t i = 0; i < all.size();) {
            size_t j = i + 1;
            while (j < all.size() && same(all[j], all[i]) && all[j].angle - all[j - 1].angle <= step * 1.5f) ++j;
            ShotPlan run = all[i];
            for (size_t k = i; k < j; ++k) run.value = std::max(run.value, all[k].value);
            run.angle = (all[i].angle + all[j - 1].angle) / 2;
            run.target = aimPoint(real, run.angle);
            run.window = all[j - 1].angle - all[i].angle + step;
            auto twin = std::find_if(out.begin(), out.end(), [&](const ShotPlan& p) { return same(p, run); });
            if (twin == out.end()) out.push_back(run);
            else if (run.window > twin->window) *twin = run;
            i = j;
        }
        std::stable_sort(out.begin(), out.end(), [](const ShotPlan& a, const ShotPlan& b) {
            return a.value != b.value ? a.value > b.value : a.window > b.window;
        });
        return out;
    }

    // A point on the line from the shooter at `angle` degrees (90 straight up), for shootTo.
    static Vec2 aimPoint(const GameScene* scene, float angle) {
        const double rad = double(angle) * M_PI / 180.0;
        return {scene->getShootStartX() + float(100.0 * std::cos(rad)), scene->getShootStartY() + float(100.0 * std::sin(rad))};
    }

private:
    // A probe whose turn cannot end at once (a special kind's rule still under way), or that
    // reached the goal or stopped, cannot fly again: a fresh one comes with the next flight.
    void dropProbe() {
        probe_->release();
        probe_ = nullptr;
    }

    bool ensureProbe() {
        if (!probe_) {
            probe_ = GameScene::create();
            if (probe_) probe_->retain();
        }
        return probe_ != nullptr;
    }

    // The probe is a level of its own: while it is made and flies, its sounds and its analytics
    // events (its level start above all) are dropped, so only the real level is heard and
    // reported. What it would save waits on actions, which never run off stage.
    struct Unheard {
        bool sound = AudioService::instance().isMuted();
        bool events = Analytics::instance().isMuted();
        Unheard() {
            AudioService::instance().setMuted(true);
            Analytics::instance().setMuted(true);
        }
        ~Unheard() {
            AudioService::instance().setMuted(sound);
            Analytics::instance().setMuted(events);
        }
        Unheard(const Unheard&) = delete;
        Unheard& operator=(const Unheard&) = delete;
    };

    // The 48-bit generator's state, saved on construction and put back on destruction.
    struct RandomState {
        unsigned short saved[3];
        RandomState() {
            unsigned short probe[3] = {0x330E, 0, 0};
            unsigned short* old = seed48(probe);
            std::copy(old, old + 3, saved);
            seed48(saved);
        }
        ~RandomState() { seed48(saved); }
    };

    // The probe's board becomes a copy of the real one: rows, position and every bubble. Only
    // the cells that differ are changed, so the boss and the key (the probe plays the same map)
    // keep their places on the map layer.
    void copyBoard(GameScene* real) {
        GameMainShootLayer* from = real->getMainShootLayer();
        GameMainShootLayer* to = probe_->getMainShootLayer();
        if (to->getRows() != from->getRows()) to->setMapRows(from->getRows());
        to->getMarkLayer()->removeAllChildren();
        probe_->getCenterMarkLayer()->removeAllChildren();
        to->setHeadMarkHeight(from->getHeadMarkHeight());
        to->setPosition(from->position());
        const std::vector<BubbleSprite*> want = from->getAllBalls();
        const std::vector<BubbleSprite*> have = to->getAllBalls();
        for (size_t i = 0; i < std::max(want.size(), have.size()); ++i) {
            BubbleSprite* w = i < want.size() ? want[i] : nullptr;
            BubbleSprite* h = i < have.size() ? have[i] : nullptr;
            if (w && h && w->bubbleType == h->bubbleType) continue;
            if (h) to->removeBubble(h);
            if (w) to->addBubble(w->bubbleType, w->indexRow, w->indexColumn);
        }
    }

    // Lets the probe's turn run to its end at once, as the level would play it out over the next
    // frames: the burst and the drops, the split, dye and question bubbles beside the landed one,
    // and the burst sequence.
    void settle() {
        probe_->handleLastDelLink();
        for (int i = 0; i < 2000 && probe_->getIsShoot(); ++i) probe_->seqDelSchedule(0);
    }

    int countKind(BubbleType kind) const {
        int n = 0;
        for (const BubbleSprite* b : probe_->getMainShootLayer()->getAllBalls()) n += b && b->bubbleType == kind;
        return n;
    }

    // Same-colour neighbours of a cell on the probe's board (for shots that burst nothing).
    int sameColourAround(unsigned row, unsigned column, BubbleType kind) const {
        int n = 0;
        GameMainShootLayer* board = probe_->getMainShootLayer();
        for (BubbleSprite* b : board->getAroundExistByPostion(row, column)) {
            n += BubbleTypeUtil::getMulColorSplit(b->bubbleType) == BubbleTypeUtil::getMulColorSplit(kind);
        }
        return n;
    }

    ShotPlan fly(GameScene* real, BubbleType kind, float angle) {
        ShotPlan plan;
        plan.angle = angle;
        plan.target = aimPoint(real, angle);
        if (!ensureProbe()) return plan;
        copyBoard(real);
        probe_->keepLinkStatus(false);  // each trial shot is a first burst, not a combo of the last
        GameMainShootLayer* board = probe_->getMainShootLayer();
        const int scoreBefore = probe_->getScoreData().getScore();
        const int countBefore = int(board->countAllBalls());
        const int downsBefore = countKind(BubbleDown);
        const Boss* probeBoss = probe_->getBoss();
        const int bossHpBefore = probeBoss ? probeBoss->getCurrentHP() : 0;
        if (!probe_->putShootBubble(kind)) return plan;
        probe_->shootTo(plan.target);
        if (!probe_->getLoadedBubble()) return plan;
        // The real board goes on moving while the shooter turns (three frames) and the shot
        // flies, so the probe's board moves with it, frame by frame.
        auto moveBoard = [&](int frames) {
            Vec2 at = board->position();
            at.y -= drift_ * float(frames);
            board->setPosition(at);
        };
        moveBoard(kTurnFrames);
        probe_->shootToCallBack();
        for (int i = 0; i < 600 && probe_->getRunningBubble(); ++i) {
            moveBoard(1);
            probe_->updateRunnigBubbleRoute();
        }
        if (probe_->getRunningBubble()) return plan;  // never met anything
        // The cell the shot took: occupied on the probe, empty on the real board.
        unsigned landedRow = 0, landedColumn = 0;
        const std::vector<BubbleSprite*> cells = board->getAllBalls();
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] && !real->getMainShootLayer()->getBall(unsigned(i + 1))) {
                landedRow = cells[i]->indexRow;
                landedColumn = cells[i]->indexColumn;
                break;
            }
        }
        const int around = landedRow ? sameColourAround(landedRow, landedColumn, kind) : 0;
        plan.landedRow = landedRow;
        plan.landedColumn = landedColumn;
        settle();
        plan.valid = true;
        const bool stuck = probe_->getIsShoot();
        bool stuckBoss = false;
        plan.wins = probe_->getIsPass();
        plan.score = probe_->getScoreData().getScore() - scoreBefore;
        plan.removed = countBefore + (landedRow ? 1 : 0) - int(board->countAllBalls());
        // A shot that meets a down bubble lands nowhere and pulls the whole board down three
        // rows: it is not the removal it looks like.
        plan.pullsDown = !landedRow && countKind(BubbleDown) < downsBefore;
        // The probe's boss keeps the hits of every trial shot, so a hit is judged by the real
        // boss's hit points: the last one wins. The probe is renewed before its own boss could
        // be beaten.
        if (probeBoss && probeBoss->getCurrentHP() < bossHpBefore) {
            plan.hitsBoss = true;
            const Boss* realBoss = real->getBoss();
            plan.wins = plan.wins || (realBoss && !realBoss->isStop() && realBoss->getCurrentHP() <= 1);
            if (probeBoss->getCurrentHP() <= 1) stuckBoss = true;
        }
        // A burst that takes the boss off the board with the other bubbles leaves nothing to
        // beat: such a shot comes last, and the probe, now without its boss, is renewed.
        const bool bossLost = probeBoss && !probe_->getBoss() && !plan.wins;
        if (bossLost) {
            plan.value = -1e15;
        } else if (plan.wins) {
            plan.value = 1e12;
        } else if (plan.pullsDown && !plan.hitsBoss) {
            // Below any landing: the board comes three rows nearer the fail line.
            plan.value = -1e5;
        } else if (plan.hitsBoss) {
            // Every hit brings the win closer, more than any burst.
            plan.value = 1e9 + plan.score;
        } else if (plan.removed > 0) {
            plan.value = 1e6 + plan.score + 100.0 * plan.removed;
        } else {
            // Nothing burst: land beside the own colour, and high rather than low.
            plan.value = 1000.0 * around - 10.0 * landedRow;
        }
        if (stuck || stuckBoss || bossLost || probe_->getIsPass() || probe_->getIsEnd() || probe_->getIsPause()) dropProbe();
        return plan;
    }

    // Every trial angle flown, from straight up outwards; with `stopAtWin` the flights stop at the
    // first that wins.
    std::vector<ShotPlan> flyAll(GameScene* real, BubbleType kind, bool stopAtWin) {
        // The level moves the board by half its speed a frame while it falls and no ice holds it.
        drift_ = real->getIsFalling() && !real->getIsIce() ? real->getSpeed() * 0.5f : 0.0f;
        const float step = step_ > 0 ? step_ : 1;
        std::vector<float> angles = {90};
        for (float d = step; 90 - d > 15.5f; d += step) {
            angles.push_back(90 - d);
            angles.push_back(90 + d);
        }
        std::vector<ShotPlan> out;
        for (float a : angles) {
            ShotPlan p = fly(real, kind, a);
            if (!p.valid) continue;
            out.push_back(p);
            if (stopAtWin && p.wins) break;
        }
        if (probe_) copyBoard(real);  // leave the probe like the real board, nothing in flight
        return out;
    }

    ShotPlan bestFor(GameScene* real, BubbleType kind) {
        ShotPlan best;
        for (const ShotPlan& p : flyAll(real, kind, true))
            if (p.value > best.value) best = p;
        return best;
    }

    static constexpr int kTurnFrames = 3;  // the shooter's turn before a shot leaves, 0.05 s

    GameScene* probe_ = nullptr;
    float step_ = 1;
    float drift_ = 0;  // the real board's move a frame, downwards
};

}  // namespace autoplay
