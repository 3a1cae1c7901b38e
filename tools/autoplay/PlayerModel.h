#pragma once
// A player of human pace and aim, beside the bot (tools/autoplay --player casual|skilled): it
// thinks for a while before every shot while the board goes on falling, chooses among the
// better targets rather than always the best, and its aim is off by a few degrees. The targets
// and their outcomes come from ShotChooser's trial flights, aimed at the middle of each target's
// window of angles; the model's own random supply is seeded per run and leaves the level's alone.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "GameScene.h"
#include "ShotChooser.h"

namespace autoplay {

struct PlayerStyle {
    std::string name;
    double shotSeconds = 3;   // mean time from one shot to the next
    double shotSpread = 1;    // its standard deviation
    double aimError = 2;      // standard deviation of the aim, degrees
    int choices = 3;          // how many of the best targets of the best kind it picks among
    double swapChance = 0.5;  // how often it looks at the waiting bubble too
};

// Published pace figures of casual players of the genre lie around 3 to 4 s a shot; a practised
// player shoots nearer 2.5 s apart and aims about twice as well.
inline PlayerStyle casualStyle() { return {"casual", 3.6, 1.2, 2.5, 3, 0.4}; }
inline PlayerStyle skilledStyle() { return {"skilled", 2.7, 0.8, 1.2, 2, 0.9}; }

class PlayerModel {
public:
    PlayerModel(PlayerStyle style, uint64_t seed) : style_(std::move(style)), random_(seed) {
        chooser_.setAngleStep(kStep);
        due_ = drawInterval();
    }

    // One frame of play, after the level's own frame: fires when the thinking time is over and
    // the shooter is ready. Returns true on the frame a shot (or the swap before it) is made.
    bool step(GameScene* scene) {
        if (launching_ > 0) {
            // A shot refused by the level is chosen again.
            if (scene->getIsShoot() || !scene->getLoadedBubble()) launching_ = 0;
            else --launching_;
            return false;
        }
        if (!scene->getIsFalling()) return false;  // the board still rises: no clock yet
        ++waited_;
        if (swapping_ > 0) {
            if (--swapping_ == 0) fire(scene, aimed_);
            return false;
        }
        if (waited_ < due_ || scene->getIsPause() || scene->getIsShoot() || !scene->getLoadedBubble()) return false;
        ShotPlan plan;
        bool swap = false;
        if (!pick(scene, plan, swap)) return false;
        aimed_ = plan.angle + float(aimNoise_(random_) * style_.aimError);
        aimed_ = std::clamp(aimed_, 15.5f, 164.5f);
        if (swap) {
            scene->swapBubblePostion();
            swapping_ = kSwapFrames;
            return true;
        }
        fire(scene, aimed_);
        return true;
    }

    int shots() const { return shots_; }
    const PlayerStyle& style() const { return style_; }

private:
    static constexpr float kStep = 2;        // degrees between trial angles
    static constexpr int kLaunchFrames = 30; // frames to see a shot leave the shooter
    static constexpr int kSwapFrames = 15;   // a person's tap after the swap, 0.25 s

    void fire(GameScene* scene, float angle) {
        scene->shootTo(ShotChooser::aimPoint(scene, angle));
        launching_ = kLaunchFrames;
        waited_ = 0;
        due_ = drawInterval();
        ++shots_;
    }

    // Thinking time in frames: log-normal around the style's mean, never under 0.6 s.
    int drawInterval() {
        const double m = style_.shotSeconds, s = style_.shotSpread;
        const double sigma2 = std::log(1 + s * s / (m * m));
        std::lognormal_distribution<double> d(std::log(m) - sigma2 / 2, std::sqrt(sigma2));
        return int(std::max(0.6, d(random_)) * 60.0 + 0.5);
    }

    // What kind of target a plan is: the win, a hit on the boss, a removal, a plain landing, and
    // what a person would avoid (a pull downwards, the boss burst away).
    static int rank(const ShotPlan& p) {
        if (p.wins) return 5;
        if (p.value >= 1e9) return 4;
        if (p.value >= 1e6) return 3;
        if (p.value > -1e5) return 2;
        return 1;
    }

    // Chooses among the targets of the best rank, the best first by halves (1/2, 1/4, ...).
    bool chooseAmong(const std::vector<ShotPlan>& targets, ShotPlan& out) {
        if (targets.empty()) return false;
        const int top = rank(targets.front());
        size_t n = 0;
        while (n < targets.size() && n < size_t(std::max(1, style_.choices)) && rank(targets[n]) == top) ++n;
        if (top == 5) n = 1;  // the goal in reach is seen by anyone
        double total = 0;
        for (size_t i = 0; i < n; ++i) total += std::ldexp(1.0, -int(i));
        double x = std::uniform_real_distribution<double>(0, total)(random_);
        for (size_t i = 0; i < n; ++i) {
            x -= std::ldexp(1.0, -int(i));
            if (x <= 0 || i + 1 == n) {
                out = targets[i];
                return true;
            }
        }
        return false;
    }

    bool pick(GameScene* scene, ShotPlan& plan, bool& swap) {
        swap = false;
        const std::vector<ShotPlan> mine = chooser_.targets(scene, scene->getLoadedBubble()->bubbleType);
        const bool look = scene->getPrepareBubble() && std::bernoulli_distribution(style_.swapChance)(random_);
        if (look && (mine.empty() || rank(mine.front()) < 5)) {
            const std::vector<ShotPlan> other = chooser_.targets(scene, scene->getPrepareBubble()->bubbleType);
            if (!other.empty() &&
                (mine.empty() || rank(other.front()) > rank(mine.front()) ||
                 (rank(other.front()) == rank(mine.front()) && other.front().value > mine.front().value + 50))) {
                swap = chooseAmong(other, plan);
                return swap;
            }
        }
        return chooseAmong(mine, plan);
    }

    PlayerStyle style_;
    std::mt19937_64 random_;
    std::normal_distribution<double> aimNoise_{0.0, 1.0};
    ShotChooser chooser_;
    int due_ = 0;        // frames of thinking before the next shot
    int waited_ = 0;     // frames since the last shot (or since the board began to fall)
    int launching_ = 0;
    int swapping_ = 0;   // frames left before the shot that follows a swap
    float aimed_ = 90;
    int shots_ = 0;
};

}  // namespace autoplay
