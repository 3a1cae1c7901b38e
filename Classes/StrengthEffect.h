#pragma once
// Which part of the next level a booster strengthens.

enum StrengthEffect : int {
    StrengthEffectNone = 0,
    StrengthEffectColourful = 1,  // rate of colourful bubbles in the shooter, multiplied by the value
    StrengthEffectBomb = 2,       // bomb blast
    StrengthEffectSteel = 3,      // steel shot
    StrengthEffectIce = 4,        // ice freeze time
    StrengthEffectRainbow = 5,    // rate of rainbow bubbles in the shooter, multiplied by the value
    StrengthEffectWave = 6,       // wave shot
    StrengthEffectScore = 7,      // score
};
