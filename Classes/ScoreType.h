#pragma once
// The rule an award follows (see Score::addScore).
enum ScoreType : int {
    ScoreLink = 0,   // a bubble of a burst group
    ScoreDrop = 1,   // a bubble that fell off
    ScoreBonus = 2,  // a flat 500 (star bubbles)
    ScoreCombo = 3,  // the bonus at the end of a combo burst
};
