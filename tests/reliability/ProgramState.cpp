// Every test of this program leaves the shared engine state and the game it read as it found
// them (see the headers).
#include "tests/support/GameData.h"
#include "tests/support/ProgramState.h"

namespace {
const bool installed = testgame::installGameState() && testprogram::installProgramState();
}
