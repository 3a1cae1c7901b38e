// Int2Type is a header-only tag; this file keeps the one-source-per-class layout.
#include "Int2Type.h"

static_assert(Int2Type<3>::value == 3);
