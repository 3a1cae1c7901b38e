// Every test of this program leaves the shared engine state as it found it (see the header).
#include "tests/support/ProgramState.h"

namespace {
const bool installed = testprogram::installProgramState();
}
