#pragma once
// One finger (or the mouse) on the screen, in design coordinates.
#include "engine/base/Geometry.h"

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    int id = 0;
    Vec2 location;          // now (design points)
    Vec2 previousLocation;  // at the previous event of this touch
    Vec2 startLocation;     // where it began
};
