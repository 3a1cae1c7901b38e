#pragma once
// The player's bot: plays a level through the same touches a player makes. Each shot is the one
// ShotChooser picks by flying every angle through the game's own rules on a copy of the board;
// when the waiting bubble would do clearly better, the bot taps the shooter pad to swap first.
#include <memory>

#include "engine/base/Geometry.h"

class GameScene;
namespace autoplay {
class ShotChooser;
}

class AutoPlayer {
public:
    enum class Move { None, Shoot, Swap };

    AutoPlayer();
    ~AutoPlayer();

    // What to do this frame; `touch` is where to touch and release for Shoot and Swap.
    Move next(GameScene& scene, Vec2& touch);

private:
    std::unique_ptr<autoplay::ShotChooser> chooser_;
    GameScene* scene_ = nullptr;  // the scene of the last move (a new level starts afresh)
    int launching_ = 0;           // frames left to see the last shot leave the shooter
    int waiting_ = 0;             // frames left of a swap's glide
    int promptFrames_ = 0;        // frames a prompt dialog has been open
};
