// StrengthEffect is an enumeration; the values are stored in data/gameConfig.txt.
#include "StrengthEffect.h"

static_assert(StrengthEffectScore == 7);
