#pragma once
// The game's own controls, as a desktop's keys and game controllers give them: held turns of
// the aim (0 let go .. 1 full, a stick in between) and single presses.
enum class Control { Left, Right, Fire, Swap, Pause };
