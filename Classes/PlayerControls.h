#pragma once
// The desktop's keys and game controllers in a level: held turns swing the aim, Fire shoots
// where it points (while a prompt holds the level, Fire taps its one button), Swap taps the
// waiting bubble, Pause taps the pause button. Every one of them becomes the touches a finger
// would make (handed to `touch`, which queues and records them), so the level's rules and a
// replay of the run see nothing else. Outside a running level, or while another dialog is open,
// the controls do nothing.
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/input/Control.h"
#include "engine/input/Touch.h"

class GameScene;

class PlayerControls {
public:
    static constexpr float kTurnPerFrame = 1.5f;   // degrees a frame at full turn (90 a second)
    static constexpr float kWidestAim = 74.0f;      // degrees either side of straight up
    static constexpr float kAimReach = 300.0f;      // points from the shooter to the aim's touch

    explicit PlayerControls(std::function<void(TouchPhase, Vec2)> touch);

    // A held turn's strength (0 let go .. 1), or a press of Fire, Swap or Pause.
    void press(Control control, float amount);
    // Ahead of every frame: what was pressed since the last one, and the held turn.
    void beforeFrame();

    // Where the aim's touch lies for a cannon turned `degrees` from straight up (clockwise).
    static Vec2 aimPoint(Vec2 shooter, float degrees);

private:
    bool canAim(GameScene& scene) const;
    void let(GameScene* scene);

    std::function<void(TouchPhase, Vec2)> touch_;
    GameScene* scene_ = nullptr;   // the level of the last frame (a new one starts afresh)
    float left_ = 0, right_ = 0;   // held turns
    bool fire_ = false, swap_ = false, pause_ = false;   // pressed since the last frame
    bool holding_ = false;         // a touch the controls began is down
    float angle_ = 0;              // degrees from straight up, clockwise
    Vec2 at_;                      // where the held touch is
};
