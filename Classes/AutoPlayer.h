#pragma once
// A bot that plays a level through the same touches a player makes. Each frame it looks at the
// level; when a shot may go, it traces the straight flight (with its rebounds off the side walls)
// of every aim from 15.5° to 164.5° and picks the one whose first contact joins the largest group
// of the loaded colour, nearer the key breaking ties. When the waiting bubble would do clearly
// better, it taps the shooter pad to swap first.
#include "engine/base/Geometry.h"

class GameScene;

class AutoPlayer {
public:
    enum class Move { None, Shoot, Swap };

    // What to do this frame; `touch` is where to touch (and release) for Shoot and Swap.
    Move next(GameScene& scene, Vec2& touch);

    // The value of the best aim for a bubble of `kind` from the shooter, and that aim's point.
    float bestAim(GameScene& scene, int kind, Vec2& point) const;

private:
    int cooldown_ = 0;       // frames to wait after a move, so the level takes it in
    bool swapped_ = false;   // one swap per shot, so two equal bubbles are not swapped forever
};
